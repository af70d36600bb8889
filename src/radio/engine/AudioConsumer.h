#pragma once

// Something the engine feeds the receive audio to, block by block, on the engine's thread:
// a receive channel, the display spectrum, the recorder. A new consumer (a panoramic decoder)
// is added to the engine's list without a change to the engine.
class AudioConsumer {
public:
    virtual ~AudioConsumer() = default;
    // `samples` are mono at the engine's rate (8000 Hz), -1..1.
    virtual void consume(const float* samples, int count) = 0;
    // A new sound run begins: forget the previous run's audio.
    virtual void restart() {}
};
