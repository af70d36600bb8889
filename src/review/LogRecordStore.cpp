#include "review/LogRecordStore.h"

#include <cstring>

#include "lists/FixedField.h"
#include "lists/RecordFile.h"

namespace {
constexpr int kSize = LogRecord::kSize;

// Every whole record of the file in one array; empty for a missing file.
QByteArray readWholeRecords(const QString& path) {
    RecordReader reader(path, kSize);
    if (reader.count() == 0) {
        return {};
    }
    const char* data = reader.block(1, reader.count());
    return data ? QByteArray(data, qsizetype(reader.count()) * kSize) : QByteArray();
}
}  // namespace

LogRecordStore::LogRecordStore(QString path) : path_(std::move(path)) {
    if (!path_.isEmpty()) {
        load(path_);
    }
}

void LogRecordStore::load(const QString& path) {
    path_ = path;
    bytes_ = readWholeRecords(path_);
}

QByteArrayView LogRecordStore::field(int n, LogField f) const {
    return FixedField::trimBlanks(
        QByteArrayView(recordBytes(n) + LogRecord::offsetOf(f), LogRecord::widthOf(f)));
}

QString LogRecordStore::trimmed(int n, LogField f) const {
    const QByteArrayView bytes = field(n, f);
    return QString::fromLatin1(bytes.data(), bytes.size());
}

LogRecordStore::Change LogRecordStore::refresh() {
    Change change;
    const int before = count();
    QByteArray now = readWholeRecords(path_);
    const int after = int(now.size() / kSize);
    if (after < before) {
        change.reloaded = true;
    } else {
        for (int n = 1; n <= before; ++n) {
            const qsizetype at = qsizetype(n - 1) * kSize;
            if (std::memcmp(now.constData() + at, bytes_.constData() + at, kSize) != 0) {
                change.rewritten.append(n);
            }
        }
        change.firstAppended = after > before ? before + 1 : 0;
    }
    bytes_ = std::move(now);
    return change;
}
