#pragma once

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "radio/engine/EngineShared.h"
#include "radio/engine/PttLine.h"
#include "radio/engine/ReceiveChannel.h"
#include "radio/engine/SpectrumAnalyser.h"
#include "radio/engine/WaveFile.h"

class QAudioSink;
class QAudioSource;
class QTimer;

namespace morvik::modem {
class Modulator;
}

// The engine's sound and signal work, living on the engine's own thread: capture and
// playback through Qt Multimedia, the transmitter, both receive channels, the spectrum for
// the display, wave files and the PTT line. The window's thread reaches it only through
// queued calls and the shared state; it answers with signals (queued to the window).
class EngineWorker : public QObject {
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

    EngineWorker(EngineShared* shared, morvik::modem::Modulator* modulator);
    ~EngineWorker() override;

    // All of these run on the engine's thread.
    void startRun(Run run, const QAudioDevice& input, const QAudioDevice& output);
    // `endsTransmitting` false: a new run follows at once, and the window thread has already
    // cleared the transmitting flag, which a StartTransmit queued behind the new run may set.
    void stopRun(bool endsTransmitting = true);
    void startTransmit(int mode);
    void stopTransmit();
    void abortTransmit();
    // Opens the PTT port (the same device and line again change nothing); while a
    // transmission is keyed the choice is held back until it ends.
    void setupPtt(const QString& device, int line);
    void setTxFrequency(int hz);
    void setRxFrequency(int channel, int hz, uint64_t generation);
    void setMode(int channel, int mode);
    void enableChannel(int channel, bool on);
    void setParameterA(int channel, int value);
    void setParameterB(int channel, int value);
    void setParameterC(int channel, int value);
    void setSquelch(int channel, int level);
    void setPlaybackFile(const QString& path);
    void setRecordFile(const QString& path, bool append);
    void shutdown();

    // Input and output ends of the sound devices (called on the engine's thread by them).
    void captureInput(const float* samples, int count);
    void consumeInput(const float* samples, int count);
    void produceOutput(float* samples, int count);

    Run run() const { return run_; }
    const PttLine& ptt() const { return ptt_; }

signals:
    void statusTick();
    void charReceived(int code, int channel);
    void imdMeasured(int value, int channel);
    void transmitNotice(int value);
    void spectrumRows(const QList<QVector<float>>& rows);  // dB per bin, oldest first
    void rawSamples(const QVector<float>& samples);
    void errorMessage(const QString& message);
    void runChanged(int run);

private:
    EngineShared* shared_;
    morvik::modem::Modulator* modulator_;
    Run run_ = Run::Off;
    std::unique_ptr<ReceiveChannel> channels_[EngineShared::kChannels];
    uint64_t appliedGeneration_[EngineShared::kChannels] = {0, 0};
    SpectrumAnalyser spectrum_;
    PttLine ptt_;
    struct PttChoice {
        QString device;
        int line = 0;
    };
    std::optional<PttChoice> pendingPtt_;  // chosen during a transmission
    void applyPendingPtt();

    QPointer<QAudioSource> source_;
    QPointer<QAudioSink> sink_;
    QPointer<QIODevice> inputTap_;
    QPointer<QIODevice> outputDevice_;  // the sink's own device, written from outputTimer_
    QTimer* outputTimer_ = nullptr;
    std::vector<float> outputSamples_;
    QByteArray outputBytes_;
    QTimer* clock_ = nullptr;  // paces a run that has no capture device
    QElapsedTimer clockTime_;
    long long clockSamples_ = 0;

    WaveReader playback_;
    WaveWriter recorder_;
    QString playbackPath_;
    QString recordPath_;
    bool recordAppend_ = false;

    bool keyed_ = false;         // this transmission keyed the PTT
    QElapsedTimer endingSince_;  // the transmitter fell silent; waiting for the output
    int tickCounter_ = 0;
    std::vector<float> scratch_;
    QVector<float> rawBlock_;
    QList<QVector<float>> rowsToShow_;
    std::deque<float> testInput_;  // captured audio waiting to be mixed in test mode

    bool deviceUsable(const QAudioDevice& device, const QString& whenWrongFormat);
    bool openInput(const QAudioDevice& device);
    bool openOutput(const QAudioDevice& device);
    void startClock();
    void fillOutput();
    void onClock();
    void receive(const float* samples, int count);
    void playFile(float* samples, int count);
    void publishStatus();
    void checkTransmissionEnd();
    void endTransmission();
    void closeDevices();
    void report(const QString& message);
    double outputLatencySeconds() const;
};
