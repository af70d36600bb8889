#include "radio/engine/WaveFile.h"

#include <cmath>

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <sndfile.h>

WaveReader::~WaveReader() {
    close();
}

bool WaveReader::open(const QString& path, int outputRate, QString* error) {
    close();
    SF_INFO info = {};
    file_ = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file_) {
        if (error)
            *error = QObject::tr("Cannot play the wave file %1: %2")
                         .arg(QFileInfo(path).fileName(), QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    channels_ = qMax(1, info.channels);
    step_ = double(info.samplerate) / outputRate;
    seconds_ = info.samplerate > 0 ? double(info.frames) / info.samplerate : 0.0;
    position_ = 0.0;
    frames_.clear();
    atEnd_ = false;
    return true;
}

void WaveReader::close() {
    if (file_)
        sf_close(file_);
    file_ = nullptr;
}

bool WaveReader::fill() {
    if (atEnd_ || !file_)
        return false;
    std::vector<float> block(size_t(4096) * channels_);
    const sf_count_t got = sf_readf_float(file_, block.data(), 4096);
    if (got <= 0) {
        atEnd_ = true;
        return false;
    }
    for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            const float v = block[size_t(i) * channels_ + c];
            if (std::isfinite(v))
                sum += v;
        }
        frames_.push_back(sum / channels_);
    }
    return true;
}

int WaveReader::read(float* out, int count) {
    int written = 0;
    while (written < count) {
        // position_ counts from frames_[0]; both neighbours of it are needed.
        size_t i = size_t(position_);
        if (i + 1 >= frames_.size()) {
            if (i > 0 && i <= frames_.size()) {  // drop what lies behind the read point
                frames_.erase(frames_.begin(), frames_.begin() + long(i));
                position_ -= double(i);
                i = 0;
            }
            if (!fill() && i >= frames_.size())
                break;  // nothing left at all
        }
        const float a = frames_[i];
        const float b = i + 1 < frames_.size() ? frames_[i + 1] : a;
        out[written++] = a + (b - a) * float(position_ - double(i));
        position_ += step_;
    }
    return written;
}

double WaveReader::fileLengthSeconds(const QString& path) {
    SF_INFO info = {};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return -1.0;
    sf_close(file);
    return info.samplerate > 0 ? double(info.frames) / info.samplerate : 0.0;
}

WaveWriter::~WaveWriter() {
    close();
}

bool WaveWriter::open(const QString& path, int rate, bool append, QString* error) {
    close();
    SF_INFO info = {};
    const QByteArray name = QFile::encodeName(path);
    if (append && QFile::exists(path)) {
        file_ = sf_open(name.constData(), SFM_RDWR, &info);
        if (file_)
            sf_seek(file_, 0, SEEK_END);
    } else {
        info.samplerate = rate;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        file_ = sf_open(name.constData(), SFM_WRITE, &info);
    }
    if (!file_) {
        if (error)
            *error = QObject::tr("Cannot record to the wave file %1: %2")
                         .arg(QFileInfo(path).fileName(), QString::fromUtf8(sf_strerror(nullptr)));
        return false;
    }
    frames_ = 0;
    return true;
}

void WaveWriter::close() {
    if (file_)
        sf_close(file_);
    file_ = nullptr;
}

void WaveWriter::write(const float* samples, int count) {
    if (!file_ || count <= 0)
        return;
    frames_ += sf_writef_float(file_, samples, count);
}
