#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "radio/model/OperatingRules.h"

class BandLists;
struct Session;
class EditBand;
class QAbstractButton;
class QComboBox;
class QEvent;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QAction;
class QScrollBar;
class QTimer;
class QWidget;
class RXControl;
class SMeterX;
class SwitchButton;
class TXControl;
class WinPSKX;

// The operating logic of the main window: transmit start, stop and abort, the end-of-
// transmission poll, the typing box, routing of received text, squelch, the display controls,
// the sound-card and test-mode switches, frequencies and bands, and the window's keyboard.
// It attaches to an already laid-out main window by the controls' object names; a control
// the window lacks simply has no behaviour.
class OperatingController : public QObject {
    Q_OBJECT
public:
    // session: the operator's settings and the state shared with the other windows.
    OperatingController(QWidget* mainWindow, Session& session);
    ~OperatingController() override;

    // The controller of a main window, if one is attached.
    static OperatingController* of(QWidget* mainWindow);

    // Transmit control
    void Start_Click();
    void Stop_Click();
    void Abort_Click();
    void clearTyping();
    void clearChannel1();
    void saveReceiveText();
    void captureWindow();

    // Channels and frequencies
    int CurrentChannel() const;
    void mainFrameClicked();
    void typeReceiveFrequency();
    void chooseBand(int index);
    int squelchLevel(int channel) const;

    // Bands
    BandLists* bandLists() const { return bandLists_; }
    void openBandEditor();
    EditBand* bandEditor() const;

    // Shared with the QSO panel
    bool qthFlag() const { return qthFlag_; }
    void setQthFlag(bool on) { qthFlag_ = on; }
    bool autoFindFlag() const { return autoFind_; }
    QString selectedWord() const { return selectedWord_; }
    void setSelectedWord(const QString& word) { selectedWord_ = word; }
    // The popup menu of the main receive pane; its first line shows the selected word, the
    // entries that act on it are added by the QSO panel.
    QMenu* wordMenu() const { return wordMenu_; }

    void focusTyping();
    QWidget* mainWindow() const { return window_; }

signals:
    // A completed channel-0 line once the "Auto Find" box has been clicked (Autotext).
    void autotextLine(const QString& line);
    // The macro bank for the eight macro buttons: 0 plain, 1 Shift, 2 Ctrl (MacroFunc).
    void macroBankRequested(int bank);
    // F5 ... F12: macro button 0 ... 7 of the current bank (Macro_Click).
    void macroKeyPressed(int button);
    // Alt+L: log the QSO.
    void logRequested();
    // Alt+C put a callsign into the callsign box: the callsign processing and locator lookup.
    void callsignCaptured(const QString& callsign);
    // Alt+W put a locator into the locator box: its leave-focus processing.
    void locatorCaptured(const QString& locator);
    // Abort: the auto-CQ run starts again from its first call.
    void transmitAborted();
    // The end of a transmission was found by the poll.
    void transmissionEnded();
    // Every engine status tick, after the meters and frequencies (the wave playback clock).
    void statusTicked();
    // A word was chosen in the main receive pane; the popup opens next.
    void wordSelected(const QString& word);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Session& session_;
    BandLists* bandLists_ = nullptr;
    QPointer<EditBand> bandEditor_;

    WinPSKX* engine_ = nullptr;
    RXControl* pane1_ = nullptr;
    RXControl* pane2_ = nullptr;
    TXControl* transmitPane_ = nullptr;
    SMeterX* meter1_ = nullptr;
    SMeterX* middleMeter_ = nullptr;
    SMeterX* meter2_ = nullptr;
    SwitchButton* soundcardSwitch_ = nullptr;
    SwitchButton* testModeSwitch_ = nullptr;
    QLineEdit* sendtext_ = nullptr;
    QWidget* saveText_ = nullptr;
    QWidget* textCheck_ = nullptr;
    QWidget* imdValue_ = nullptr;
    QWidget* txFrequencyBox_ = nullptr;  // Text5
    QLineEdit* splitBox_ = nullptr;      // Text11
    QComboBox* bandCombo_ = nullptr;
    QComboBox* modeList_ = nullptr;
    QWidget* qsoFrequency_ = nullptr;
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QScrollBar* rangeLow_ = nullptr;
    QScrollBar* rangeHigh_ = nullptr;
    QWidget* rangeLowLabel_ = nullptr;
    QWidget* rangeHighLabel_ = nullptr;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    QMenu* wordMenu_ = nullptr;
    QAction* wordMenuTitle_ = nullptr;

    bool qthFlag_ = false;
    bool autoFind_ = false;
    bool adjustingRange_ = false;
    QString selectedWord_;
    ReceivedTextCapture capture_;

    template <typename T>
    T* control(const char* name) const;
    QTimer* timer(const char* name);
    void findControls();
    void connectEngine();
    void connectControls();

    RXControl* activePane() const { return CurrentChannel() == 2 ? pane2_ : pane1_; }
    void beginTransmission();
    void requestStop();
    void endOfTransmissionPoll();
    void statusTick();
    void characterReceived(int code, int channel);
    void imdMeasured(int value, int channel);
    void channel0Retuned(int hz);
    void channel1Retuned(int hz);
    // A new receive frequency for channel 0: the transmitter follows, the setting is stored.
    void tuneChannel0(int hz);
    static QString receiveFrequencyKey(int channel);  // "Setup" key of a channel's frequency
    void storeReceiveFrequency(int channel);
    void transmitTextWaiting();
    void wordChosenInPane1(const QString& word);
    void squelchSet(int channel, int level);
    void pskModeChosen(int position);
    void displayStyleChosen(int style);
    void displayOptionToggled(int bit, bool on);
    void rangeBarMoved(OperatingRules::RangeBar bar);
    void soundcardSwitchClicked();
    void testModeSwitchClicked();
    // The sound-card and test-mode switches: `own` starts or stops the sound card, `other`
    // is the switch that rests meanwhile.
    void switchClicked(SwitchButton* own, SwitchButton* other, const QString& startCaption,
                       const QString& stopCaption);
    void restoreFrequencies();
    QList<QWidget*> waveButtons() const;
    void splitEntered();
    void setTransmitFrequencyFromChannel0();
    void setAutoFind();
    int splitValue() const;
    int pskTxMode() const;

    bool handleWindowKey(QKeyEvent* key, bool press);
    void captureAltLetter(int key);
    void toggleSavedText();
};
