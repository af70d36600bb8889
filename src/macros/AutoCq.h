#pragma once

#include <QString>

#include <optional>

// The automatic CQ repeater. After each transmission of the chosen CQ macro it listens for a
// given number of seconds (the pause timer ticks once a second) and sends the macro again
// unless a signal rose above the squelch or the set number of calls has gone out. The window
// owns the timer and the boxes; this class holds the counts and decides.
class AutoCq {
public:
    enum class Tick { Listening, StationCalling, RunComplete, SendCq };

    // "Input the F# for the CQ call": 5-12, or nothing for an answer that must be asked again.
    static std::optional<int> functionKeyFromAnswer(const QString& answer);
    // Enter in the count box caps it at 20; Enter in the pause box raises it to 5.
    static QString cappedCount(const QString& text);
    static QString raisedPause(const QString& text);
    // The leading whole number of a box, 0 when there is none.
    static int leadingNumber(const QString& text);

    bool isOn() const { return on_; }
    bool isPausing() const { return pausing_; }
    int cqMacro() const { return cqMacro_; }  // button index 0-7 of the Normal bank
    int callCount() const { return callCount_; }
    int secondCount() const { return secondCount_; }

    // The tick box: ticking arms with the chosen key (5-12); clearing stops a running pause.
    void arm(int functionKey);
    void switchOff();
    // The box ticked before a key is chosen: repeats use the key chosen last (F5 at first).
    void setTicked() { on_ = true; }
    // Every macro button press starts the listening count afresh.
    void macroPressed() { secondCount_ = 0; }
    // Any transmission that starts ends the listening: a reply to a caller is never followed
    // by a CQ queued behind it.
    void transmissionStarted() { pausing_ = false; }
    void transmissionEnded();
    void abort();
    // One pause-timer second: `signalLevel` of the TRX Window channel against its squelch.
    Tick tick(int signalLevel, int squelchLevel, const QString& pauseBox, const QString& countBox);

private:
    bool on_ = false;
    bool pausing_ = false;
    int cqMacro_ = 0;
    int callCount_ = 1;
    int secondCount_ = 0;
};
