#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// The QSO info panel: the contact in progress, one box per log field.
class QsoPanel : public QWidget {
    Q_OBJECT
public:
    explicit QsoPanel(QWidget* parent = nullptr);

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
};
