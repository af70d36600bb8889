#pragma once

#include "app/ReceiveFrame.h"

class QLineEdit;
class QPushButton;

// Channel 2, the frame "RX Monitor": the second receive pane, its level meter and the
// monitor's own callsign, locator and DXCC boxes.
class RxMonitorPanel : public ReceiveFrame {
    Q_OBJECT
public:
    explicit RxMonitorPanel(QWidget* parent = nullptr);

    // pane RXControl2, meter SMeterX3
    QLineEdit* callsign;     // Text13
    QLineEdit* locator;      // Text12
    QLineEdit* dxcc;         // Text14
    QPushButton* copyToLog;  // Command11
    QPushButton* clearInfo;  // Command6
};
