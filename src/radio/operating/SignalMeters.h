#pragma once

#include <QObject>

struct Session;
class SMeterX;
class TypingBox;
class WinPSKX;

// The level meters of both channels and the middle meter, refreshed at every engine status
// tick, and the squelch that a click on a level meter sets for its channel.
class SignalMeters : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        SMeterX* meter1;       // channel 1 (engine channel 0)
        SMeterX* middleMeter;  // channel 1's per-channel value
        SMeterX* meter2;       // channel 2 (engine channel 1)
    };
    SignalMeters(const Controls& controls, TypingBox& typing, Session& session, QObject* parent);

    // Squelch level of window channel 1 or 2.
    int squelchLevel(int channel) const;

private:
    Controls c_;
    TypingBox& typing_;
    Session& session_;

    void statusTick();
    void squelchSet(int channel, int level);
};
