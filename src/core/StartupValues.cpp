#include "core/StartupValues.h"

#include <QStringList>

namespace StartupValues {

QString windowTitle(int major, int minor, int revision) {
    return QStringLiteral("Morvik Ver.%1.%2%3 - ***Tavrin***").arg(major).arg(minor).arg(revision);
}

int toInt(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok) {
        return value;
    }
    const double real = text.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(real) : fallback;
}

int comportFromSetting(const QString& stored) {
    const int port = toInt(stored, 1);
    return (port >= 1 && port <= 8) ? port : 1;
}

int modeListPosition(int modeCode) {
    return modeCode == 8 ? 5 : modeCode;
}

int modeCodeForPosition(int position) {
    return position == 5 ? 8 : position;
}

int deviceValueFromSetting(const QString& stored) {
    return toInt(stored, -1);
}

int devicePositionForValue(int deviceValue) {
    return deviceValue < 0 ? 0 : deviceValue + 1;
}

int deviceValueForPosition(int position) {
    return position <= 0 ? -1 : position - 1;
}

QString cutCallsignSuffix(const QString& callsign) {
    // The home callsign is the longest "/"-separated part (the earlier of equal ones), so a
    // foreign prefix ("OZ/DL1XYZ") and a portable designator ("DL1XYZ/P") both fall away.
    QString home;
    for (const QString& part : callsign.split(u'/')) {
        if (part.size() > home.size()) {
            home = part;
        }
    }
    return home.section(u'-', 0, 0);
}

}  // namespace StartupValues
