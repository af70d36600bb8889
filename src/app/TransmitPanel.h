#pragma once

#include <QWidget>

class ClickBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class SwitchButton;
class TXControl;

// The transmit area: transmit pane, typing box, Start/Stop/Abort, the transmit audio
// frequency and split, the PSK mode and the sound-card and test-mode switches.
class TransmitPanel : public QWidget {
    Q_OBJECT
public:
    explicit TransmitPanel(QWidget* parent = nullptr);

    TXControl* pane;             // TXControl1
    // The macro buttons sit beside the start, stop and abort keys.
    void placeMacroButtons(QWidget* buttons);

    QLineEdit* sendText;         // Sendtext
    QPushButton* clearSendText;  // ClearSendtext
    QPushButton* start;          // Start
    QPushButton* stop;           // Stop
    QPushButton* abort;          // Abort
    ClickBox* txFrequency;       // Text5
    QLineEdit* split;            // Text11
    QComboBox* pskMode;          // PSKMode
    SwitchButton* soundCard;     // SwitchButton1
    SwitchButton* testMode;      // SwitchButton2
};
