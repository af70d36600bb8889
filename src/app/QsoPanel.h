#pragma once

#include <QWidget>

#include "logbook/DxccCheck.h"
#include "logbook/QsoValue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QsoInProgress;

// The QSO info panel: the contact in progress, one box per log field. The boxes are bound
// both ways to the channel's QsoInProgress: typing writes the value, a changed value
// (a look-up, a macro, logging) shows in the box.
class QsoPanel : public QWidget {
    Q_OBJECT
public:
    explicit QsoPanel(QWidget* parent = nullptr);

    void bind(QsoInProgress& qso);
    // The box that shows a field of the value.
    QLineEdit* boxFor(QsoField field) const;

    // The caption over the DXCC box: "NEW" blinking every 500 ms, or "DXCC" steady.
    void raiseNewFlag();
    void clearNewFlag();
    const DxccNewFlag& newFlag() const { return newFlag_; }

    QLineEdit* callsign;        // Callsign
    QLineEdit* operatorName;    // OperatorName
    QLineEdit* qth;             // QTH
    QLineEdit* rstSent;         // RSTsent
    QLineEdit* rstReceived;     // RSTreceived
    QLineEdit* serialReceived;  // RXSerialNumber
    QLineEdit* locator;         // Text2
    QLabel* dxccLabel;          // Label7: "DXCC", or "NEW" blinking
    QLineEdit* dxcc;            // Text1
    QLineEdit* info;            // Text3
    QLineEdit* iota;            // Iota
    QLineEdit* frequency;       // QSOFrequency (dial frequency in kHz)
    QComboBox* band;            // BandCombo
    QPushButton* log;           // LogCmd, "Log"
    QPushButton* clear;         // ClearQso, "Clear"
    QPushButton* location;      // LocationButton, "Location"
    QTimer* blinkTimer;         // DxccBlink, 500 ms while "NEW" blinks

signals:
    // Enter in Callsign, and leaving it.
    void callsignEntered();
    void callsignLeft();
    // Leaving the locator box, or releasing a mouse button over it.
    void locatorLeft();
    // Enter in a box whose Enter key sends the keyboard back to the typing box.
    void enterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNewFlag();

    DxccNewFlag newFlag_;
};
