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
    // Room for the QSOs of the session, so following an append never copies the whole log.
    bytes_.reserve(bytes_.size() + qMax<qsizetype>(bytes_.size() / 8, 1000 * kSize));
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
    RecordReader reader(path_, kSize);
    const int after = reader.count();
    if (after > before) {
        // Logging only appends: the new records are read, the others are left as they are.
        const char* tail = reader.block(before + 1, after - before);
        if (tail != nullptr) {
            change.firstAppended = before + 1;
            bytes_.append(tail, qsizetype(after - before) * kSize);
            return change;
        }
    }
    const char* now = after > 0 ? reader.block(1, after) : nullptr;
    if (after != before || (after > 0 && now == nullptr)) {
        change.reloaded = true;
        bytes_ = now ? QByteArray(now, qsizetype(after) * kSize) : QByteArray();
        return change;
    }
    // Same length: a record was rewritten in place. The file is compared where it lies
    // (mapped) and only what differs is copied.
    for (int n = 1; n <= before; ++n) {
        const qsizetype at = qsizetype(n - 1) * kSize;
        if (std::memcmp(now + at, bytes_.constData() + at, kSize) != 0) {
            std::memcpy(bytes_.data() + at, now + at, kSize);
            change.rewritten.append(n);
        }
    }
    return change;
}
