#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The five entries of a sound-device list: "Autodetect", then one entry per platform device
// (at most four). A device that lacks 44.1 kHz 16-bit stereo shows the text of the last
// supported device before it (empty when there is none).
namespace SoundDeviceList {

inline constexpr int kPositions = 5;

struct Device {
    QString name;
    bool supportsCdStereo = false;  // 44.1 kHz, 16-bit, two channels
};

QStringList initialEntries();
QStringList entriesFor(const QList<Device>& devices);

}  // namespace SoundDeviceList
