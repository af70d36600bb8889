#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

#include "radio/engine/DisplaySettings.h"
#include "radio/engine/EngineStatus.h"
#include "radio/engine/TransmitFlags.h"

class AudioConsumer;
class EngineThread;
namespace morvik::modem {
class Modulator;
}

// The modem engine component as the program uses it: two receive channels, a transmitter,
// sound-card access, PTT keying and the settings of the spectrum/waterfall display. Operation
// names follow the engine's established interface so callers read naturally.
//
// A facade on the window's thread: the sound and signal work runs in a ModemEngine on its own
// thread (EngineThread); every call here returns at once (SetupPtt waits for the port to open)
// and every event arrives on the window's thread as a queued signal, in the order it happened.
// Each status tick brings an EngineStatus snapshot; the meters' values (SignalLevel,
// ReadChannelValue, RxFrequency) are read from the latest one. The display itself is a
// separate view (WaterfallView) that draws from display() and the rows this object passes on,
// and follows the component's visibility (setVisible).
//
// Sound runs at 8000 Hz mono 16-bit. StartSoundcard captures from the receive device and
// plays the transmitter on the transmit device (setTransmitDevice); while on the air the PTT
// line is keyed and the characters sent are echoed as received on channel -1. The test mode
// (StartSoundcardTest mode 8) plays nothing and keys nothing: the transmitter's signal is mixed
// into the receivers' input (with whatever the receive device captures), so the channels tuned
// to it decode it. Wave runs: mode 1 plays the playback file on the device given and decodes
// it, mode 2 records the receive input and mode 4 the transmit output, both while operating
// as StartSoundcard does. A device, port or file that cannot be used is reported through
// errorMessage and the engine goes on without it (receiving then runs on silence).
//
// Text: character 18 is the CW identification request (sent in CW after the transmission);
// every other code 0-255 is sent as it is, and a character beyond Latin-1 goes out as its
// closest Latin-1 form or "?" (OnAirText). The transmit buffer grows as needed: nothing
// handed to SendChar is dropped, except by ClearTransmitBuffer.
//
// Channel parameters: A is the AFC speed (45 normal, 0 holds), B the AFC range in Hz around the
// frequency last set (0 holds), C the detection (0 coherent, 1 differential). The channel value
// (ReadChannelValue) is the copy quality 0-100; SignalLevel is 0-100 on the squelch scale.
class WinPSKX : public QObject {
    Q_OBJECT
public:
    // Mode codes passed to SetMode/StartTransmit.
    enum ModeCode { Bpsk = 0, QpskUsb = 1, QpskLsb = 2, Tune = 3, TuneCwid = 4, Psk63 = 8 };
    static constexpr int kChannels = EngineStatus::kChannels;
    static constexpr int kCwIdRequest = 18;

    explicit WinPSKX(QObject* parent = nullptr);
    ~WinPSKX() override;

    // Transmitter
    int TxFrequency() const;
    void setTxFrequency(int hz);
    int IsTransmitting() const;
    void StartTransmit(int mode);
    void StopTransmit();
    void AbortTransmit();
    void ClearTransmitBuffer();
    void SendChar(int code, bool flag = false);
    bool SetupPtt(int port, int line);

    // Sound card
    void StartSoundcard(int rxDevice, int channels);
    void StartSoundcardTest(int rxDevice, int channels, int mode);
    void StopSoundcard();
    void SetPlaybackFile(const QString& path, int flag);
    void SetRecordFile(const QString& path, int flag, bool append);
    int PlaybackLength() const;

    // Display
    int DisplayStyle() const;
    void setDisplayStyle(int style);
    int DisplayOptions() const;
    void setDisplayOptions(int options);
    void SetDisplayRange(int low, int high);
    bool LoadPalette(const QString& path);
    void SetMarker(int marker, int style, int width, const QColor& colour);
    void AssignMarker(int marker, int channel);
    void SetLabel(int label, const QString& text, int size, bool bold, bool italic,
                  const QColor& colour);

    // Receive channels
    int RxFrequency(int channel) const;
    void setRxFrequency(int channel, int hz);
    void SetMode(int channel, int mode);
    void EnableChannel(int channel, bool enabled);
    void SetChannelParameterA(int channel, int value);
    void SetChannelParameterB(int channel, int value);
    void SetChannelParameterC(int channel, int value);
    void SetSquelch(int channel, int level);
    int SignalLevel(int channel) const;
    void ReadChannelValue(int channel, int& value) const;

    // The component's visibility: shown while the sound card runs. The display view follows.
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    void show() { setVisible(true); }
    void hide() { setVisible(false); }

    // Additions beyond the established interface.
    // The output device for transmitting and wave playback: index into the sound outputs
    // in the platform's order, -1 the system default.
    void setTransmitDevice(int index);
    int transmitDevice() const { return transmitDevice_; }
    // PTT on a named serial device (SetupPtt maps port numbers through ComPorts.h).
    bool SetupPttDevice(const QString& device, int line);
    // The callsign sent in CW after a transmission that carried character 18, and by
    // TUNE /CWID.
    void SetCwIdCall(const QString& call);
    QString cwIdCall() const { return cwIdCall_; }
    // Whether the PTT line is keyed right now.
    bool pttKeyed() const;
    // A retune chosen in the display (a click on a signal): tunes the channel and reports it
    // as the channel's retune event.
    void retuneFromDisplay(int channel, int hz);
    const DisplaySettings& display() const { return display_; }
    // The latest status snapshot.
    const EngineStatus& status() const { return status_; }
    // Adds a consumer of the receive audio (fed on the engine's thread, after the receive
    // channels and the display), or removes it; both return once the engine has done it.
    void addAudioConsumer(AudioConsumer* consumer);
    void removeAudioConsumer(AudioConsumer* consumer);
    // Runs without a capture device and the test mode keep time by a manual clock that
    // advanceClock() moves on (processing that much sound before it returns), for tests and
    // offline runs; false (the default) is real time.
    void useManualClock(bool manual);
    void advanceClock(int milliseconds);

    // What the engine was told, for the windows that show it and for tests.
    int mode(int channel) const;
    bool channelEnabled(int channel) const;
    int channelParameterA(int channel) const;
    int channelParameterB(int channel) const;
    int channelParameterC(int channel) const;
    int squelch(int channel) const;
    int pttPort() const;
    int pttLine() const;
    QString pttDevice() const { return pttDevice_; }
    int displayLow() const;
    int displayHigh() const;
    QString paletteFile() const;
    bool soundcardRunning() const;
    int soundcardMode() const;  // 0 off, 2 live (StartSoundcard), else the test mode code

signals:
    void imdMeasured(int value, int channel);
    // Every 0.256 s of sound, with its snapshot (a tick raised without one carries defaults).
    void statusTick(const EngineStatus& status = EngineStatus());
    void charReceived(int code, int channel);
    void transmitNotice(int value);
    void channel0Retuned(int hz);
    void channel1Retuned(int hz);
    // A device, port or file could not be used; the engine carries on without it.
    void errorMessage(const QString& message);
    // For the display view.
    void spectrumRows(const QList<QVector<float>>& rows);  // dB per bin, oldest first
    void rawSamples(const QVector<float>& samples);
    void displayChanged();
    void visibleChanged(bool visible);
    void soundcardStopped();

private:
    struct Channel {
        int mode = 0;
        bool enabled = false;
        int parameterA = 0;
        int parameterB = 0;
        int parameterC = 0;
        int squelch = 25;  // the meters' start value
    };

    TransmitFlags flags_;
    std::unique_ptr<morvik::modem::Modulator> modulator_;
    std::unique_ptr<EngineThread> thread_;

    Channel channels_[kChannels];
    uint64_t tuneGeneration_[kChannels] = {0, 0};
    uint64_t runNumber_ = 0;  // counts starts and stops; a status tick of another is dropped
    EngineStatus status_;
    DisplaySettings display_;
    int txFrequency_ = 1500;
    int transmitDevice_ = -1;
    QString cwIdCall_;
    int pttPort_ = 1;
    int pttLine_ = 0;
    QString pttDevice_;
    int soundcardMode_ = 0;
    QString playbackFile_;
    bool visible_ = false;

    void startRun(int run, int inputIndex, int outputIndex);
    void onStatus(const EngineStatus& status);
};
