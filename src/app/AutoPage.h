#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Tab page for the automatic helpers: locator capture ("Auto Find"), the auto-CQ repeater
// ("Auto CQ settings") and wave recording and playback.
class AutoPage : public QWidget {
    Q_OBJECT
public:
    explicit AutoPage(QWidget* parent = nullptr);

    QCheckBox* autoTextOk;      // AutoTextOK, caption "Locator"
    QCheckBox* autoCqOn;        // AutoCQOn, "Auto CQ on"
    QLineEdit* autoCqCounter;   // AutoCQCounter, "# before restart"
    QLineEdit* autoSec;         // AutoSec, "Pause in sec."
    QPushButton* waveRecord;    // Command12, "Start Wave Recording"
    QPushButton* wavePlayback;  // Command13, "PlayBack Wave File"
};
