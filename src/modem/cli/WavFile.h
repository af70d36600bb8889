#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace morvik::modem::cli {

// Reads any format libsndfile knows, block by block, as mono (channels averaged). "-" is
// standard input. Nothing is sized from the header's length, so a pipe whose header claims
// more than it holds (or an endless stream) costs one block of memory. A sample that is not a
// finite number (NaN, infinity) reads as silence.
class AudioReader {
public:
    AudioReader() = default;
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    // On failure returns false with a message in `error`.
    bool open(const std::string& path, std::string& error);
    double sampleRate() const { return sampleRate_; }
    // Fills up to `count` samples; returns how many (0 at the end).
    size_t read(float* samples, size_t count);
    // Samples that were not finite numbers and were read as silence.
    size_t replacedSamples() const { return replaced_; }

private:
    SNDFILE* file_ = nullptr;
    int channels_ = 1;
    double sampleRate_ = 0.0;
    size_t replaced_ = 0;
    std::vector<float> frames_;
};

// Writes mono 16-bit PCM WAV block by block.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int sampleRate, std::string& error);
    bool write(const float* samples, size_t count, std::string& error);
    // Finishes the header; false with a message when the file could not be completed.
    bool close(std::string& error);

private:
    SNDFILE* file_ = nullptr;
    std::string path_;
};

}  // namespace morvik::modem::cli
