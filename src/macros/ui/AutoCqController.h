#pragma once

#include <QObject>

#include <functional>

#include "macros/AutoCq.h"

class QCheckBox;
class QLineEdit;
class QTimer;
class QWidget;

// The "Auto CQ settings" frame on the main window: the tick box asks for the CQ key, the
// pause timer (a tick a second) listens after each call and presses the CQ macro again.
class AutoCqController : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QCheckBox* autoCqOn;    // AutoCQOn
        QLineEdit* counter;     // AutoCQCounter
        QLineEdit* pause;       // AutoSec
        QTimer* pauseTimer;     // Timer2
    };
    // `signalAboveSquelch` gives the TRX Window channel's level and its squelch; `sendCq`
    // presses a macro of the Normal bank; `focusTyping` returns the keys to the typing box.
    // The controller belongs to `dialogParent`.
    AutoCqController(Controls controls, std::function<std::pair<int, int>()> signalAndSquelch,
                     std::function<bool()> transmitting, std::function<void(int)> sendCq, std::function<void()> focusTyping,
                     QWidget* dialogParent);

    const AutoCq& state() const { return cq_; }

    void macroPressed() { cq_.macroPressed(); }
    void transmissionStarted();
    void transmissionEnded();
    void abort();
    void tick();

private:
    void onTickBoxClicked(bool ticked);

    Controls controls_;
    std::function<std::pair<int, int>()> signalAndSquelch_;
    std::function<bool()> transmitting_;
    std::function<void(int)> sendCq_;
    std::function<void()> focusTyping_;
    QWidget* dialogParent_;
    AutoCq cq_;
};
