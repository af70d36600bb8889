#pragma once

#include <atomic>
#include <complex>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "modem/ConvolutionalCode.h"
#include "modem/Mode.h"

namespace morvik::modem {

// PSK31 transmitter. start() keys down with a preamble of idle reversals; queued characters go
// out in order as varicode (BPSK31, PSK63) or through the rate-1/2 code (QPSK31); requestStop()
// sends what is left, a steady-carrier tail and, if queueCwid() was called, the CW
// identification; abort() fades out within a few milliseconds. Between phase reversals the
// amplitude follows a cosine, so the signal stays narrow.
//
// Every byte value 0-255 is sent as text; the CW identification request travels in the same
// queue but outside the byte range, so no character stands for it.
//
// The queue grows as text arrives (it starts with room for kInitialCapacity characters and
// never drops one); a writer that feeds a long text should wait while pendingCount() is high.
//
// Threads: the setters, queue and control calls may come from one thread while generate() runs
// on the audio thread; generate() never allocates.
class Modulator {
public:
    static constexpr size_t kInitialCapacity = 16384;

    explicit Modulator(double sampleRate);

    double sampleRate() const { return sampleRate_; }
    void setFrequency(double hz) { frequency_.store(hz); }
    double frequency() const { return frequency_.load(); }
    void setLevel(double amplitude);  // peak amplitude 0..1
    void setCwidCall(std::string call);
    void setCwidWpm(int wpm);

    void start(Mode mode);
    // Queues one byte (code & 0xff) to be sent.
    void queueChar(int code);
    void queueText(std::string_view text);
    // Queues the request for the CW identification after this transmission's text: in order
    // with the characters, dropped with them by clearBuffer().
    void queueCwid();
    void clearBuffer();
    size_t pendingCount() const;
    void requestStop();
    void abort();
    bool isActive() const { return active_.load(); }
    Mode mode() const { return mode_; }

    // Fills n mono samples (zeros when idle) and returns n.
    size_t generate(float* out, size_t n);

    // Called from generate() when a character starts going out.
    std::function<void(int code)> onCharSent;

private:
    enum class Phase { Idle, Preamble, Data, Flush, Tail, Fall, Ending, CwGap, Cw, Done };

    std::complex<float> nextSymbol();
    std::complex<float> dataSymbol(int bit);
    int nextDataBit();
    bool popChar(int& code);
    void beginCw();
    float cwEnvelope();

    double sampleRate_;
    std::atomic<double> frequency_{1000.0};
    std::atomic<float> level_{0.5f};
    std::atomic<bool> active_{false};
    std::atomic<bool> startRequested_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> abortRequested_{false};
    std::atomic<int> requestedMode_{0};

    static constexpr int kCwidEntry = 0x100;  // outside the byte values

    // Transmit buffer: a ring that doubles when full, guarded by a short lock.
    mutable std::mutex bufferMutex_;
    void push(int entry);
    std::vector<int> buffer_;
    size_t head_ = 0;
    size_t count_ = 0;

    // CW identification, prepared by the setters.
    std::mutex cwMutex_;
    std::string cwCall_;
    int cwWpm_ = 20;
    std::vector<std::pair<bool, size_t>> cwSamples_;  // key state, duration in samples
    void rebuildCw();

    // Generator state (audio thread only).
    Mode mode_ = Mode::Bpsk31;
    Phase phase_ = Phase::Idle;
    double samplesPerSymbol_ = 256.0;
    double symbolClock_ = 0.0;  // position within the current symbol, 0..1
    std::complex<float> previous_{0.0f, 0.0f};
    std::complex<float> current_{0.0f, 0.0f};
    int phaseSymbolsLeft_ = 0;
    uint32_t charBits_ = 0;
    int charBitsLeft_ = 0;
    bool cwidPending_ = false;
    ConvolutionalEncoder encoder_;
    double carrierPhase_ = 0.0;
    float abortGain_ = 1.0f;
    float abortStep_ = 0.0f;
    bool aborting_ = false;
    size_t cwIndex_ = 0;
    size_t cwSampleInElement_ = 0;
    size_t cwRampSamples_ = 40;
};

}  // namespace morvik::modem
