/*
 * Runs the modem's sound work through a SoundIo object that owns the devices and the clock.
 * SoundIo calls back through three hooks: captured sound, requests for output, and clock ticks.
 * Received sound goes to a list of AudioConsumer objects: both receive channels, the display, and
 * the recorder while input is being recorded. Status goes out as an EngineStatus value with each
 * tick. startRun always stops the previous run first, and a transmission keeps the PTT keyed until
 * the modulator is idle and SoundIo's output latency has passed.
 */
#include "radio/engine/ModemEngine.h"

#include <algorithm>
#include <utility>
#include <cmath>

#include "modem/Mode.h"
#include "modem/Modulator.h"


ModemEngine::ModemEngine(TransmitFlags* flags, morvik::modem::Modulator* modulator)
    : flags_(flags), modulator_(modulator), io_(new SoundIo(this)) {
    // The hooks are set before any run can start, so every device callback reaches the engine.
    io_->captured = [this](const float* samples, int count) { captureInput(samples, count); };
    io_->produce = [this](float* samples, int count) { produceOutput(samples, count); };
    io_->clockTick = [this](int count) { onClock(count); };
    connect(io_, &SoundIo::errorMessage, this, &ModemEngine::errorMessage);
    for (int c = 0; c < EngineStatus::kChannels; ++c) {
        channels_[c] = std::make_unique<ReceiveChannel>(kSampleRate);
        channels_[c]->onChar = [this, c](int code) { emit charReceived(code, c); };
        channels_[c]->onImd = [this, c](int db) { emit imdMeasured(db, c); };
        // The channels and then the display are registered once, in that order, and stay for the
        // engine's life.
        addConsumer(channels_[c].get());
    }
    addConsumer(&display_);
    modulator_->onCharSent = [this](int code) {
        // In test mode the receivers decode the transmission itself; elsewhere the sent text
        // is echoed on channel -1 so the operator sees it.
        if (run_ != Run::Test)
            emit charReceived(code, -1);
    };
}

ModemEngine::~ModemEngine() {
    shutdown();
}

void ModemEngine::report(const QString& message) {
    emit errorMessage(message);
}

void ModemEngine::addConsumer(AudioConsumer* consumer) {
    // Adding a consumer that is already listed does nothing, so no consumer gets a block twice.
    if (std::find(consumers_.begin(), consumers_.end(), consumer) == consumers_.end())
        consumers_.push_back(consumer);
}

void ModemEngine::removeConsumer(AudioConsumer* consumer) {
    // Removing a consumer that is not listed does nothing.
    consumers_.erase(std::remove(consumers_.begin(), consumers_.end(), consumer),
                     consumers_.end());
}

void ModemEngine::startRun(Run run, const QAudioDevice& input, const QAudioDevice& output) {
    stopRun(false);
    run_ = run;
    tickCounter_ = 0;
    // Every consumer listed at this point is reset before the new run's first block. The recorder
    // has already left the list in stopRun.
    for (AudioConsumer* consumer : consumers_) consumer->restart();
    QString error;
    if (run == Run::Playback) {
        if (!playback_.open(playbackPath_, kSampleRate, &error))
            report(error);
    }
    if ((run == Run::RecordInput || run == Run::RecordOutput)) {
        if (!recorder_.open(recordPath_, kSampleRate, recordAppend_, &error))
            report(error);
        else if (run == Run::RecordInput)
            addConsumer(&recorder_);
    }
    const bool wantsInput = run != Run::Playback;
    const bool wantsOutput = run != Run::Test;
    const bool haveOutput = wantsOutput && io_->openOutput(output);
    const bool haveInput = wantsInput && io_->openInput(input);
    // Without a capture device (or when only a file is played) the engine keeps its own time;
    // so does the test mode, whose capture (if any) is only mixed in.
    if ((!haveInput || run == Run::Test) && !(run == Run::Playback && haveOutput))
        io_->startClock();
    emit runChanged(int(run_));
}

void ModemEngine::setManualClock(bool manual) {
    io_->setManualClock(manual);
}

void ModemEngine::advanceClock(int samples) {
    io_->advanceClock(samples);
}

// The clock's sound: the file played, or the test mode's captured input (silence without one).
void ModemEngine::onClock(int count) {
    // A tick that arrives after the run has ended is ignored.
    if (run_ == Run::Off)
        return;
    scratch_.assign(size_t(count), 0.0f);
    if (run_ == Run::Playback) {
        playFile(scratch_.data(), count);
        return;
    }
    // Queued captured audio fills the front of the block, and the rest stays silent.
    const int captured = std::min(count, int(testInput_.size()));
    std::copy(testInput_.begin(), testInput_.begin() + captured, scratch_.begin());
    testInput_.erase(testInput_.begin(), testInput_.begin() + captured);
    consumeInput(scratch_.data(), count);
}

void ModemEngine::captureInput(const float* samples, int count) {
    if (run_ != Run::Test) {
        consumeInput(samples, count);
        return;
    }
    testInput_.insert(testInput_.end(), samples, samples + count);
    // The limit is 4000 samples. When it is exceeded the oldest samples are dropped, keeping the
    // newest half second.
    const size_t limit = kSampleRate / 2;  // a stalled clock never piles up more than this
    if (testInput_.size() > limit)
        testInput_.erase(testInput_.begin(), testInput_.end() - long(limit));
}

void ModemEngine::consumeInput(const float* samples, int count) {
    if (run_ == Run::Off || count <= 0)
        return;
    if (run_ == Run::Test) {
        // The transmitted signal is mixed into the receiver's input, never played.
        mixed_.resize(size_t(count));
        modulator_->generate(mixed_.data(), size_t(count));
        for (int i = 0; i < count; ++i) mixed_[size_t(i)] += samples[i];
        // Test mode has no output device, so the transmission ends as soon as the modulator goes
        // idle plus whatever latency SoundIo reports.
        checkTransmissionEnd();
        receive(mixed_.data(), count);
        return;
    }
    receive(samples, count);
}

void ModemEngine::playFile(float* samples, int count) {
    // Past the file's end the receivers hear silence.
    const int got = playback_.read(samples, count);
    std::fill(samples + got, samples + count, 0.0f);
    receive(samples, count);
}

void ModemEngine::produceOutput(float* samples, int count) {
    // In playback the output carries the file, and the receivers hear the same samples.
    if (run_ == Run::Playback) {
        playFile(samples, count);
        return;
    }
    modulator_->generate(samples, size_t(count));
    if (run_ == Run::RecordOutput)
        recorder_.write(samples, count);
    // The end of a transmission is checked once per output request.
    checkTransmissionEnd();
}

void ModemEngine::receive(const float* samples, int count) {
    // Consumers see each block in list order: the channels, then the display, then the recorder
    // when input is being recorded.
    for (AudioConsumer* consumer : consumers_) consumer->consume(samples, count);
    // Rows go to the display once per sound block, together: fewer wake-ups.
    QList<QVector<float>> rows = display_.takeRows();
    if (!rows.isEmpty())
        emit spectrumRows(rows);
    QVector<float> raw = display_.takeRaw();
    if (!raw.isEmpty())
        emit rawSamples(raw);
    tickCounter_ += count;
    // A status tick comes every kTickSamples samples. With 2048, a block of 5000 samples with
    // nothing carried gives two ticks and carries 904.
    while (tickCounter_ >= kTickSamples) {
        tickCounter_ -= kTickSamples;
        emit statusTick(status());
    }
}

// A fresh value is built for each tick. It carries the generation each channel last applied
// alongside that channel's frequency, so whoever receives it can tell which tune the frequency
// answers to.
EngineStatus ModemEngine::status() const {
    EngineStatus status;
    for (int c = 0; c < EngineStatus::kChannels; ++c) {
        const ReceiveChannel& channel = *channels_[c];
        status.signalLevel[c] = channel.enabled() ? channel.level() : 0;
        status.channelValue[c] = channel.enabled() ? channel.quality() : 0;
        status.rxFrequency[c] = int(std::lround(channel.frequency()));
        status.tuneGeneration[c] = appliedGeneration_[c];
    }
    status.pttKeyed = ptt_.keyed();
    status.run = runNumber_;
    return status;
}

// Refusals are checked in order and the first match wins. A refused start clears the transmitting
// flag only when the modulator is not already sending.
void ModemEngine::startTransmit(int mode) {
    const auto modemMode = morvik::modem::modeFromCode(mode);
    QString refusal;
    if (!modemMode)
        refusal = tr("Unknown transmit mode %1: nothing is sent").arg(mode);
    else if (run_ == Run::Off)
        refusal = tr("The sound card is not running: nothing is sent");
    else if (run_ == Run::Playback)
        refusal = tr("A wave file is playing: nothing is sent");
    else if (run_ != Run::Test && !io_->hasOutput())
        refusal = tr("No sound output device: nothing is sent");
    if (!refusal.isEmpty()) {
        report(refusal);
        if (!modulator_->isActive())
            flags_->transmitting.store(false);
        return;
    }
    endingSince_.invalidate();
    modulator_->start(*modemMode);
    // Test mode keys nothing. keyed_ is still set, so checkTransmissionEnd ends the transmission
    // and emits the closing notice.
    if (run_ != Run::Test) {
        QString error;
        const bool linesFollowed = ptt_.linesFollow();  // a refusal is reported once
        if (!ptt_.setKeyed(true, &error) && linesFollowed && !error.isEmpty())
            report(error);
        flags_->pttKeyed.store(ptt_.keyed());
    }
    keyed_ = true;
    emit transmitNotice(1);
}

void ModemEngine::stopTransmit() {
    if (modulator_->isActive())
        modulator_->requestStop();
}

void ModemEngine::abortTransmit() {
    modulator_->abort();
    // The PTT drops at once and the sound already queued for the output is thrown away.
    ptt_.setKeyed(false);
    flags_->pttKeyed.store(false);
    // Queued output is dropped only when this transmission had keyed.
    if (keyed_)
        io_->dropOutput();
    if (!modulator_->isActive())
        endTransmission();
}

// The first call after the modulator goes idle starts the wait. With 0.27 s of latency, the PTT
// drops 270 ms later.
void ModemEngine::checkTransmissionEnd() {
    if (!keyed_ || modulator_->isActive())
        return;
    if (!endingSince_.isValid())
        endingSince_.start();
    // What the output device still holds is played before the PTT drops.
    if (endingSince_.elapsed() >= qint64(io_->outputLatencySeconds() * 1000.0))
        endTransmission();
}

// transmitNotice(0) is emitted once per keyed transmission, and a PTT choice held back meanwhile
// is applied last.
void ModemEngine::endTransmission() {
    endingSince_.invalidate();
    ptt_.setKeyed(false);
    flags_->pttKeyed.store(false);
    if (keyed_)
        emit transmitNotice(0);
    keyed_ = false;
    if (!modulator_->isActive())
        flags_->transmitting.store(false);
    applyPendingPtt();
}

void ModemEngine::setupPtt(const QString& device, int line) {
    // Nothing closes, reopens or drops the line while a transmission is keyed: a new choice
    // waits for its end.
    if (keyed_) {
        // The choice is held back while keyed; a later choice replaces an earlier one.
        pendingPtt_ = PttChoice{device, line};
        return;
    }
    pendingPtt_.reset();
    QString error;
    if (!ptt_.open(device, line, &error) || !error.isEmpty())
        report(error);
    flags_->pttKeyed.store(ptt_.keyed());
}

void ModemEngine::applyPendingPtt() {
    // exchange empties pendingPtt_ first, and every caller has already cleared keyed_, so the
    // choice is applied once.
    if (const std::optional<PttChoice> choice = std::exchange(pendingPtt_, std::nullopt))
        setupPtt(choice->device, choice->line);
}

void ModemEngine::setRxFrequency(int channel, int hz, uint64_t generation) {
    channels_[channel]->setFrequency(hz);
    appliedGeneration_[channel] = generation;
}

void ModemEngine::setPlaybackFile(const QString& path) {
    playbackPath_ = path;
}
void ModemEngine::setRecordFile(const QString& path, bool append) {
    recordPath_ = path;
    recordAppend_ = append;
}

void ModemEngine::stopRun(bool endsTransmitting) {
    // Silence the transmitter and bring it back to rest before the devices go.
    if (modulator_->isActive()) {
        modulator_->abort();
        float rest[256];
        // Up to 100 blocks of 256 samples (3.2 s of sound) are generated into a discarded buffer
        // until the aborted modulator reports idle.
        for (int i = 0; i < 100 && modulator_->isActive(); ++i) modulator_->generate(rest, 256);
    }
    ptt_.setKeyed(false);
    flags_->pttKeyed.store(false);
    keyed_ = false;
    // A PTT choice held back during the transmission is applied before the devices close.
    applyPendingPtt();
    endingSince_.invalidate();
    if (endsTransmitting)
        flags_->transmitting.store(false);
    io_->close();
    playback_.close();
    // The recorder leaves the consumer list before it closes, so no block reaches a closed file.
    removeConsumer(&recorder_);
    recorder_.close();
    testInput_.clear();
    const bool wasRunning = run_ != Run::Off;
    run_ = Run::Off;
    if (wasRunning)
        emit runChanged(int(run_));
}

void ModemEngine::shutdown() {
    pendingPtt_.reset();  // nothing new opens on the way out
    stopRun();
    ptt_.close();
}
