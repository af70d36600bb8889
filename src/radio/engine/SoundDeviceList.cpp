#include "radio/engine/SoundDeviceList.h"

namespace SoundDeviceList {

QStringList initialEntries() {
    return {QStringLiteral("Autodetect"), QStringLiteral("No Soundcard"),
            QStringLiteral("No Soundcard"), QStringLiteral("No Soundcard"),
            QStringLiteral("No Soundcard!")};
}

QStringList entriesFor(const QList<Device>& devices) {
    QStringList entries = initialEntries();
    QString current;
    for (int d = 0; d < devices.size() && d + 1 < kPositions; ++d) {
        if (devices[d].supportsCdStereo) {
            current = devices[d].name;
        }
        entries[d + 1] = current;
    }
    return entries;
}

}  // namespace SoundDeviceList
