#include "geo/StationBoxFile.h"

#include <QFile>
#include <QSaveFile>

namespace StationBoxFile {

namespace {
QByteArray field(const QString& text, int width) {
    QByteArray bytes = text.toLatin1().left(width);
    return bytes + QByteArray(width - bytes.size(), ' ');
}
QByteArray number(double value) { return field(QString::number(value, 'f', 4), 10); }
}  // namespace

QByteArray recordOf(const Box& box) {
    return number(box.x1) + number(box.y1) + number(box.x2) + number(box.y2) + field(box.label, 12);
}

bool write(const QString& path, const QList<Box>& boxes) {
    QByteArray bytes;
    bytes.reserve(boxes.size() * kRecordSize);
    for (const Box& box : boxes) {
        bytes += recordOf(box);
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QList<Box> read(const QString& path) {
    QList<Box> boxes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return boxes;
    }
    const QByteArray bytes = file.readAll();
    for (qsizetype at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        auto value = [&](int offset) { return bytes.mid(at + offset, 10).trimmed().toDouble(); };
        boxes.append({value(0), value(10), value(20), value(30),
                      QString::fromLatin1(bytes.mid(at + 40, 12)).trimmed()});
    }
    return boxes;
}

QStringList labelsAt(const QList<Box>& boxes, double x, double y) {
    QStringList labels;
    for (const Box& box : boxes) {
        if (box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2) {
            labels.append(box.label);
            if (labels.size() == kMaxMatches) {
                break;
            }
        }
    }
    return labels;
}

}  // namespace StationBoxFile
