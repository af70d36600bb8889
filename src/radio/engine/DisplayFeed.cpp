#include "radio/engine/DisplayFeed.h"

#include <utility>

namespace {
constexpr int kRawBlock = DisplayFeed::kHop * 2;
}

DisplayFeed::DisplayFeed() : spectrum_(kSampleRate) {
    spectrum_.setHop(kHop);
    spectrum_.onFrame = [this](const std::vector<float>& decibels) {
        rows_.push_back(QVector<float>(decibels.begin(), decibels.end()));
    };
}

void DisplayFeed::consume(const float* samples, int count) {
    spectrum_.process(samples, size_t(count));
    if (rawWanted_)
        raw_.append(QVector<float>(samples, samples + count));
}

void DisplayFeed::restart() {
    spectrum_.reset();
    rows_.clear();
    raw_.clear();
}

void DisplayFeed::setRawWanted(bool wanted) {
    rawWanted_ = wanted;
    if (!wanted)
        raw_.clear();
}

QList<QVector<float>> DisplayFeed::takeRows() {
    return std::exchange(rows_, {});
}

QVector<float> DisplayFeed::takeRaw() {
    if (raw_.size() < kRawBlock)
        return {};
    return std::exchange(raw_, {});
}
