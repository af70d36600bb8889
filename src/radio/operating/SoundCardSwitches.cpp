#include "radio/operating/SoundCardSwitches.h"

#include <QAbstractButton>

#include "core/Session.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/FrequencyControl.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/SwitchButton.h"

const QString SoundCardSwitches::kStartSoundCard = QStringLiteral("StartSoundCard");
const QString SoundCardSwitches::kStopSoundCard = QStringLiteral("StopSoundCard");
const QString SoundCardSwitches::kStartTestMode = QStringLiteral("TestMode - No Output");
const QString SoundCardSwitches::kStopTestMode = QStringLiteral("Stop TestMode");

SoundCardSwitches::SoundCardSwitches(const Controls& controls, FrequencyControl& frequencies,
                                     TypingBox& typing, Session& session, QObject* parent)
    : QObject(parent), c_(controls), frequencies_(frequencies), typing_(typing), session_(session) {
    connect(c_.soundCard, &QAbstractButton::clicked, this,
            [this] { switchClicked(c_.soundCard, c_.testMode, kStartSoundCard, kStopSoundCard); });
    connect(c_.testMode, &QAbstractButton::clicked, this,
            [this] { switchClicked(c_.testMode, c_.soundCard, kStartTestMode, kStopTestMode); });
}

void SoundCardSwitches::switchClicked(SwitchButton* own, SwitchButton* other,
                                      const QString& startCaption, const QString& stopCaption) {
    const bool starting = own->Caption() == startCaption;
    if (starting) {
        if (own == c_.testMode) {
            c_.engine->StartSoundcardTest(session_.station.soundcardRX, 2, 8);  // no audio goes out
        } else {
            c_.engine->setTransmitDevice(session_.station.soundcardTX);
            c_.engine->StartSoundcard(session_.station.soundcardRX, 2);
        }
        frequencies_.restoreFrequencies();
    } else {
        c_.engine->StopSoundcard();
    }
    own->setCaption(starting ? stopCaption : startCaption);
    other->setEnabled(!starting);
    c_.waveRecord->setEnabled(!starting);
    c_.wavePlayback->setEnabled(!starting);
    c_.engine->setVisible(starting);  // the waterfall view follows the engine
    typing_.focus();
}
