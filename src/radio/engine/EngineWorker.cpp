/*
 * Runs the engine's sound at 8000 Hz mono 16-bit. startRun opens the capture and output devices
 * the run needs, and starts a 40 ms clock that makes up samples from elapsed time when no capture
 * device paces the run, or in test mode. Captured blocks come through InputTap to captureInput,
 * then consumeInput and receive, which feeds the enabled channels, the spectrum and the status
 * tick. A second 40 ms timer tops up the output through fillOutput and produceOutput. A
 * transmission keeps the PTT keyed until the modulator is idle and the output buffer has drained.
 */
#include "radio/engine/EngineWorker.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "modem/Mode.h"
#include "modem/Modulator.h"

namespace {
// Every device is checked against this format and opened with it; 16-bit samples mean 2 bytes per
// sample in each buffer size computed below.
QAudioFormat engineFormat() {
    QAudioFormat format;
    format.setSampleRate(EngineWorker::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// The capture end: the audio source writes 16-bit samples here.
class InputTap : public QIODevice {
public:
    // Opened write-only and unbuffered at once, so the audio source can push into it as soon as
    // start() is given it; parented to the worker, so it is destroyed with it.
    explicit InputTap(EngineWorker* worker) : QIODevice(worker), worker_(worker) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    // Only ever written to; a read reports failure.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        // The server may hand over a few samples at a time; they are processed in blocks.
        const auto* in = reinterpret_cast<const qint16*>(data);
        // Each pair of bytes becomes one float in [-1, 1): -32768 maps to -1.0, 16384 to 0.5.
        for (qint64 i = 0; i < length / 2; ++i) samples_.push_back(in[i] / 32768.0f);
        // A block goes out once at least 80 samples (10 ms at 8000 Hz) have gathered, and all of
        // them go together: a delivery of 800 samples passes as one block of 800, not ten of 80.
        if (samples_.size() >= kBlock) {
            worker_->captureInput(samples_.data(), int(samples_.size()));
            samples_.clear();
        }
        // The whole length is claimed as taken, so the source never offers part of it again.
        return length;
    }

private:
    static constexpr size_t kBlock = EngineWorker::kSampleRate / 100;  // 10 ms
    EngineWorker* worker_;
    std::vector<float> samples_;
};

// Enough to ride out a busy machine; an abort drops what is queued, so it costs no latency there.
constexpr int kOutputBufferMs = 250;
}  // namespace

// Each channel's decoded characters and IMD readings become signals tagged with that channel's
// index, so the window can tell the channels apart.
EngineWorker::EngineWorker(EngineShared* shared, morvik::modem::Modulator* modulator)
    : shared_(shared), modulator_(modulator) {
    for (int c = 0; c < EngineShared::kChannels; ++c) {
        channels_[c] = std::make_unique<ReceiveChannel>(kSampleRate);
        channels_[c]->onChar = [this, c](int code) { emit charReceived(code, c); };
        channels_[c]->onImd = [this, c](int db) { emit imdMeasured(db, c); };
    }
    // Rows are handed to the display once per sound block, together: fewer wake-ups.
    spectrum_.onRow = [this](const QVector<float>& row) { rowsToShow_.push_back(row); };
    modulator_->onCharSent = [this](int code) {
        // In test mode the receivers decode the transmission itself; elsewhere the sent text
        // is echoed on channel -1 so the operator sees it.
        if (run_ != Run::Test)
            emit charReceived(code, -1);
    };
}

// Devices, files and the PTT are closed while the members they use still exist.
EngineWorker::~EngineWorker() {
    shutdown();
}

void EngineWorker::report(const QString& message) {
    emit errorMessage(message);
}

// The previous run is always stopped first, with the transmitting flag left alone (see stopRun); a
// file or device that fails to open is reported and the run goes on without it.
void EngineWorker::startRun(Run run, const QAudioDevice& input, const QAudioDevice& output) {
    stopRun(false);
    run_ = run;
    tickCounter_ = 0;
    spectrum_.reset();
    QString error;
    if (run == Run::Playback) {
        if (!playback_.open(playbackPath_, kSampleRate, &error))
            report(error);
    }
    if ((run == Run::RecordInput || run == Run::RecordOutput)) {
        if (!recorder_.open(recordPath_, kSampleRate, recordAppend_, &error))
            report(error);
    }
    const bool wantsInput = run != Run::Playback;
    const bool wantsOutput = run != Run::Test;
    // Output is opened before input. Test mode opens no output device, and playback opens no input
    // device.
    const bool haveOutput = wantsOutput && openOutput(output);
    const bool haveInput = wantsInput && openInput(input);
    // Without a capture device (or when only a file is played) the engine keeps its own time;
    // so does the test mode, whose capture (if any) is only mixed in.
    if ((!haveInput || run == Run::Test) && !(run == Run::Playback && haveOutput))
        startClock();
    emit runChanged(int(run_));
}

// A missing device was already reported where it was chosen, with its number.
bool EngineWorker::deviceUsable(const QAudioDevice& device, const QString& whenWrongFormat) {
    // A null device is refused without a message.
    if (device.isNull())
        return false;
    if (!device.isFormatSupported(engineFormat())) {
        report(whenWrongFormat.arg(device.description()));
        return false;
    }
    return true;
}

bool EngineWorker::openInput(const QAudioDevice& device) {
    if (!deviceUsable(device, tr("The sound input \"%1\" does not take 8000 Hz mono 16-bit")))
        return false;
    // Parented to the worker, so it is also destroyed with it.
    source_ = new QAudioSource(device, engineFormat(), this);
    // 100 ms fragments: smaller ones cost the sound server's client thread far more wake-ups
    // than the whole receive processing, and receiving needs no shorter delay.
    source_->setBufferSize(kSampleRate * 2 / 10);
    inputTap_ = new InputTap(this);
    source_->start(inputTap_);
    // A start that fails at once shows either as an error or as a source already stopped. Both are
    // undone and false is returned, so startRun can fall back to its own clock.
    if (source_->error() != QAudio::NoError || source_->state() == QAudio::StoppedState) {
        report(tr("Cannot open the sound input \"%1\" (busy or gone)").arg(device.description()));
        delete source_;
        delete inputTap_;
        return false;
    }
    // If the running source later fails, the clock takes over the pacing, so the receivers keep
    // getting samples instead of stopping.
    connect(source_, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && source_ && source_->error() != QAudio::NoError) {
            report(tr("The sound input stopped with an error"));
            startClock();
        }
    });
    return true;
}

bool EngineWorker::openOutput(const QAudioDevice& device) {
    if (!deviceUsable(device, tr("The sound output \"%1\" does not take 8000 Hz mono 16-bit")))
        return false;
    sink_ = new QAudioSink(device, engineFormat(), this);
    // 250 ms of 16-bit mono is 8000 * 2 * 250 / 1000 = 4000 bytes.
    sink_->setBufferSize(kSampleRate * 2 * kOutputBufferMs / 1000);
    // Push mode: the sink returns its own device, which fillOutput writes to.
    outputDevice_ = sink_->start();
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        report(tr("Cannot open the sound output \"%1\" (busy or gone)").arg(device.description()));
        delete sink_;
        outputDevice_ = nullptr;
        return false;
    }
    // The output is kept full from a short timer: what it holds rides out a busy machine.
    if (!outputTimer_) {
        // The timer is created once and reused across runs; later runs only restart it.
        outputTimer_ = new QTimer(this);
        outputTimer_->setTimerType(Qt::PreciseTimer);
        outputTimer_->setInterval(40);
        connect(outputTimer_, &QTimer::timeout, this, &EngineWorker::fillOutput);
    }
    outputTimer_->start();
    // The buffer is filled at once, so the sound starts without waiting for the first timeout.
    fillOutput();
    return true;
}

void EngineWorker::fillOutput() {
    if (!sink_ || !outputDevice_)
        return;
    // Only what the sink has room for is produced, capped at half a second. With 4000 bytes free,
    // 2000 samples are made. The 4000-sample cap matters only if the sink's buffer is larger than
    // the size asked for.
    const int count = int(std::min<qint64>(sink_->bytesFree() / 2, kSampleRate / 2));
    if (count <= 0)
        return;
    outputSamples_.resize(size_t(count));
    produceOutput(outputSamples_.data(), count);
    outputBytes_.resize(count * 2);
    auto* out = reinterpret_cast<qint16*>(outputBytes_.data());
    for (int i = 0; i < count; ++i)
        out[i] = qint16(std::clamp(outputSamples_[size_t(i)], -1.0f, 1.0f) * 32767.0f);
    outputDevice_->write(outputBytes_);
}

// The sample count restarts from zero on every start, so time before the clock started is never
// made up.
void EngineWorker::startClock() {
    if (!clock_) {
        clock_ = new QTimer(this);
        clock_->setTimerType(Qt::PreciseTimer);
        clock_->setInterval(40);
        connect(clock_, &QTimer::timeout, this, &EngineWorker::onClock);
    }
    clockTime_.start();
    clockSamples_ = 0;
    clock_->start();
}

void EngineWorker::onClock() {
    // These are the samples owed since the clock started: after 1.5 s, 1.5e9 * 8000 / 1e9 = 12000.
    const long long due = clockTime_.nsecsElapsed() * kSampleRate / 1000000000LL;
    // After a stall, catch up at most half a second rather than racing through it.
    if (due - clockSamples_ > kSampleRate / 2)
        clockSamples_ = due - kSampleRate / 2;
    // The debt is worked off in pieces of at most 256 samples, and the loop stops as soon as the
    // run is off.
    while (clockSamples_ < due && run_ != Run::Off) {
        const int count = int(std::min<long long>(due - clockSamples_, 256));
        scratch_.assign(size_t(count), 0.0f);
        if (run_ == Run::Playback) {
            playFile(scratch_.data(), count);
        } else {
            // Any queued captured audio fills the front of the block and the rest stays silent.
            // The block then goes in as input, where test mode mixes in the transmitter.
            const int captured = std::min(count, int(testInput_.size()));
            std::copy(testInput_.begin(), testInput_.begin() + captured, scratch_.begin());
            testInput_.erase(testInput_.begin(), testInput_.begin() + captured);
            consumeInput(scratch_.data(), count);
        }
        clockSamples_ += count;
    }
}

void EngineWorker::captureInput(const float* samples, int count) {
    if (run_ != Run::Test) {
        consumeInput(samples, count);
        return;
    }
    testInput_.insert(testInput_.end(), samples, samples + count);
    // The limit is 4000 samples. When it is exceeded the oldest samples are dropped, so only the
    // newest half second is kept.
    const size_t limit = kSampleRate / 2;  // a stalled clock never piles up more than this
    if (testInput_.size() > limit)
        testInput_.erase(testInput_.begin(), testInput_.end() - long(limit));
}

void EngineWorker::consumeInput(const float* samples, int count) {
    if (run_ == Run::Off || count <= 0)
        return;
    // Input recording takes the raw capture, before anything is mixed in.
    if (run_ == Run::RecordInput)
        recorder_.write(samples, count);
    if (run_ == Run::Test) {
        // The transmitted signal is mixed into the receiver's input, never played.
        std::vector<float> mixed(static_cast<size_t>(count));
        modulator_->generate(mixed.data(), size_t(count));
        for (int i = 0; i < count; ++i) mixed[size_t(i)] += samples[i];
        // This check runs after the transmitter's samples are generated. Test mode has no sink, so
        // the output latency is 0 and the transmission ends as soon as the modulator is idle.
        checkTransmissionEnd();
        receive(mixed.data(), count);
        return;
    }
    receive(samples, count);
}

void EngineWorker::playFile(float* samples, int count) {
    // Past the file's end the receivers hear silence.
    const int got = playback_.read(samples, count);
    std::fill(samples + got, samples + count, 0.0f);
    receive(samples, count);
}

// Called from fillOutput with the room the device has free. In playback the output carries the
// file, and the receivers hear the same samples.
void EngineWorker::produceOutput(float* samples, int count) {
    if (run_ == Run::Playback) {
        playFile(samples, count);
        return;
    }
    modulator_->generate(samples, size_t(count));
    // Output recording stores exactly what the transmitter made for the device.
    if (run_ == Run::RecordOutput)
        recorder_.write(samples, count);
    // The end of a transmission is checked once per fill.
    checkTransmissionEnd();
}

void EngineWorker::receive(const float* samples, int count) {
    for (auto& channel : channels_)
        if (channel->enabled())
            channel->process(samples, count);
    spectrum_.process(samples, count);
    // Rows gathered by onRow during this block go out as one signal, and the list starts empty for
    // the next block.
    if (!rowsToShow_.isEmpty()) {
        emit spectrumRows(rowsToShow_);
        rowsToShow_.clear();
    }
    // Raw samples are gathered only while the shared display style is 3. They are sent once at
    // least two analyser hops have piled up.
    if (shared_->displayStyle.load() == 3) {
        rawBlock_.append(QVector<float>(samples, samples + count));
        if (rawBlock_.size() >= SpectrumAnalyser::kHop * 2) {
            emit rawSamples(rawBlock_);
            rawBlock_.clear();
        }
    }
    tickCounter_ += count;
    // A status tick comes every 2048 samples (0.256 s). A block of 5000 samples with nothing
    // carried gives two ticks and carries 904.
    while (tickCounter_ >= kTickSamples) {
        tickCounter_ -= kTickSamples;
        publishStatus();
        emit statusTick();
    }
}

// Written under the shared mutex; a disabled channel reads 0. The received frequency is published
// only when the channel has applied the latest tune generation in the shared state, so a frequency
// just set there is not overwritten by the channel's older one.
void EngineWorker::publishStatus() {
    QMutexLocker lock(&shared_->mutex);
    for (int c = 0; c < EngineShared::kChannels; ++c) {
        const ReceiveChannel& channel = *channels_[c];
        shared_->signalLevel[c] = channel.enabled() ? channel.level() : 0;
        shared_->channelValue[c] = channel.enabled() ? channel.quality() : 0;
        if (appliedGeneration_[c] == shared_->tuneGeneration[c])
            shared_->rxFrequency[c] = int(std::lround(channel.frequency()));
    }
}

// The time the sink's buffered sound needs to be heard, plus a fixed 20 ms. With 4000 bytes
// buffered and none free: 4000 / 16000 + 0.02 = 0.27 s.
double EngineWorker::outputLatencySeconds() const {
    if (!sink_)
        return 0.0;
    const int buffered = sink_->bufferSize() - int(sink_->bytesFree());
    return std::max(0, buffered) / (2.0 * kSampleRate) + 0.02;
}

// Refusals are checked in order and the first match wins. A refused start clears the transmitting
// flag only when the modulator is not already sending, so a running transmission keeps its flag.
void EngineWorker::startTransmit(int mode) {
    const auto modemMode = morvik::modem::modeFromCode(mode);
    QString refusal;
    if (!modemMode)
        refusal = tr("Unknown transmit mode %1: nothing is sent").arg(mode);
    else if (run_ == Run::Off)
        refusal = tr("The sound card is not running: nothing is sent");
    else if (run_ == Run::Playback)
        refusal = tr("A wave file is playing: nothing is sent");
    else if (run_ != Run::Test && !sink_)
        refusal = tr("No sound output device: nothing is sent");
    if (!refusal.isEmpty()) {
        report(refusal);
        if (!modulator_->isActive())
            shared_->transmitting.store(false);
        return;
    }
    // Any drain wait left from an earlier end is cancelled before the new start.
    endingSince_.invalidate();
    modulator_->start(*modemMode);
    // Test mode keys nothing, because its signal never leaves the machine.
    if (run_ != Run::Test) {
        QString error;
        const bool linesFollowed = ptt_.linesFollow();  // a refusal is reported once
        if (!ptt_.setKeyed(true, &error) && linesFollowed && !error.isEmpty())
            report(error);
        // This publishes the PTT's actual state, which stays false if keying failed.
        shared_->pttKeyed.store(ptt_.keyed());
    }
    // Set in test mode too, so checkTransmissionEnd still ends the transmission and emits the
    // closing notice.
    keyed_ = true;
    emit transmitNotice(1);
}

// Only asks the modulator to finish. The PTT drops later, in checkTransmissionEnd, once the
// modulator is idle and the output has drained.
void EngineWorker::stopTransmit() {
    if (modulator_->isActive())
        modulator_->requestStop();
}

void EngineWorker::abortTransmit() {
    modulator_->abort();
    // The PTT drops at once and the sound already queued for the output is thrown away.
    ptt_.setKeyed(false);
    shared_->pttKeyed.store(false);
    // After a reset the sink may have left the running state. It is then restarted in push mode,
    // and the returned device replaces the one fillOutput writes to.
    if (sink_ && keyed_) {
        sink_->reset();
        if (sink_->state() != QAudio::ActiveState && sink_->state() != QAudio::IdleState)
            outputDevice_ = sink_->start();
    }
    // If the modulator is already idle, the transmission ends now; otherwise checkTransmissionEnd
    // ends it on a later block.
    if (!modulator_->isActive())
        endTransmission();
}

void EngineWorker::checkTransmissionEnd() {
    // The first call after the modulator goes idle starts the wait, and later calls measure
    // against it.
    if (!keyed_ || modulator_->isActive())
        return;
    if (!endingSince_.isValid())
        endingSince_.start();
    // What the output device still holds is played before the PTT drops.
    if (endingSince_.elapsed() >= qint64(outputLatencySeconds() * 1000.0))
        endTransmission();
}

// transmitNotice(0) goes out only if this transmission had keyed, so repeated calls emit it once.
// A PTT choice held back during the transmission is applied last.
void EngineWorker::endTransmission() {
    endingSince_.invalidate();
    ptt_.setKeyed(false);
    shared_->pttKeyed.store(false);
    if (keyed_)
        emit transmitNotice(0);
    keyed_ = false;
    if (!modulator_->isActive())
        shared_->transmitting.store(false);
    applyPendingPtt();
}

void EngineWorker::setupPtt(const QString& device, int line) {
    // Nothing closes, reopens or drops the line while a transmission is keyed: a new choice
    // waits for its end.
    if (keyed_) {
        pendingPtt_ = PttChoice{device, line};
        return;
    }
    pendingPtt_.reset();
    QString error;
    // A non-empty error text is reported even when open returns true.
    if (!ptt_.open(device, line, &error) || !error.isEmpty())
        report(error);
    shared_->pttKeyed.store(ptt_.keyed());
}

void EngineWorker::applyPendingPtt() {
    // exchange empties pendingPtt_ before setupPtt runs, so the choice is applied once. Every
    // caller clears keyed_ first, so the choice is not held back again.
    if (const std::optional<PttChoice> choice = std::exchange(pendingPtt_, std::nullopt))
        setupPtt(choice->device, choice->line);
}

void EngineWorker::setTxFrequency(int hz) {
    modulator_->setFrequency(hz);
}

void EngineWorker::setRxFrequency(int channel, int hz, uint64_t generation) {
    channels_[channel]->setFrequency(hz);
    // The generation is stored with the frequency; publishStatus compares it with the shared one.
    appliedGeneration_[channel] = generation;
}

void EngineWorker::setMode(int channel, int mode) {
    channels_[channel]->setMode(mode);
}
void EngineWorker::enableChannel(int channel, bool on) {
    channels_[channel]->setEnabled(on);
}
void EngineWorker::setParameterA(int channel, int value) {
    channels_[channel]->setParameterA(value);
}
void EngineWorker::setParameterB(int channel, int value) {
    channels_[channel]->setParameterB(value);
}
void EngineWorker::setParameterC(int channel, int value) {
    channels_[channel]->setParameterC(value);
}
void EngineWorker::setSquelch(int channel, int level) {
    channels_[channel]->setSquelch(level);
}
void EngineWorker::setPlaybackFile(const QString& path) {
    playbackPath_ = path;
}
void EngineWorker::setRecordFile(const QString& path, bool append) {
    recordPath_ = path;
    recordAppend_ = append;
}

void EngineWorker::closeDevices() {
    // The timers are stopped, not deleted, so the next run reuses them.
    if (clock_)
        clock_->stop();
    if (outputTimer_)  // with no sink left it would only wake the thread
        outputTimer_->stop();
    if (source_) {
        // Disconnected first, so stopping the source cannot reach the stateChanged handler that
        // would start the clock.
        source_->disconnect(this);
        source_->stop();
        delete source_;
    }
    if (sink_) {
        sink_->stop();
        delete sink_;
    }
    // The QPointer members become null when their objects are deleted, so the next run finds no
    // devices.
    delete inputTap_;
    outputDevice_ = nullptr;
}

void EngineWorker::stopRun(bool endsTransmitting) {
    // Silence the transmitter and bring it back to rest before the devices go.
    if (modulator_->isActive()) {
        modulator_->abort();
        float rest[256];
        // An aborted modulator may need more samples before it is idle. Up to 100 blocks of 256
        // samples (25600 samples, 3.2 s of sound) are generated into a discarded buffer until it
        // reports idle.
        for (int i = 0; i < 100 && modulator_->isActive(); ++i) modulator_->generate(rest, 256);
    }
    ptt_.setKeyed(false);
    shared_->pttKeyed.store(false);
    keyed_ = false;
    // A PTT choice held back during the transmission is applied here, before the devices close.
    applyPendingPtt();
    endingSince_.invalidate();
    if (endsTransmitting)
        shared_->transmitting.store(false);
    closeDevices();
    playback_.close();
    recorder_.close();
    rawBlock_.clear();
    testInput_.clear();
    const bool wasRunning = run_ != Run::Off;
    run_ = Run::Off;
    {
        // The meters are zeroed under the mutex, so the window reads no stale levels after the
        // run.
        QMutexLocker lock(&shared_->mutex);
        for (int c = 0; c < EngineShared::kChannels; ++c) {
            shared_->signalLevel[c] = 0;
            shared_->channelValue[c] = 0;
        }
    }
    // Stopping an engine that was already off emits nothing.
    if (wasRunning)
        emit runChanged(int(run_));
}

void EngineWorker::shutdown() {
    pendingPtt_.reset();  // nothing new opens on the way out
    stopRun();
    ptt_.close();
    // The clock is deleted here and its pointer cleared.
    delete clock_;
    clock_ = nullptr;
}
