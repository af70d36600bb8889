#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <optional>

#include "logbook/LogRecord.h"

// What the map view draws for logged contacts and countries.
namespace MapStations {

enum class Colour { Yellow, Green, Cyan };

struct Station {
    QString label;
    QPointF plane;  // map-plane point (X longitude, Y latitude negated)
    Colour colour = Colour::Yellow;
    bool keepBox = false;  // written to Station.inf for the station query
};

// The map-plane point of a six-character locator (the corner of its sub-square).
std::optional<QPointF> pointOfLocator(const QString& locator);
QPointF pointOfPosition(const QString& latitudeText, const QString& longitudeText);

// A logged contact: its label and the locator of its distance line (characters 11-16), or,
// when that is unusable, its stored latitude and longitude (drawn cyan). `lastNRule`: the
// last-N choice calls a locator unusable when characters 3-4 are not digits; the others when
// it is not six characters long.
Station forRecord(const LogRecord& record, bool lastNRule);
// "Home of CALL" at the own locator.
std::optional<Station> home(const QString& callsign, const QString& locator);
// The lines of "Show last qso", each ended by CR LF but the last.
QString lastQsoText(const LogRecord& record);

}  // namespace MapStations
