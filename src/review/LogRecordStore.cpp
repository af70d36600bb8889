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
    RecordReader reader(path_, kSize);
    const int after = reader.count();
    const char* now = after > 0 ? reader.block(1, after) : nullptr;
    if (after < before || (after > 0 && now == nullptr)) {
        change.reloaded = true;
        bytes_ = now ? QByteArray(now, qsizetype(after) * kSize) : QByteArray();
        return change;
    }
    // The file is compared where it lies (mapped); only what differs is copied.
    for (int n = 1; n <= before; ++n) {
        const qsizetype at = qsizetype(n - 1) * kSize;
        if (std::memcmp(now + at, bytes_.constData() + at, kSize) != 0) {
            std::memcpy(bytes_.data() + at, now + at, kSize);
            change.rewritten.append(n);
        }
    }
    if (after > before) {
        change.firstAppended = before + 1;
        bytes_.append(now + qsizetype(before) * kSize, qsizetype(after - before) * kSize);
    }
    return change;
}
