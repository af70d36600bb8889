#include "WavFile.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

namespace morvik::modem::cli {

namespace {
constexpr size_t kBlockFrames = 4096;
}

AudioReader::~AudioReader() {
    if (file_) {
        sf_close(file_);
    }
}

bool AudioReader::open(const std::string& path, std::string& error) {
    SF_INFO info{};
    if (path == "-") {
        file_ = sf_open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
    } else {
        if (!std::filesystem::exists(path)) {
            error = "no such file: " + path;
            return false;
        }
        file_ = sf_open(path.c_str(), SFM_READ, &info);
    }
    if (!file_) {
        error = "unsupported or unreadable audio file: " + path + " (" + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.samplerate <= 0) {
        sf_close(file_);
        file_ = nullptr;
        error = "unsupported audio format: " + path;
        return false;
    }
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
    return true;
}

size_t AudioReader::read(float* samples, size_t count) {
    if (!file_) {
        return 0;
    }
    size_t done = 0;
    while (done < count) {
        const size_t want = std::min(count - done, kBlockFrames);
        frames_.resize(want * static_cast<size_t>(channels_));
        const sf_count_t got = sf_readf_float(file_, frames_.data(), static_cast<sf_count_t>(want));
        if (got <= 0) {
            break;
        }
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0.0f;
            for (int c = 0; c < channels_; ++c) {
                const float v = frames_[static_cast<size_t>(f * channels_ + c)];
                if (std::isfinite(v)) {
                    sum += v;
                } else {
                    ++replaced_;
                }
            }
            samples[done++] = sum / static_cast<float>(channels_);
        }
    }
    return done;
}

WavWriter::~WavWriter() {
    if (file_) {
        sf_close(file_);
    }
}

bool WavWriter::open(const std::string& path, int sampleRate, std::string& error) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
        error = "cannot write " + path + " (" + sf_strerror(nullptr) + ")";
        return false;
    }
    path_ = path;
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return true;
}

bool WavWriter::write(const float* samples, size_t count, std::string& error) {
    const auto frames = static_cast<sf_count_t>(count);
    if (!file_ || sf_writef_float(file_, samples, frames) != frames) {
        error = "short write to " + path_;
        return false;
    }
    return true;
}

bool WavWriter::close(std::string& error) {
    if (!file_) {
        return true;
    }
    const int status = sf_close(file_);
    file_ = nullptr;
    if (status != 0) {
        error = "cannot complete " + path_ + " (" + sf_error_number(status) + ")";
        return false;
    }
    return true;
}

}  // namespace morvik::modem::cli
