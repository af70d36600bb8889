#pragma once

#include <QObject>

struct Session;
class ClickBox;
class QGroupBox;
class QLineEdit;
class TypingBox;
class WinPSKX;

// The audio frequencies: the two receive channels, the transmitter that follows channel 0,
// the split added at each start, and the active channel. Retunes in the display, a typed
// receive frequency and the sound-card start set them; "Setup"/"Freq-0" and "Freq-1" keep
// the last values.
class FrequencyControl : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        ClickBox* txFrequency;  // Text5: shows the frequency the transmitter was set from
        QLineEdit* split;       // Text11
        QLineEdit* imdValue;    // emptied when channel 0 moves
        QGroupBox* frame1;      // "TRX Window"
        QGroupBox* frame2;      // "RX Monitor"
    };
    FrequencyControl(const Controls& controls, TypingBox& typing, Session& session,
                     QObject* parent);

    int CurrentChannel() const;
    // Click on the "TRX Window" frame: channel 1 becomes active and the transmitter follows it.
    void mainFrameClicked();
    // Click on the transmit frequency box: asks for channel 0's receive frequency.
    void typeReceiveFrequency();
    // The sound card started: the receive frequencies stored last are set again.
    void restoreFrequencies();

private:
    Controls c_;
    TypingBox& typing_;
    Session& session_;

    void statusTick();
    void channel0Retuned(int hz);
    void channel1Retuned(int hz);
    // A new receive frequency for channel 0: the transmitter follows, the setting is stored.
    void tuneChannel0(int hz);
    void storeReceiveFrequency(int channel);
    void setTransmitFrequencyFromChannel0();
    void splitEntered();
};
