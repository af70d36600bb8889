#include "radio/model/TransmitQueue.h"

#include "radio/model/OnAirText.h"

const QString TransmitQueue::kStartMarker = QStringLiteral("'start'");
const QString TransmitQueue::kStopMarker = QStringLiteral("'stop'");

void TransmitQueue::append(const QString& given) {
    const QString text = OnAirText::toLatin1(given);
    int i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('\'')) {
            if (QStringView(text).mid(i).startsWith(kStartMarker)) {
                items_.push_back({Marker::Start, {}});
                i += kStartMarker.size();
                continue;
            }
            if (QStringView(text).mid(i).startsWith(kStopMarker)) {
                items_.push_back({Marker::Stop, {}});
                i += kStopMarker.size();
                continue;
            }
        }
        items_.push_back({Marker::None, text.at(i)});
        ++totalCharacters_;
        ++i;
    }
    recountHead();
}

void TransmitQueue::clear() {
    items_.clear();
    charactersBeforeMarker_ = 0;
    totalCharacters_ = 0;
}

int TransmitQueue::pendingCount() const {
    return charactersBeforeMarker_;
}
int TransmitQueue::totalCount() const {
    return totalCharacters_;
}

int TransmitQueue::takeChar() {
    if (charactersBeforeMarker_ == 0)
        return -1;
    const QChar c = items_.front().character;
    items_.pop_front();
    --charactersBeforeMarker_;
    --totalCharacters_;
    return c.unicode();
}

TransmitQueue::Marker TransmitQueue::reachedMarker() const {
    if (items_.empty())
        return Marker::None;
    return items_.front().marker;
}

TransmitQueue::Marker TransmitQueue::passMarker() {
    const Marker m = reachedMarker();
    if (m == Marker::None)
        return m;
    items_.pop_front();
    recountHead();
    return m;
}

void TransmitQueue::recountHead() {
    int n = 0;
    for (const Item& item : items_) {
        if (item.marker != Marker::None)
            break;
        ++n;
    }
    charactersBeforeMarker_ = n;
}
