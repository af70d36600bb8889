#pragma once

#include <QString>

#include <vector>

#include <sndfile.h>

#include "radio/engine/AudioConsumer.h"

// Reads a sound file (any format libsndfile knows) as mono samples at a wanted rate:
// channels are averaged and the rate is converted by linear interpolation. A sample that is
// not a finite number (NaN, infinity) reads as silence, so a damaged file cannot stop the
// receivers that hear it.
class WaveReader {
public:
    WaveReader() = default;
    ~WaveReader();
    WaveReader(const WaveReader&) = delete;
    WaveReader& operator=(const WaveReader&) = delete;

    bool open(const QString& path, int outputRate, QString* error);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // Fills up to count samples; returns how many were written (0 at the end of the file).
    int read(float* out, int count);
    double lengthSeconds() const { return seconds_; }

    // Length in seconds of a sound file, -1 when it cannot be read.
    static double fileLengthSeconds(const QString& path);

private:
    SNDFILE* file_ = nullptr;
    int channels_ = 1;
    double step_ = 1.0;  // input samples per output sample
    double position_ = 0.0;
    double seconds_ = 0.0;
    std::vector<float> frames_;  // the input frames not yet consumed, mixed to mono
    bool atEnd_ = false;
    bool fill();
};

// Writes mono 16-bit WAV at the engine's rate; as a consumer it records the receive audio.
class WaveWriter : public AudioConsumer {
public:
    WaveWriter() = default;
    ~WaveWriter() override;
    WaveWriter(const WaveWriter&) = delete;
    WaveWriter& operator=(const WaveWriter&) = delete;

    bool open(const QString& path, int rate, bool append, QString* error);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    void write(const float* samples, int count);
    void consume(const float* samples, int count) override { write(samples, count); }
    long long framesWritten() const { return frames_; }

private:
    SNDFILE* file_ = nullptr;
    long long frames_ = 0;
};
