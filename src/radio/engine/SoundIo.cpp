#include "radio/engine/SoundIo.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QTimer>

#include <algorithm>

namespace {
QAudioFormat engineFormat() {
    QAudioFormat format;
    format.setSampleRate(SoundIo::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The capture end: the audio source writes 16-bit samples here.
class InputTap : public QIODevice {
public:
    InputTap(QObject* parent, std::function<void(const float*, int)>& captured)
        : QIODevice(parent), captured_(captured) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // The server may hand over a few samples at a time; they are processed in blocks.
        const auto* in = reinterpret_cast<const qint16*>(data);
        for (qint64 i = 0; i < length / 2; ++i) samples_.push_back(in[i] / 32768.0f);
        if (samples_.size() >= kBlock) {
            if (captured_)
                captured_(samples_.data(), int(samples_.size()));
            samples_.clear();
        }
        return length;
    }

private:
    static constexpr size_t kBlock = SoundIo::kSampleRate / 100;  // 10 ms
    std::function<void(const float*, int)>& captured_;
    std::vector<float> samples_;
};

// Enough to ride out a busy machine; an abort drops what is queued, so it costs no latency there.
constexpr int kOutputBufferMs = 250;
constexpr int kClockBlock = 256;  // samples per clock step
}  // namespace

SoundIo::SoundIo(QObject* parent) : QObject(parent) {}

SoundIo::~SoundIo() {
    close();
}

// A missing device was already reported where it was chosen, with its number.
bool SoundIo::deviceUsable(const QAudioDevice& device, const QString& whenWrongFormat) {
    if (device.isNull())
        return false;
    if (!device.isFormatSupported(engineFormat())) {
        emit errorMessage(whenWrongFormat.arg(device.description()));
        return false;
    }
    return true;
}

bool SoundIo::openInput(const QAudioDevice& device) {
    if (!deviceUsable(device, tr("The sound input \"%1\" does not take 8000 Hz mono 16-bit")))
        return false;
    source_ = new QAudioSource(device, engineFormat(), this);
    // 100 ms fragments: smaller ones cost the sound server's client thread far more wake-ups
    // than the whole receive processing, and receiving needs no shorter delay.
    source_->setBufferSize(kSampleRate * 2 / 10);
    inputTap_ = new InputTap(this, captured);
    source_->start(inputTap_);
    if (source_->error() != QAudio::NoError || source_->state() == QAudio::StoppedState) {
        emit errorMessage(
            tr("Cannot open the sound input \"%1\" (busy or gone)").arg(device.description()));
        delete source_;
        delete inputTap_;
        return false;
    }
    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError) {
            emit errorMessage(tr("The sound input stopped with an error"));
            startClock();
        }
    });
    return true;
}

bool SoundIo::openOutput(const QAudioDevice& device) {
    if (!deviceUsable(device, tr("The sound output \"%1\" does not take 8000 Hz mono 16-bit")))
        return false;
    sink_ = new QAudioSink(device, engineFormat(), this);
    sink_->setBufferSize(kSampleRate * 2 * kOutputBufferMs / 1000);
    outputDevice_ = sink_->start();
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        emit errorMessage(
            tr("Cannot open the sound output \"%1\" (busy or gone)").arg(device.description()));
        delete sink_;
        outputDevice_ = nullptr;
        return false;
    }
    // The output is kept full from a short timer: what it holds rides out a busy machine.
    if (!outputTimer_) {
        outputTimer_ = new QTimer(this);
        outputTimer_->setTimerType(Qt::PreciseTimer);
        outputTimer_->setInterval(40);
        connect(outputTimer_, &QTimer::timeout, this, &SoundIo::fillOutput);
    }
    outputTimer_->start();
    fillOutput();
    return true;
}

void SoundIo::fillOutput() {
    if (!sink_ || !outputDevice_ || !produce)
        return;
    const int count = int(std::min<qint64>(sink_->bytesFree() / 2, kSampleRate / 2));
    if (count <= 0)
        return;
    outputSamples_.resize(size_t(count));
    produce(outputSamples_.data(), count);
    outputBytes_.resize(count * 2);
    auto* out = reinterpret_cast<qint16*>(outputBytes_.data());
    for (int i = 0; i < count; ++i)
        out[i] = qint16(std::clamp(outputSamples_[size_t(i)], -1.0f, 1.0f) * 32767.0f);
    outputDevice_->write(outputBytes_);
}

void SoundIo::dropOutput() {
    if (!sink_)
        return;
    sink_->reset();
    if (sink_->state() != QAudio::ActiveState && sink_->state() != QAudio::IdleState)
        outputDevice_ = sink_->start();
}

double SoundIo::outputLatencySeconds() const {
    if (!sink_)
        return 0.0;
    const int buffered = sink_->bufferSize() - int(sink_->bytesFree());
    return std::max(0, buffered) / (2.0 * kSampleRate) + 0.02;
}

void SoundIo::setManualClock(bool manual) {
    manualClock_ = manual;
    if (manual && clock_)
        clock_->stop();
    else if (!manual && clockRunning_)
        startClock();
}

void SoundIo::advanceClock(int samples) {
    if (manualClock_ && clockRunning_)
        runClock(samples);
}

void SoundIo::startClock() {
    clockRunning_ = true;
    clockTime_.start();
    clockSamples_ = 0;
    if (manualClock_)
        return;
    if (!clock_) {
        clock_ = new QTimer(this);
        clock_->setTimerType(Qt::PreciseTimer);
        clock_->setInterval(40);
        connect(clock_, &QTimer::timeout, this, &SoundIo::onClock);
    }
    clock_->start();
}

void SoundIo::onClock() {
    const long long due = clockTime_.nsecsElapsed() * kSampleRate / 1000000000LL;
    // After a stall, catch up at most half a second rather than racing through it.
    if (due - clockSamples_ > kSampleRate / 2)
        clockSamples_ = due - kSampleRate / 2;
    runClock(due - clockSamples_);
}

void SoundIo::runClock(long long samples) {
    const long long due = clockSamples_ + samples;
    while (clockRunning_ && clockSamples_ < due) {
        const int count = int(std::min<long long>(due - clockSamples_, kClockBlock));
        clockSamples_ += count;
        if (clockTick)
            clockTick(count);
    }
}

void SoundIo::close() {
    clockRunning_ = false;
    if (clock_)
        clock_->stop();
    if (outputTimer_)  // with no sink left it would only wake the thread
        outputTimer_->stop();
    if (source_) {
        source_->disconnect(this);
        source_->stop();
        delete source_;
    }
    if (sink_) {
        sink_->stop();
        delete sink_;
    }
    delete inputTap_;
    outputDevice_ = nullptr;
}
