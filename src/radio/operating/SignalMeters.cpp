#include "radio/operating/SignalMeters.h"

#include "core/Session.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/SMeterX.h"

SignalMeters::SignalMeters(const Controls& controls, TypingBox& typing, Session& session,
                           QObject* parent)
    : QObject(parent), c_(controls), typing_(typing), session_(session) {
    connect(c_.engine, &WinPSKX::statusTick, this, &SignalMeters::statusTick);
    connect(c_.meter1, &SMeterX::squelchClicked, this, [this](int level) { squelchSet(1, level); });
    connect(c_.meter2, &SMeterX::squelchClicked, this, [this](int level) { squelchSet(2, level); });
}

int SignalMeters::squelchLevel(int channel) const {
    return session_.squelchLevel[channel == 2 ? 1 : 0];
}

void SignalMeters::statusTick() {
    c_.meter1->setLevel(c_.engine->SignalLevel(0));
    int value = 0;
    c_.engine->ReadChannelValue(0, value);
    c_.middleMeter->ShowChannelValue(value);
    c_.meter2->setLevel(c_.engine->SignalLevel(1));
    int secondValue = 0;
    c_.engine->ReadChannelValue(1, secondValue);  // read as the engine expects; not shown
}

void SignalMeters::squelchSet(int channel, int level) {
    c_.engine->SetSquelch(channel - 1, level);
    session_.squelchLevel[channel - 1] = level;
    (channel == 1 ? c_.meter1 : c_.meter2)->setSquelchLevel(level);
    typing_.focus();
}
