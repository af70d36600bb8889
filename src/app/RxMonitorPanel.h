#pragma once

#include "app/ReceiveFrame.h"
#include "logbook/QsoValue.h"

class QLineEdit;
class QPushButton;
class QsoInProgress;

// Channel 2, the frame "RX Monitor": the second receive pane, its level meter and the
// monitor's own callsign, locator and DXCC boxes, bound both ways to channel 2's contact in
// progress.
class RxMonitorPanel : public ReceiveFrame {
    Q_OBJECT
public:
    explicit RxMonitorPanel(QWidget* parent = nullptr);

    void bind(QsoInProgress& qso);
    // The DXCC box's background: green for an entity never logged, white otherwise.
    void markNewEntity(bool isNew);
    bool isNewEntityMarked() const { return newEntity_; }

    // pane RXControl2, meter SMeterX3
    QLineEdit* callsign;     // Text13
    QLineEdit* locator;      // Text12
    QLineEdit* dxcc;         // Text14
    QPushButton* copyToLog;  // Command11
    QPushButton* clearInfo;  // Command6

signals:
    void callsignEntered();  // Enter in Text13
    void locatorEntered();   // Enter in Text12
    void locatorLeft();      // Text12 lost the focus

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool newEntity_ = false;
};
