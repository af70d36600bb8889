#pragma once

#include <QString>

#include <array>
#include <memory>

// The sound card's output levels as the main window shows them: line 0 the speaker (master
// playback) control, line 1 the wave (PCM) control feeding it. Volumes run 0..65535.
class Mixer {
public:
    struct Line {
        bool present = false;
        QString name;
        int channels = 0;    // 2 for a stereo control
        int volume = 0;      // 0..65535
        bool mute = false;
        bool hasVolume = false;
        bool hasMute = false;
    };

    virtual ~Mixer() = default;

    // Opens the mixer of `device` ("default" or an ALSA card such as "hw:1") and reads both
    // lines; false with a message when there is no mixer to open.
    virtual bool open(const QString& device, QString* error) = 0;
    virtual const std::array<Line, 2>& lines() const = 0;
    // Only a stereo line is changed, as the level sliders always did.
    virtual void setVolume(int line, int volume) = 0;
    virtual void setMute(int line, bool mute) = 0;

    // The slider's pop-up text for a slider position (0 at the loud end): "10.0" ... "0.0".
    static QString levelText(int sliderValue);
};

// The ALSA mixer (libasound's simple mixer interface): "Master" for line 0, "PCM" (or a
// control whose name holds "Wav") for line 1. Failures while looking controls up are appended
// to `errorLog` ("Err.Log" in the program folder).
std::unique_ptr<Mixer> makeAlsaMixer(const QString& errorLog);

// The ALSA card whose name matches a sound device's description, or "default".
QString alsaMixerDeviceFor(const QString& soundDeviceDescription);
