#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

#include "logbook/LogRecord.h"

// The logbook's records held in memory for the log viewer: the file is read once, in bulk,
// and afterwards only followed. refresh() reads what was appended, or, when the length is
// unchanged, finds the records rewritten in place; a large log is never decoded record by
// record. Logging only appends and the record editor only rewrites, and each change is
// followed by its own refresh.
class LogRecordStore {
public:
    explicit LogRecordStore(QString path = QString());

    // Reads the whole file at path afresh.
    void load(const QString& path);
    const QString& path() const { return path_; }

    int count() const { return int(bytes_.size() / LogRecord::kSize); }
    // Record n (1 <= n <= count), as stored.
    const char* recordBytes(int n) const {
        return bytes_.constData() + qsizetype(n - 1) * LogRecord::kSize;
    }
    LogRecord record(int n) const { return LogRecord::fromBytes(recordBytes(n)); }
    // A field of record n with leading and trailing blanks removed, as the viewer shows it.
    QByteArrayView field(int n, LogField f) const;
    QString trimmed(int n, LogField f) const;

    // What refresh() found.
    struct Change {
        bool reloaded = false;   // the file shrank or could not be read in part: read afresh
        int firstAppended = 0;   // first new record number, 0 when none was appended
        QVector<int> rewritten;  // records changed in place
        bool any() const { return reloaded || firstAppended > 0 || !rewritten.isEmpty(); }
    };
    Change refresh();

private:
    QString path_;
    QByteArray bytes_;
};
