#pragma once

#include <QObject>

struct Session;
class FrequencyControl;
class QAbstractButton;
class QWidget;
class SwitchButton;
class TypingBox;
class WinPSKX;

// The sound-card switch ("StartSoundCard"/"StopSoundCard") and the test-mode switch
// ("TestMode - No Output"/"Stop TestMode"). While one runs the sound card, the other and the
// two wave buttons rest, and the engine's display is shown.
class SoundCardSwitches : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        QWidget* engineDisplay;
        SwitchButton* soundCard;
        SwitchButton* testMode;
        QAbstractButton* waveRecord;
        QAbstractButton* wavePlayback;
    };
    SoundCardSwitches(const Controls& controls, FrequencyControl& frequencies, TypingBox& typing,
                      Session& session, QObject* parent);

    static const QString kStartSoundCard;
    static const QString kStopSoundCard;
    static const QString kStartTestMode;
    static const QString kStopTestMode;

private:
    Controls c_;
    FrequencyControl& frequencies_;
    TypingBox& typing_;
    Session& session_;

    // `own` starts or stops the sound card; `other` is the switch that rests meanwhile.
    void switchClicked(SwitchButton* own, SwitchButton* other, const QString& startCaption,
                       const QString& stopCaption);
};
