#pragma once

#include <QObject>
#include <QString>

#include "radio/operating/OperatingControls.h"

struct Session;
class BandChoice;
class DisplayControls;
class FrequencyControl;
class OperatingFiles;
class QMenu;
class ReceiveRouter;
class SignalMeters;
class SoundCardSwitches;
class TransmitControl;
class TypingBox;
class WindowShortcuts;
class WordMenu;

// The operating logic of the main window, built from parts with one job each (transmit
// control, typing box, receive routing, meters, frequencies, band choice, display controls,
// sound-card switches, window keys, files) over the controls the window hands over.
//
// It is also the one place where the later features connect: the QSO panel, the macros and
// logging listen to the signals below and read the QTH flag and the selected word here.
class OperatingController : public QObject {
    Q_OBJECT
public:
    // Stops the program naming the control when one of `controls` is missing.
    OperatingController(const OperatingControls& controls, Session& session, QObject* parent);
    ~OperatingController() override;

    // The controller a main window owns, if any.
    static OperatingController* of(QObject* mainWindow);

    TransmitControl& transmit() const { return *transmit_; }
    TypingBox& typing() const { return *typing_; }
    ReceiveRouter& receive() const { return *receive_; }
    SignalMeters& meters() const { return *meters_; }
    FrequencyControl& frequencies() const { return *frequencies_; }
    BandChoice& bands() const { return *bands_; }
    DisplayControls& display() const { return *display_; }
    SoundCardSwitches& soundCard() const { return *switches_; }
    WindowShortcuts& shortcuts() const { return *shortcuts_; }
    OperatingFiles& files() const { return *files_; }
    WordMenu& words() const { return *words_; }

    // The main window's operations under the names the macros use.
    void Start_Click();
    void Stop_Click();
    void Abort_Click();

    // Shared with the QSO panel
    bool qthFlag() const { return qthFlag_; }
    void setQthFlag(bool on) { qthFlag_ = on; }
    bool autoFindFlag() const;
    QString selectedWord() const;
    void setSelectedWord(const QString& word);
    // The popup menu of the main receive pane; its first line shows the selected word, the
    // entries that act on it are added by the QSO panel.
    QMenu* wordMenu() const;
    void focusTyping();

signals:
    // A completed channel-0 line once the "Auto Find" box has been clicked (Autotext).
    void autotextLine(const QString& line);
    // The macro bank for the eight macro buttons: 0 plain, 1 Shift, 2 Ctrl (MacroFunc).
    void macroBankRequested(int bank);
    // F5 ... F12: macro button 0 ... 7 of the current bank (Macro_Click).
    void macroKeyPressed(int button);
    // Alt+L: log the QSO (the "Log" button does the same).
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

private:
    bool qthFlag_ = false;
    TypingBox* typing_;
    TransmitControl* transmit_;
    ReceiveRouter* receive_;
    WordMenu* words_;
    SignalMeters* meters_;
    FrequencyControl* frequencies_;
    BandChoice* bands_;
    DisplayControls* display_;
    SoundCardSwitches* switches_;
    OperatingFiles* files_;
    WindowShortcuts* shortcuts_;
};
