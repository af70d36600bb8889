#include "radio/engine/WinPSKX.h"

#include <algorithm>
#include <cmath>

#include "modem/Modulator.h"
#include "radio/engine/ComPorts.h"
#include "radio/engine/EngineThread.h"
#include "radio/engine/SoundDevices.h"
#include "radio/engine/WaveFile.h"
#include "radio/model/OnAirText.h"

namespace {
bool validChannel(int channel) {
    return channel >= 0 && channel < WinPSKX::kChannels;
}
using Run = ModemEngine::Run;
}  // namespace

WinPSKX::WinPSKX(QObject* parent)
    : QObject(parent),
      modulator_(std::make_unique<morvik::modem::Modulator>(ModemEngine::kSampleRate)) {
    modulator_->setFrequency(txFrequency_);
    modulator_->setLevel(0.8);
    display_.labels[1].font.setPixelSize(12);
    display_.labels[2].font.setPixelSize(12);

    thread_ = std::make_unique<EngineThread>(&flags_, modulator_.get());
    ModemEngine* engine = thread_->engine();
    connect(engine, &ModemEngine::statusTick, this, &WinPSKX::onStatus);
    connect(engine, &ModemEngine::charReceived, this, &WinPSKX::charReceived);
    connect(engine, &ModemEngine::imdMeasured, this, &WinPSKX::imdMeasured);
    connect(engine, &ModemEngine::transmitNotice, this, &WinPSKX::transmitNotice);
    connect(engine, &ModemEngine::errorMessage, this, &WinPSKX::errorMessage);
    connect(engine, &ModemEngine::spectrumRows, this, &WinPSKX::spectrumRows);
    connect(engine, &ModemEngine::rawSamples, this, &WinPSKX::rawSamples);
}

WinPSKX::~WinPSKX() = default;

void WinPSKX::onStatus(const EngineStatus& status) {
    if (status.run != runNumber_)
        return;  // queued before the run it belongs to was stopped or replaced
    const EngineStatus previous = status_;
    status_ = status;
    // A frequency the window set after the engine's snapshot was taken stays as set.
    for (int c = 0; c < kChannels; ++c) {
        if (status.tuneGeneration[c] != tuneGeneration_[c]) {
            status_.rxFrequency[c] = previous.rxFrequency[c];
            status_.tuneGeneration[c] = tuneGeneration_[c];
        }
    }
    emit statusTick(status_);
}

// Transmitter

int WinPSKX::TxFrequency() const {
    return txFrequency_;
}

void WinPSKX::setTxFrequency(int hz) {
    txFrequency_ = hz;
    // A transmission keeps the carrier it was keyed on, so a split added at the start holds
    // to the end even though the window keeps writing the receive frequency back; a new
    // value takes effect at the next key-down.
    if (!IsTransmitting())
        modulator_->setFrequency(hz);
}

int WinPSKX::IsTransmitting() const {
    return flags_.transmitting.load() || modulator_->isActive() ? 1 : 0;
}

void WinPSKX::StartTransmit(int mode) {
    modulator_->setFrequency(txFrequency_);
    flags_.transmitting.store(true);  // reads as transmitting from this moment on
    thread_->post([mode](ModemEngine& e) { e.startTransmit(mode); });
}

void WinPSKX::StopTransmit() {
    thread_->post([](ModemEngine& e) { e.stopTransmit(); });
}

void WinPSKX::AbortTransmit() {
    modulator_->abort();  // starts the fade at the next sound block
    thread_->post([](ModemEngine& e) { e.abortTransmit(); });
}

void WinPSKX::ClearTransmitBuffer() {
    modulator_->clearBuffer();
}

void WinPSKX::SendChar(int code, bool) {
    if (code == kCwIdRequest) {
        modulator_->queueCwid();
        return;
    }
    const int latin1 = OnAirText::latin1Code(code);
    if (latin1 >= 0)
        modulator_->queueChar(latin1);
}

bool WinPSKX::SetupPtt(int port, int line) {
    pttPort_ = port;
    pttLine_ = line;
    return SetupPttDevice(serialDeviceForComPort(port), line);
}

bool WinPSKX::SetupPttDevice(const QString& device, int line) {
    pttLine_ = line;
    pttDevice_ = device;
    bool opened = false;
    thread_->call([&](ModemEngine& e) {
        e.setupPtt(device, line);
        opened = e.ptt().isOpen() || line == 0;
    });
    return opened;
}

void WinPSKX::SetCwIdCall(const QString& call) {
    cwIdCall_ = call.toUpper();
    modulator_->setCwidCall(cwIdCall_.toStdString());
}

bool WinPSKX::pttKeyed() const {
    return flags_.pttKeyed.load();
}

// Sound card

void WinPSKX::startRun(int run, int inputIndex, int outputIndex) {
    const auto kind = Run(run);
    SoundDevices::Choice input, output;
    if (kind != Run::Playback)
        input = SoundDevices::input(inputIndex, kind == Run::Test);
    if (kind != Run::Test)
        output = SoundDevices::output(outputIndex);
    for (const QString& error : {input.error, output.error})
        if (!error.isEmpty())
            emit errorMessage(error);
    // A new run ends any transmission; the flag is cleared here, in order with the calls of
    // this thread, so a StartTransmit right behind it reads as transmitting at once.
    flags_.transmitting.store(false);
    thread_->post(
        [kind, in = input.device, out = output.device, number = ++runNumber_](ModemEngine& e) {
            e.setRunNumber(number);
            e.startRun(kind, in, out);
        });
}

void WinPSKX::StartSoundcard(int rxDevice, int) {
    soundcardMode_ = 2;
    startRun(int(Run::Live), rxDevice, transmitDevice_);
}

void WinPSKX::StartSoundcardTest(int device, int, int mode) {
    switch (mode) {
        case 8:
            startRun(int(Run::Test), device, -1);
            break;
        case 1:  // the device given is the one the file is played on
            startRun(int(Run::Playback), -1, device);
            break;
        case 2:
            startRun(int(Run::RecordInput), device, transmitDevice_);
            break;
        case 4:
            startRun(int(Run::RecordOutput), device, transmitDevice_);
            break;
        default:
            emit errorMessage(tr("Unknown sound card test mode %1").arg(mode));
            return;
    }
    soundcardMode_ = mode;
}

void WinPSKX::StopSoundcard() {
    soundcardMode_ = 0;
    thread_->call([number = ++runNumber_](ModemEngine& e) {
        e.stopRun();
        e.setRunNumber(number);
    });
    for (int c = 0; c < kChannels; ++c) {
        status_.signalLevel[c] = 0;
        status_.channelValue[c] = 0;
    }
    status_.pttKeyed = false;
    emit soundcardStopped();
}

void WinPSKX::setTransmitDevice(int index) {
    transmitDevice_ = index;
}

void WinPSKX::SetPlaybackFile(const QString& path, int) {
    playbackFile_ = path;
    thread_->post([path](ModemEngine& e) { e.setPlaybackFile(path); });
}

void WinPSKX::SetRecordFile(const QString& path, int, bool append) {
    thread_->post([path, append](ModemEngine& e) { e.setRecordFile(path, append); });
}

int WinPSKX::PlaybackLength() const {
    if (playbackFile_.isEmpty())
        return 0;
    const double seconds = WaveReader::fileLengthSeconds(playbackFile_);
    return seconds < 0 ? 0 : int(std::lround(seconds));
}

void WinPSKX::addAudioConsumer(AudioConsumer* consumer) {
    thread_->call([consumer](ModemEngine& e) { e.addConsumer(consumer); });
}

void WinPSKX::removeAudioConsumer(AudioConsumer* consumer) {
    thread_->call([consumer](ModemEngine& e) { e.removeConsumer(consumer); });
}

void WinPSKX::useManualClock(bool manual) {
    thread_->call([manual](ModemEngine& e) { e.setManualClock(manual); });
}

void WinPSKX::advanceClock(int milliseconds) {
    const int samples = milliseconds * ModemEngine::kSampleRate / 1000;
    thread_->call([samples](ModemEngine& e) { e.advanceClock(samples); });
}

// Display settings

int WinPSKX::DisplayStyle() const {
    return display_.style;
}

void WinPSKX::setDisplayStyle(int style) {
    if (style < 0 || style > 3)
        return;
    display_.style = style;
    thread_->post([raw = style == 3](ModemEngine& e) { e.setRawWanted(raw); });
    emit displayChanged();
}

int WinPSKX::DisplayOptions() const {
    return display_.options;
}

void WinPSKX::setDisplayOptions(int options) {
    display_.options = options;
    emit displayChanged();
}

void WinPSKX::SetDisplayRange(int low, int high) {
    display_.low = low;
    display_.high = std::max(high, low + 1);
    emit displayChanged();
}

bool WinPSKX::LoadPalette(const QString& path) {
    QString error;
    if (!display_.palette.load(path, &error)) {
        emit errorMessage(error);
        return false;
    }
    display_.paletteFile = path;
    emit displayChanged();
    return true;
}

void WinPSKX::SetMarker(int marker, int style, int width, const QColor& colour) {
    if (marker < 0 || marker > 1)
        return;
    auto& m = display_.markers[marker];
    m.style = style;
    m.width = std::clamp(width, 1, 10);
    m.colour = colour;
    emit displayChanged();
}

void WinPSKX::AssignMarker(int marker, int channel) {
    if (marker < 0 || marker > 1)
        return;
    display_.markers[marker].channel = validChannel(channel) ? channel : -1;
    emit displayChanged();
}

void WinPSKX::SetLabel(int label, const QString& text, int size, bool bold, bool italic,
                       const QColor& colour) {
    if (label < 1 || label > 2)
        return;
    auto& l = display_.labels[label];
    l.text = text;
    // A negative size is a height in pixels, a positive one in points.
    if (size < 0)
        l.font.setPixelSize(-size);
    else if (size > 0)
        l.font.setPointSize(size);
    l.font.setBold(bold);
    l.font.setItalic(italic);
    l.colour = colour;
    emit displayChanged();
}

void WinPSKX::setVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    emit visibleChanged(visible);
}

void WinPSKX::retuneFromDisplay(int channel, int hz) {
    if (!validChannel(channel))
        return;
    setRxFrequency(channel, hz);
    if (channel == 0)
        emit channel0Retuned(hz);
    else
        emit channel1Retuned(hz);
}

// Receive channels

int WinPSKX::RxFrequency(int channel) const {
    return validChannel(channel) ? status_.rxFrequency[channel] : 0;
}

void WinPSKX::setRxFrequency(int channel, int hz) {
    if (!validChannel(channel))
        return;
    status_.rxFrequency[channel] = hz;
    const uint64_t generation = ++tuneGeneration_[channel];
    status_.tuneGeneration[channel] = generation;
    thread_->post([channel, hz, generation](ModemEngine& e) {
        e.setRxFrequency(channel, hz, generation);
    });
    emit displayChanged();
}

void WinPSKX::SetMode(int channel, int mode) {
    if (!validChannel(channel))
        return;
    channels_[channel].mode = mode;
    thread_->post([channel, mode](ModemEngine& e) { e.channel(channel).setMode(mode); });
}

void WinPSKX::EnableChannel(int channel, bool enabled) {
    if (!validChannel(channel))
        return;
    channels_[channel].enabled = enabled;
    thread_->post([channel, enabled](ModemEngine& e) { e.channel(channel).setEnabled(enabled); });
}

void WinPSKX::SetChannelParameterA(int channel, int value) {
    if (!validChannel(channel))
        return;
    channels_[channel].parameterA = value;
    thread_->post([channel, value](ModemEngine& e) { e.channel(channel).setParameterA(value); });
}

void WinPSKX::SetChannelParameterB(int channel, int value) {
    if (!validChannel(channel))
        return;
    channels_[channel].parameterB = value;
    thread_->post([channel, value](ModemEngine& e) { e.channel(channel).setParameterB(value); });
}

void WinPSKX::SetChannelParameterC(int channel, int value) {
    if (!validChannel(channel))
        return;
    channels_[channel].parameterC = value;
    thread_->post([channel, value](ModemEngine& e) { e.channel(channel).setParameterC(value); });
}

void WinPSKX::SetSquelch(int channel, int level) {
    if (!validChannel(channel))
        return;
    channels_[channel].squelch = level;
    thread_->post([channel, level](ModemEngine& e) { e.channel(channel).setSquelch(level); });
}

int WinPSKX::SignalLevel(int channel) const {
    return validChannel(channel) ? status_.signalLevel[channel] : 0;
}

void WinPSKX::ReadChannelValue(int channel, int& value) const {
    value = validChannel(channel) ? status_.channelValue[channel] : 0;
}

int WinPSKX::mode(int channel) const {
    return validChannel(channel) ? channels_[channel].mode : 0;
}
bool WinPSKX::channelEnabled(int channel) const {
    return validChannel(channel) && channels_[channel].enabled;
}
int WinPSKX::channelParameterA(int channel) const {
    return validChannel(channel) ? channels_[channel].parameterA : 0;
}
int WinPSKX::channelParameterB(int channel) const {
    return validChannel(channel) ? channels_[channel].parameterB : 0;
}
int WinPSKX::channelParameterC(int channel) const {
    return validChannel(channel) ? channels_[channel].parameterC : 0;
}
int WinPSKX::squelch(int channel) const {
    return validChannel(channel) ? channels_[channel].squelch : 0;
}
int WinPSKX::pttPort() const {
    return pttPort_;
}
int WinPSKX::pttLine() const {
    return pttLine_;
}
int WinPSKX::displayLow() const {
    return display_.low;
}
int WinPSKX::displayHigh() const {
    return display_.high;
}
QString WinPSKX::paletteFile() const {
    return display_.paletteFile;
}
bool WinPSKX::soundcardRunning() const {
    return soundcardMode_ != 0;
}
int WinPSKX::soundcardMode() const {
    return soundcardMode_;
}
