/*
 * Reads the whole logbook into memory, cuts it to whole records and writes it back with the new
 * records through a QSaveFile, which replaces the real file only on commit(). Just before
 * committing, it compares the file's existence and size with what was read. If another writer
 * changed the logbook in the meantime, the call cancels instead of overwriting that change.
 */
#include "exchange/LogbookBatch.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

int appendAllOrNothing(const Logbook& logbook, const QVector<LogRecord>& records, QString* error) {
    auto failed = [&](const QString& what) {
        if (error) {
            *error = what;
        }
        return 0;
    };
    const QString& path = logbook.path();
    QByteArray existing;
    QFile in(path);
    const bool existed = in.exists();
    if (existed) {
        if (!in.open(QIODevice::ReadOnly)) {
            return failed(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
        }
        existing = in.readAll();
        in.close();
    }
    const qint64 readSize = existing.size();
    // If records were N bytes long, a file of 2N+5 bytes would keep 2N bytes, and the first new
    // record would be number 3.
    existing.truncate(existing.size() - existing.size() % LogRecord::kSize);
    const int first = int(existing.size() / LogRecord::kSize) + 1;
    // Nothing is written, but the number the next record would get is still returned, and since it
    // is never 0 callers read it as success.
    if (records.isEmpty()) {
        return first;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return failed(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    }
    bool ok = out.write(existing) == existing.size();
    for (const LogRecord& r : records) {
        ok = ok && out.write(r.bytes(), LogRecord::kSize) == LogRecord::kSize;
    }
    if (!ok) {
        out.cancelWriting();
        return failed(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    }
    const QFileInfo now(path);
    // readSize is the size before the cut, so a file holding a partial record still matches itself
    // here.
    if (now.exists() != existed || (existed && now.size() != readSize)) {
        out.cancelWriting();
        return failed(QStringLiteral("%1 changed while the records were added; nothing was "
                                     "added, try again")
                          .arg(path));
    }
    if (!out.commit()) {
        return failed(QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    }
    return first;
}
