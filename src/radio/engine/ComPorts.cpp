#include "radio/engine/ComPorts.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace {
int groupOf(const QString& location) {
    if (location.contains(QLatin1String("ttyUSB")))
        return 0;
    if (location.contains(QLatin1String("ttyACM")))
        return 1;
    return 2;
}

// Splits "/dev/ttyS12" into "/dev/ttyS" and 12 so that ttyS2 comes before ttyS10.
std::pair<QString, long> splitNumber(const QString& location) {
    int i = location.size();
    while (i > 0 && location.at(i - 1).isDigit()) --i;
    const QString digits = location.mid(i);
    return {location.left(i), digits.isEmpty() ? -1 : digits.toLong()};
}
}  // namespace

QStringList orderSerialDevices(QStringList locations) {
    std::sort(locations.begin(), locations.end(), [](const QString& a, const QString& b) {
        const int ga = groupOf(a), gb = groupOf(b);
        if (ga != gb)
            return ga < gb;
        return splitNumber(a) < splitNumber(b);
    });
    return locations;
}

QString serialDeviceForComPort(int n) {
    if (n < 1)
        return {};
    // The operator's own numbering (stable names such as /dev/serial/by-id/...) wins.
    const QStringList named =
        qEnvironmentVariable("MORVIK_SERIAL_PORTS").split(u':', Qt::SkipEmptyParts);
    if (n <= named.size())
        return named.at(n - 1);
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        locations << info.systemLocation();
    locations = orderSerialDevices(locations);
    if (n <= locations.size())
        return locations.at(n - 1);
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
}
