#pragma once

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "radio/engine/AudioConsumer.h"
#include "radio/engine/DisplayFeed.h"
#include "radio/engine/EngineStatus.h"
#include "radio/engine/PttLine.h"
#include "radio/engine/ReceiveChannel.h"
#include "radio/engine/SoundIo.h"
#include "radio/engine/TransmitFlags.h"
#include "radio/engine/WaveFile.h"

namespace morvik::modem {
class Modulator;
}

// The modem engine: a QObject living on its own thread (EngineThread). It runs the sound
// devices (SoundIo), drives the transmitter and the PTT line, and feeds the
// receive audio to its list of consumers (the two receive channels, the display feed, the
// recorder while recording the input). Every call is made on its thread (queued by the
// facade); it answers with signals, queued to the window: a status tick every 0.256 s of sound
// carries an EngineStatus snapshot.
//
// The engine keeps time by its capture device; without one (or in the test mode) a clock
// does: real time by default, or a manual clock advanced by advanceClock(), which lets a test
// or an offline run drive the engine sample-exactly at any speed.
class ModemEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kTickSamples = 2048;  // 0.256 s

    // How sound flows in a run.
    enum class Run {
        Off,
        Live,      // capture -> receivers, transmitter -> output device
        Test,      // capture (if any) + transmitter -> receivers, no output
        Playback,  // wave file -> output device and receivers
        RecordInput,
        RecordOutput
    };

    ModemEngine(TransmitFlags* flags, morvik::modem::Modulator* modulator);
    ~ModemEngine() override;

    // All of these run on the engine's thread.
    void startRun(Run run, const QAudioDevice& input, const QAudioDevice& output);
    // The number the status snapshots carry from now on.
    void setRunNumber(uint64_t number) { runNumber_ = number; }
    // `endsTransmitting` false: a new run follows at once, and the window thread has already
    // cleared the transmitting flag, which a StartTransmit queued behind the new run may set.
    void stopRun(bool endsTransmitting = true);
    void startTransmit(int mode);
    void stopTransmit();
    void abortTransmit();
    // Opens the PTT port (the same device and line again change nothing); while a
    // transmission is keyed the choice is held back until it ends.
    void setupPtt(const QString& device, int line);
    void setRxFrequency(int channel, int hz, uint64_t generation);
    ReceiveChannel& channel(int channel) { return *channels_[channel]; }
    void setRawWanted(bool wanted) { display_.setRawWanted(wanted); }
    void setPlaybackFile(const QString& path);
    void setRecordFile(const QString& path, bool append);
    void shutdown();

    // The consumers of the receive audio, fed in the order added.
    void addConsumer(AudioConsumer* consumer);
    void removeConsumer(AudioConsumer* consumer);

    // A manual clock replaces real time for runs without a capture device and the test mode;
    // advanceClock() then processes that much sound at once.
    void setManualClock(bool manual);
    void advanceClock(int samples);

    // Input and output ends of the sound devices (called on the engine's thread by them).
    void captureInput(const float* samples, int count);
    void produceOutput(float* samples, int count);

    Run run() const { return run_; }
    const PttLine& ptt() const { return ptt_; }

signals:
    void statusTick(const EngineStatus& status);
    void charReceived(int code, int channel);
    void imdMeasured(int value, int channel);
    void transmitNotice(int value);
    void spectrumRows(const QList<QVector<float>>& rows);  // dB per bin, oldest first
    void rawSamples(const QVector<float>& samples);
    void errorMessage(const QString& message);
    void runChanged(int run);

private:
    TransmitFlags* flags_;
    morvik::modem::Modulator* modulator_;
    Run run_ = Run::Off;
    uint64_t runNumber_ = 0;
    std::unique_ptr<ReceiveChannel> channels_[EngineStatus::kChannels];
    uint64_t appliedGeneration_[EngineStatus::kChannels] = {0, 0};
    DisplayFeed display_;
    std::vector<AudioConsumer*> consumers_;
    PttLine ptt_;
    struct PttChoice {
        QString device;
        int line = 0;
    };
    std::optional<PttChoice> pendingPtt_;  // chosen during a transmission
    void applyPendingPtt();

    SoundIo* io_;

    WaveReader playback_;
    WaveWriter recorder_;
    QString playbackPath_;
    QString recordPath_;
    bool recordAppend_ = false;

    bool keyed_ = false;         // this transmission keyed the PTT
    QElapsedTimer endingSince_;  // the transmitter fell silent; waiting for the output
    int tickCounter_ = 0;
    std::vector<float> scratch_;
    std::vector<float> mixed_;
    std::deque<float> testInput_;  // captured audio waiting to be mixed in test mode

    void onClock(int count);
    void consumeInput(const float* samples, int count);
    void receive(const float* samples, int count);
    void playFile(float* samples, int count);
    EngineStatus status() const;
    void checkTransmissionEnd();
    void endTransmission();
    void releasePtt();
    void report(const QString& message);
};
