#include "radio/engine/ReceiveChannel.h"

#include <algorithm>

#include "modem/Demodulator.h"

using morvik::modem::Demodulator;
using morvik::modem::Mode;

ReceiveChannel::ReceiveChannel(double sampleRate)
    : sampleRate_(sampleRate), demodulator_(std::make_unique<Demodulator>(sampleRate)) {
    demodulator_->setFrequency(1500);
    demodulator_->setSquelch(25);  // the meters' start value
    demodulator_->onChar = [this](int code) {
        if (onChar)
            onChar(code);
    };
    demodulator_->onImd = [this](int db) {
        if (onImd)
            onImd(db);
    };
}

ReceiveChannel::~ReceiveChannel() = default;

void ReceiveChannel::setFrequency(double hz) {
    demodulator_->setFrequency(hz);
}
double ReceiveChannel::frequency() const {
    return demodulator_->frequency();
}

void ReceiveChannel::setMode(int modeCode) {
    mode_ = modeCode;
    const auto mode = morvik::modem::modeFromCode(modeCode);
    const Mode receive = !mode || morvik::modem::isTune(*mode) ? Mode::Bpsk31 : *mode;
    if (receive != demodulator_->mode())
        demodulator_->setMode(receive);
}

void ReceiveChannel::setSquelch(int level) {
    demodulator_->setSquelch(level);
}
void ReceiveChannel::setParameterA(int value) {
    demodulator_->setParameterA(value);
}
void ReceiveChannel::setParameterB(int value) {
    demodulator_->setParameterB(value);
}
void ReceiveChannel::setParameterC(int value) {
    demodulator_->setParameterC(value);
}

void ReceiveChannel::consume(const float* samples, int count) {
    if (!enabled_)
        return;
    const bool silent = std::all_of(samples, samples + count, [](float x) { return x == 0.0f; });
    silentSamples_ = silent ? silentSamples_ + count : 0;
    demodulator_->process(samples, size_t(count));
}

int ReceiveChannel::level() const {
    return silentSamples_ >= long(sampleRate_ / 2) ? 0 : demodulator_->signalLevel();
}
int ReceiveChannel::quality() const {
    return demodulator_->channelValue();
}
