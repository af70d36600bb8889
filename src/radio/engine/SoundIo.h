#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAudioSink;
class QAudioSource;
class QTimer;

// The engine's sound devices and its clock, on the engine's thread: capture from an input
// device (8000 Hz mono 16-bit, in 10 ms blocks), an output device kept full from a 40 ms timer,
// and a clock that asks for sound when there is no device to keep time: real time, or a manual
// clock that advanceClock() moves on.
class SoundIo : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleRate = 8000;

    explicit SoundIo(QObject* parent = nullptr);
    ~SoundIo() override;

    // Where the sound goes and comes from (set once by the engine).
    std::function<void(const float* samples, int count)> captured;
    std::function<void(float* samples, int count)> produce;  // for the output device
    std::function<void(int count)> clockTick;                // the clock says count are due

    // Each reports a device it cannot use through errorMessage and returns false.
    bool openInput(const QAudioDevice& device);
    bool openOutput(const QAudioDevice& device);
    bool hasOutput() const { return !sink_.isNull(); }
    void startClock();
    void setManualClock(bool manual);
    void advanceClock(int samples);
    // Drops what the output device holds (an abort: silence at once).
    void dropOutput();
    // How long the output device takes to play what it holds.
    double outputLatencySeconds() const;
    void close();

signals:
    void errorMessage(const QString& message);

private:
    QPointer<QAudioSource> source_;
    QPointer<QAudioSink> sink_;
    QPointer<QIODevice> inputTap_;
    QPointer<QIODevice> outputDevice_;  // the sink's own device, written from outputTimer_
    QTimer* outputTimer_ = nullptr;
    std::vector<float> outputSamples_;
    QByteArray outputBytes_;
    QTimer* clock_ = nullptr;
    QElapsedTimer clockTime_;
    long long clockSamples_ = 0;
    bool manualClock_ = false;
    bool clockRunning_ = false;

    bool deviceUsable(const QAudioDevice& device, const QString& whenWrongFormat);
    void fillOutput();
    void onClock();
    void runClock(long long samples);
};
