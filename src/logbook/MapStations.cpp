#include "logbook/MapStations.h"

#include "geo/Conv_Maid_Plot.h"
#include "geo/Pelkor.h"

namespace MapStations {

std::optional<QPointF> pointOfLocator(const QString& locator) {
    const QString loc = locator.trimmed().toUpper();
    if (loc.size() != 6 || !Pelkor::centreOf(loc)) {  // a whole, valid six-character locator
        return std::nullopt;
    }
    const Conv_Maid_Plot::PositionTexts texts = Conv_Maid_Plot::MaidToLatLong(loc);
    return Conv_Maid_Plot::LatLongToPoint(texts.latitude, texts.longitude);
}

QPointF pointOfPosition(const QString& latitudeText, const QString& longitudeText) {
    return Conv_Maid_Plot::LatLongToPoint(latitudeText.trimmed(), longitudeText.trimmed());
}

Station forRecord(const LogRecord& record, bool lastNRule) {
    Station station;
    station.label = record.trimmed(LogField::Callsign);
    station.keepBox = true;
    const QString locator = record.field(LogField::Locator).mid(10, 6);
    const bool usable = lastNRule ? locator.size() >= 4 && locator.at(2).isDigit() &&
                                        locator.at(3).isDigit()
                                  : locator.trimmed().size() == 6;
    const auto point = usable ? pointOfLocator(locator) : std::nullopt;
    if (point) {
        station.plane = *point;
    } else {
        station.plane = pointOfPosition(record.field(LogField::Latitude),
                                        record.field(LogField::Longitude));
        station.colour = Colour::Cyan;
    }
    return station;
}

std::optional<Station> home(const QString& callsign, const QString& locator) {
    const auto point = pointOfLocator(locator);
    if (!point) {
        return std::nullopt;
    }
    return Station{QStringLiteral("Home of ") + callsign, *point, Colour::Green, false};
}

QString lastQsoText(const LogRecord& r) {
    const QString crlf = QStringLiteral("\r\n");
    return r.field(LogField::QsoDateTime) + crlf +
           QStringLiteral("Callsign     : ") + r.trimmed(LogField::Callsign) + crlf +
           QStringLiteral("Name         : ") + r.trimmed(LogField::Name) + crlf +
           QStringLiteral("QTH          : ") + r.trimmed(LogField::Qth) + crlf +
           QStringLiteral("Dxcc         : ") + r.trimmed(LogField::Dxcc) + crlf +
           QStringLiteral("Locator      : ") + r.trimmed(LogField::Locator) + crlf +
           QStringLiteral("RST send     : ") + r.trimmed(LogField::RstSent) + crlf +
           QStringLiteral("RST recieved : ") + r.trimmed(LogField::RstReceived) + u'-' +
           r.trimmed(LogField::SerialReceived) + crlf +
           QStringLiteral("QRG          : ") + r.trimmed(LogField::Band) + QStringLiteral(" - ") +
           r.trimmed(LogField::QsoFrequency) + crlf +
           QStringLiteral("Info         : ") + crlf + r.trimmed(LogField::Info);
}

}  // namespace MapStations
