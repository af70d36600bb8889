#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Station.inf: the boxes of the stations drawn on the map, 52-byte records of 8-bit text:
// left, top, right, bottom pixel (10 characters each, "0.0000", cut at 10) and the label (12).
namespace StationBoxFile {

constexpr int kRecordSize = 52;
constexpr int kMaxMatches = 201;

struct Box {
    double x1, y1, x2, y2;
    QString label;
};

QByteArray recordOf(const Box& box);
// Writes the boxes as a new file (replacing what was there).
bool write(const QString& path, const QList<Box>& boxes);
QList<Box> read(const QString& path);
// The labels of the boxes holding the point, in file order, at most 201.
QStringList labelsAt(const QList<Box>& boxes, double x, double y);

}  // namespace StationBoxFile
