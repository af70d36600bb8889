#include "logbook/Logbook.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <climits>
#include <cstring>

#include "lists/FixedField.h"
#include "lists/RecordFile.h"

namespace {

constexpr int kSize = LogRecord::kSize;

// A record matches when its Callsign, trimmed, equals the trimmed key exactly.
class CallsignKey {
public:
    // A longer callsign was stored cut to the field's width: it is compared in that form.
    explicit CallsignKey(const QString& callsign)
        : key_(FixedField::trimBlanks(
              QByteArrayView(FixedField::toLatin1(FixedField::trimBlanks(callsign)).left(kWidth)))
                   .toByteArray()) {}
    bool matches(const char* record) const {
        const char* field = record + LogRecord::offsetOf(LogField::Callsign);
        if (field[0] != ' ') {  // the usual case: the stored text starts at the left
            return std::memcmp(field, padded_.constData(), kWidth) == 0;
        }
        return FixedField::trimBlanks(QByteArrayView(field, kWidth)) == key_;
    }
    // The newest matching record of a block of n records starting at record first.
    std::optional<Logbook::Contact> newestIn(int first, int n, const char* data) const {
        for (int i = n - 1; i >= 0; --i) {
            const char* record = data + qsizetype(i) * kSize;
            if (matches(record)) {
                return Logbook::Contact{first + i, LogRecord::fromBytes(record)};
            }
        }
        return std::nullopt;
    }

private:
    static constexpr int kWidth = LogRecord::widthOf(LogField::Callsign);
    QByteArray key_;
    QByteArray padded_ = key_.leftJustified(kWidth, ' ', true);  // the key as a stored field
};

// Hands the file to visit(first, n, data) one block of records at a time, newest block
// first, until visit returns false; visit chooses the order within its block.
template <class Visit>
void walkBlocksNewestFirst(const QString& path, Visit&& visit) {
    walkBlocks(path, kSize, WalkOrder::Backward, visit);
}

// The entity key of a record is its Dxcc text up to the first blank. Comparing the leading
// bytes with the key and then requiring a blank finds the same records without copying.
class EntityKey {
public:
    explicit EntityKey(const QString& entityPrefix)
        : key_(FixedField::toLatin1(FixedField::trimBlanks(entityPrefix))) {}
    // An empty key, or one that could not be followed by a blank inside the field, never
    // matches.
    bool isUsable() const {
        return !key_.isEmpty() && !key_.contains(' ') &&
               key_.size() < LogRecord::widthOf(LogField::Dxcc);
    }
    bool matches(const char* record) const {
        const char* dxcc = record + LogRecord::offsetOf(LogField::Dxcc);
        return dxcc[key_.size()] == ' ' && std::memcmp(dxcc, key_.constData(), key_.size()) == 0;
    }
    bool anyIn(int n, const char* data) const {
        for (int i = 0; i < n; ++i) {
            if (matches(data + qsizetype(i) * kSize)) {
                return true;
            }
        }
        return false;
    }

private:
    QByteArray key_;
};

}  // namespace

Logbook::Logbook(QString path) : path_(std::move(path)) {}

QString Logbook::fileNameFor(const QString& callsign) {
    QString name = FixedField::trimBlanks(callsign);
    // A typed callsign must never lead the file name out of its folder.
    name.replace(u'/', u'_');
    name.replace(u'\\', u'_');
    name.remove(QChar(u'\0'));
    return name + QStringLiteral(".dat");
}

Logbook Logbook::forCallsign(const QString& logDataFolder, const QString& callsign) {
    return Logbook(logDataFolder + u'/' + fileNameFor(callsign));
}

int Logbook::count() const {
    const qint64 records = QFileInfo(path_).size() / kSize;
    return records > INT_MAX ? INT_MAX : int(records);
}

std::optional<LogRecord> Logbook::read(int n) const {
    QFile file(path_);
    if (n < 1 || !file.open(QIODevice::ReadOnly) || n > file.size() / kSize) {
        return std::nullopt;
    }
    char buffer[kSize];
    if (!file.seek(qint64(n - 1) * kSize) || file.read(buffer, kSize) != kSize) {
        return std::nullopt;
    }
    return LogRecord::fromBytes(buffer);
}

int Logbook::append(const LogRecord& record) const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadWrite)) {
        return 0;
    }
    const qint64 records = file.size() / kSize;
    if (records >= INT_MAX || !file.seek(records * kSize)) {
        return 0;
    }
    if (file.write(record.bytes(), kSize) != kSize || !file.flush()) {
        // A whole record or none: what a full disk let through is cut off again, so the
        // file stays a whole number of records.
        file.resize(records * kSize);
        return 0;
    }
    return int(records) + 1;
}

bool Logbook::rewrite(int n, const LogRecord& record) const {
    QFile file(path_);
    if (n < 1 || !file.open(QIODevice::ReadWrite) || n > file.size() / kSize) {
        return false;
    }
    return file.seek(qint64(n - 1) * kSize) && file.write(record.bytes(), kSize) == kSize &&
           file.flush();
}

void Logbook::forEach(const std::function<bool(int, const LogRecord&)>& visit) const {
    walkRecords(path_, kSize, WalkOrder::Forward,
                [&](int n, const char* bytes) { return visit(n, LogRecord::fromBytes(bytes)); });
}

std::optional<Logbook::Contact> Logbook::lastContactWith(const QString& callsign) const {
    const CallsignKey key(callsign);
    std::optional<Contact> found;
    walkBlocksNewestFirst(path_, [&](int first, int n, const char* data) {
        found = key.newestIn(first, n, data);
        return !found;
    });
    return found;
}

bool Logbook::hasEntity(const QString& entityPrefix) const {
    const EntityKey key(entityPrefix);
    if (!key.isUsable()) {
        return false;
    }
    bool worked = false;
    walkRecords(path_, kSize, WalkOrder::Forward, [&](int, const char* bytes) {
        worked = key.matches(bytes);
        return !worked;
    });
    return worked;
}

Logbook::EntryScan Logbook::scanEntry(const QString& callsign, const QString& entityPrefix) const {
    const CallsignKey call(callsign);
    const EntityKey entity(entityPrefix);
    EntryScan scan;
    if (!entity.isUsable()) {
        scan.lastContact = lastContactWith(callsign);
        return scan;
    }
    // Two simple passes over each block: the first brings it into the cache for the second.
    walkBlocksNewestFirst(path_, [&](int first, int n, const char* data) {
        if (!scan.lastContact) {
            scan.lastContact = call.newestIn(first, n, data);
        }
        if (!scan.entityWorked) {
            scan.entityWorked = entity.anyIn(n, data);
        }
        return !(scan.lastContact && scan.entityWorked);
    });
    return scan;
}

int Logbook::backupTo(const QString& path) const {
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(path_).absoluteFilePath()) {
        return -1;
    }
    RecordReader reader(path_, kSize);
    if (!reader.isOpen() && QFileInfo::exists(path_)) {
        return -1;  // there but unreadable: not a log of no records
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return -1;
    }
    const int total = reader.count();
    const int perBlock = (1 << 20) / kSize;
    for (int first = 1; first <= total; first += perBlock) {
        const int n = qMin(perBlock, total - first + 1);
        const char* data = reader.block(first, n);
        if (data == nullptr || out.write(data, qint64(n) * kSize) != qint64(n) * kSize) {
            out.cancelWriting();
            return -1;
        }
    }
    return out.commit() ? total : -1;
}

QString backupPathFor(const QString& logPath) {
    return logPath.chopped(qMin<qsizetype>(3, logPath.size())) + QStringLiteral("bak");
}

QString previousBackupPathFor(const QString& logPath) {
    return backupPathFor(logPath) + QStringLiteral(".1");
}

int backupLogbook(const QString& logPath, bool* keptPrevious) {
    if (keptPrevious) {
        *keptPrevious = false;
    }
    const Logbook log(logPath);
    const Logbook backup(backupPathFor(logPath));
    const Logbook previous(previousBackupPathFor(logPath));
    if (!RecordReader(logPath, kSize).isOpen() && QFileInfo::exists(logPath)) {
        return -1;
    }
    // A logbook that shrank (damaged, emptied, replaced) must not take the only good copy
    // with it: the larger backup stays as the previous generation first.
    const int older = backup.count();
    if (log.count() < older && previous.count() < older) {
        if (backup.backupTo(previous.path()) != older) {
            return -1;
        }
        if (keptPrevious) {
            *keptPrevious = true;
        }
    }
    return log.backupTo(backup.path());
}

int convertOldLog(const QString& oldPath, const QString& newPath) {
    QFile in(oldPath);
    if (!in.open(QIODevice::ReadOnly)) {
        return -1;
    }
    in.close();
    QSaveFile out(newPath);
    if (!out.open(QIODevice::WriteOnly)) {
        return -1;
    }
    bool ok = true;
    int converted = 0;
    walkRecords(oldPath, OldLogRecord::kSize, WalkOrder::Forward, [&](int, const char* bytes) {
        const LogRecord record = OldLogRecord::toLogRecord(bytes);
        ok = out.write(record.bytes(), kSize) == kSize;
        converted += ok ? 1 : 0;
        return ok;
    });
    if (!ok || !out.commit()) {
        return -1;
    }
    return converted;
}

QString oldLogConversionPath(const QString& logDataFolder) {
    return logDataFolder + QStringLiteral("/Tavrin.new");
}
