#pragma once

#include <QObject>

#include "radio/model/OperatingRules.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class RXControl;
class TypingBox;
class WinPSKX;

// Received characters to their panes: engine channels -1 and 0 to the "TRX Window" pane,
// channel 1 to the "RX Monitor" pane. Channel-0 text is also kept in the saved text and in
// the line buffer, whose completed lines are shown in TextCheck and handed on (Autotext)
// once the "Auto Find" box has been clicked. The IMD readout and the TRX Window's Clear
// button belong here too.
class ReceiveRouter : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        RXControl* pane1;
        RXControl* pane2;
        QPlainTextEdit* saveText;
        QLineEdit* textCheck;
        QLineEdit* imdValue;
        QAbstractButton* clearTrx;
        QCheckBox* autoTextOk;
    };
    ReceiveRouter(const Controls& controls, TypingBox& typing, QObject* parent);

    // Set the first time the "Auto Find" box is clicked; never reset.
    bool autoFindFlag() const { return autoFind_; }
    // Clear button of the "TRX Window": pane, saved text and IMD box emptied.
    void clearChannel1();
    QString savedText() const;

signals:
    // A completed channel-0 line once the "Auto Find" box has been clicked (Autotext).
    void autotextLine(const QString& line);

private:
    Controls c_;
    TypingBox& typing_;
    bool autoFind_ = false;
    ReceivedTextCapture capture_;

    void characterReceived(int code, int channel);
    void imdMeasured(int value, int channel);
};
