#pragma once

#include <QAudioDevice>
#include <QString>

// The engine's choice of sound devices by index, in the platform's order (-1 the system
// default). A device that is not there comes back null, with the message that says so.
namespace SoundDevices {

struct Choice {
    QAudioDevice device;
    QString error;  // empty when the device was found (or none was needed)
};

// `noneIsFine`: a run that only mixes captured sound in (the test mode) needs no input.
Choice input(int index, bool noneIsFine);
Choice output(int index);

}  // namespace SoundDevices
