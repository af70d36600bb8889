#include "geo/MapFrame.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <optional>

QPointF MapFrame::pixelOf(QPointF plane, QSize image) const {
    return {(plane.x() - left) / width * image.width(), (plane.y() - top) / height * image.height()};
}

QPointF MapFrame::planeOf(QPointF pixel, QSize image) const {
    return {left + pixel.x() / image.width() * width, top + pixel.y() / image.height() * height};
}

namespace {

// "DD.MM.SS" or "DDD.MM.SS": degrees before the first ".", the two minute digits after it, the
// last two characters the seconds; rounded to four decimals.
std::optional<double> degreesOf(const QString& text) {
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 1 || text.size() < dot + 3) {
        return std::nullopt;
    }
    bool okD = false, okM = false, okS = false;
    const int d = text.left(dot).toInt(&okD);
    const int m = text.mid(dot + 1, 2).toInt(&okM);
    const int s = text.right(2).toInt(&okS);
    if (!okD || !okM || !okS) {
        return std::nullopt;
    }
    return std::round((d + m / 60.0 + s / 3600.0) * 10000.0) / 10000.0;
}

struct Corner {
    double latitude, longitude;
    QChar ns, ew;
};

std::optional<Corner> cornerOf(const QString& raw) {
    const QString line = raw.trimmed();
    const qsizetype comma = line.indexOf(u',');
    if (line.size() < 9 || comma < 2) {
        return std::nullopt;
    }
    const QChar ns = line.at(8).toUpper();
    const QChar ew = line.back().toUpper();
    const auto latitude = degreesOf(line.left(comma - 1));
    const auto longitude = degreesOf(line.mid(comma + 1, 9));
    if (!latitude || !longitude || (ns != u'N' && ns != u'S') || (ew != u'E' && ew != u'W')) {
        return std::nullopt;
    }
    return Corner{*latitude, *longitude, ns, ew};
}

}  // namespace

MapInf ReadMapInf(const QString& path) {
    MapInf inf;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        inf.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return inf;
    }
    QStringList lines = QString::fromLatin1(file.read(4096)).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    const auto first = lines.size() > 0 ? cornerOf(lines.at(0)) : std::nullopt;
    const auto second = lines.size() > 1 ? cornerOf(lines.at(1)) : std::nullopt;
    if (!first || !second) {
        inf.error = QStringLiteral("%1 is not a map description: its first two lines must be "
                                   "corners such as 72.00.00N,025.00.00W.")
                        .arg(path);
        return inf;
    }
    MapFrame& f = inf.frame;
    f.top = first->ns == u'N' ? -first->latitude : first->latitude;
    f.left = first->ew == u'W' ? -first->longitude : first->longitude;
    if (first->ns == u'N' && second->ns == u'N') {
        f.height = first->latitude - second->latitude;
    } else if (first->ns == u'N' && second->ns == u'S') {
        f.height = first->latitude + second->latitude;
    } else if (first->ns == u'S' && second->ns == u'S') {
        f.height = second->latitude - first->latitude;
    } else {
        f.height = 0;  // a south top over a north bottom
    }
    if (first->ew == u'W' && second->ew == u'W') {
        f.width = first->longitude - second->longitude;
    } else if (first->ew == u'W' && second->ew == u'E') {
        f.width = first->longitude + second->longitude;
    } else if (first->ew == u'E' && second->ew == u'E') {
        f.width = second->longitude - first->longitude;
    } else {
        f.width = 0;  // east at the left, west at the right: across the date line
    }
    if (f.width <= 0 || f.height <= 0) {
        inf.error = QStringLiteral("%1: the corners give a map of no width or height, or one "
                                   "across the date line; such a map cannot be drawn.")
                        .arg(path);
        return inf;
    }
    inf.name = lines.size() > 2 ? lines.at(2) : QString();
    inf.topLatitude = first->latitude;
    inf.leftLongitude = first->longitude;
    inf.bottomLatitude = second->latitude;
    inf.rightLongitude = second->longitude;
    inf.ok = true;
    return inf;
}
