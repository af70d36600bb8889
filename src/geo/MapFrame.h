#pragma once

#include <QPointF>
#include <QSize>
#include <QString>

// A map image's geographic frame on the map plane (X = longitude, east positive; Y = latitude
// negated): a point maps linearly onto the image, column (X - left) / width x image width and
// row (Y - top) / height x image height.
struct MapFrame {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    // The whole earth, a hair wider than 360 by 180 degrees so no edge point falls off.
    static MapFrame world() { return {-180.001, -90.001, 360.001, 180.001}; }

    QPointF pixelOf(QPointF plane, QSize image) const;
    QPointF planeOf(QPointF pixel, QSize image) const;
};

// A map description file (.inf): top-left corner, bottom-right corner ("72.00.00N,025.00.00W"),
// the map's name.
struct MapInf {
    bool ok = false;
    QString error;
    MapFrame frame;
    QString name;  // line 3 as read
    double topLatitude = 0, leftLongitude = 0;       // unsigned decimal degrees
    double bottomLatitude = 0, rightLongitude = 0;
};

// Refuses a file that cannot be read, a malformed corner, a frame that crosses the date line or
// the poles the wrong way round, and a frame of no width or height.
MapInf ReadMapInf(const QString& path);
