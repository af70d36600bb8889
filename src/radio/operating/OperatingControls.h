#pragma once

class BandLists;
class ClickBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QTabWidget;
class QTimer;
class QWidget;
class RXControl;
class SMeterX;
class SwitchButton;
class TXControl;
class WinPSKX;

// The main window's controls that the operating parts drive, handed over by the code that
// builds them. Every member must be set: OperatingController stops the program naming the
// first one that is missing, so a control that is not built never loses its behaviour
// silently.
struct OperatingControls {
    QWidget* window = nullptr;  // the main window: shortcuts, dialogs, the F4 capture
    WinPSKX* engine = nullptr;
    QWidget* engineDisplay = nullptr;  // shown while the sound card runs

    // Channel 1, "TRX Window" (engine channel 0), and channel 2, "RX Monitor" (channel 1)
    QGroupBox* frame1 = nullptr;
    QGroupBox* frame2 = nullptr;
    RXControl* pane1 = nullptr;
    RXControl* pane2 = nullptr;
    SMeterX* meter1 = nullptr;       // SMeterX1
    SMeterX* meter2 = nullptr;       // SMeterX3
    SMeterX* middleMeter = nullptr;  // SMeterX2
    QPlainTextEdit* saveText = nullptr;
    QLineEdit* textCheck = nullptr;
    QLineEdit* imdValue = nullptr;
    QAbstractButton* clearTrx = nullptr;

    // Transmit area
    TXControl* transmitPane = nullptr;
    QLineEdit* sendtext = nullptr;
    QAbstractButton* clearSendtext = nullptr;
    QAbstractButton* start = nullptr;
    QAbstractButton* stop = nullptr;
    QAbstractButton* abort = nullptr;
    ClickBox* txFrequency = nullptr;  // Text5
    QLineEdit* split = nullptr;       // Text11
    QComboBox* pskMode = nullptr;
    SwitchButton* soundCard = nullptr;  // SwitchButton1
    SwitchButton* testMode = nullptr;   // SwitchButton2

    // Display controls
    QButtonGroup* displayStyles = nullptr;  // ids 0-3
    QCheckBox* optionSpectrum = nullptr;
    QCheckBox* optionHoverMonitor = nullptr;
    QScrollBar* rangeLow = nullptr;
    QScrollBar* rangeHigh = nullptr;
    QLabel* minLabel = nullptr;
    QLabel* maxLabel = nullptr;

    // QSO panel boxes the Alt keys fill, the band list and the dial frequency
    QLineEdit* callsign = nullptr;
    QLabel* dxccLabel = nullptr;  // Label7
    QLineEdit* rstSent = nullptr;
    QLineEdit* rstReceived = nullptr;
    QLineEdit* serialReceived = nullptr;  // RXSerialNumber
    QLineEdit* locator = nullptr;         // Text2
    QComboBox* bandCombo = nullptr;
    QLineEdit* qsoFrequency = nullptr;
    BandLists* bandLists = nullptr;

    // Commands, the "Auto" tab and the lower tab strip
    QAbstractButton* editBand = nullptr;
    QAbstractButton* saveTrx = nullptr;
    QCheckBox* autoTextOk = nullptr;
    QCheckBox* autoCqOn = nullptr;
    QAbstractButton* waveRecord = nullptr;    // Command12
    QAbstractButton* wavePlayback = nullptr;  // Command13
    QTabWidget* lowerTabs = nullptr;

    QTimer* timer1 = nullptr;  // end-of-transmission poll
    QTimer* timer2 = nullptr;  // auto-CQ pause

    // The name of the first member left unset, empty when all are set.
    const char* firstMissing() const;
};
