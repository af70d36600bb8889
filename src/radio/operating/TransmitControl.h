#pragma once

#include <QObject>

struct Session;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;
class RXControl;
class TXControl;
class TypingBox;
class WinPSKX;

// Transmit start, stop and abort, the transmit pane's text and markers, the end of a
// transmission, found by polling the engine every 1 ms after a stop request (Timer1), and
// the PSK transmit mode.
//
//   receiving --Start/F1/start marker--> transmitting --Stop/F2/stop marker--> stopping
//   stopping --IsTransmitting() == 0--> receiving;  transmitting or stopping --Abort--> receiving
class TransmitControl : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        RXControl* pane1;  // channel 1's pane
        RXControl* pane2;  // channel 2's pane
        TXControl* transmitPane;
        QLineEdit* split;  // Text11
        QComboBox* pskMode;
        QCheckBox* autoCqOn;
        QAbstractButton* start;
        QAbstractButton* stop;
        QAbstractButton* abort;
        QTimer* timer1;  // end-of-transmission poll
        QTimer* timer2;  // auto-CQ pause
    };
    TransmitControl(const Controls& controls, TypingBox& typing, Session& session, QObject* parent);

    void Start_Click();
    void Stop_Click();
    void Abort_Click();

    static constexpr int kPollInterval = 1;            // ms between end-of-transmission polls
    static constexpr int kFirstPollInterval = 500;     // the poll's first run at window open
    static constexpr int kAutoCqPauseInterval = 1000;  // ms

signals:
    // Abort: the auto-CQ run starts again from its first call.
    void transmitAborted();
    // The poll found the end of a transmission.
    void transmissionEnded();

private:
    Controls c_;
    TypingBox& typing_;
    Session& session_;

    RXControl* activePane() const;
    // Start without the leading carriage return: the start marker's steps.
    void beginTransmission();
    // Stop without emptying the typing box: the stop marker's steps.
    void requestStop();
    void endOfTransmissionPoll();
    void transmitTextWaiting();
    // PSK mode list: the code of the chosen position is stored and set on both channels.
    void pskModeChosen(int position);
};
