/*
 * Parses the auto-CQ boxes and keeps the repeater's state between calls: arm, switchOff and the
 * transmission calls set the flags, and tick, called once a second, decides what the window does
 * next.
 */
#include "macros/AutoCq.h"

int AutoCq::leadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // At most nine digits are read, so toInt stays within int; "12 s" gives 12 and "x5" gives 0.
    while (end < trimmed.size() && end < 9 && trimmed.at(end).isDigit()) {
        ++end;
    }
    return end == 0 ? 0 : trimmed.left(end).toInt();
}

std::optional<int> AutoCq::functionKeyFromAnswer(const QString& answer) {
    bool isNumber = false;
    const int key = answer.trimmed().toInt(&isNumber);
    if (!isNumber || key < 5 || key > 12) {
        return std::nullopt;
    }
    return key;
}

QString AutoCq::cappedCount(const QString& text) {
    return leadingNumber(text) > 20 ? QStringLiteral("20") : text;
}

QString AutoCq::raisedPause(const QString& text) {
    return leadingNumber(text) < 5 ? QStringLiteral("5") : text;
}

void AutoCq::arm(int functionKey) {
    on_ = true;
    // Keys F5 to F12 map to buttons 0 to 7.
    cqMacro_ = functionKey - 5;
    callCount_ = 1;
    pausing_ = false;
}

void AutoCq::switchOff() {
    on_ = false;
    pausing_ = false;
}

void AutoCq::transmissionEnded() {
    if (on_) {
        pausing_ = true;
    }
}

void AutoCq::abort() {
    pausing_ = false;
    callCount_ = 1;
}

AutoCq::Tick AutoCq::tick(int signalLevel, int squelchLevel, const QString& pauseBox,
                          const QString& countBox) {
    if (!pausing_) {
        return Tick::Listening;
    }
    ++secondCount_;
    // Only the second that equals the pause box ends the pause. Example: with pause "5" and count
    // "3", after the third CQ's pause with no signal, callCount_ is 3 and the run is complete.
    if (secondCount_ != leadingNumber(pauseBox)) {
        return Tick::Listening;
    }
    pausing_ = false;
    if (signalLevel > squelchLevel) {
        callCount_ = 1;
        return Tick::StationCalling;
    }
    if (leadingNumber(countBox) == callCount_) {
        callCount_ = 1;
        return Tick::RunComplete;
    }
    ++callCount_;
    secondCount_ = 0;
    return Tick::SendCq;
}
