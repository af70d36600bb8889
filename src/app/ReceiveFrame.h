#pragma once

#include <QGroupBox>

class QMouseEvent;
class RXControl;
class SMeterX;

// A receive channel's frame: its caption, its text pane and its level meter, which a click
// turns into the channel's squelch level.
class ReceiveFrame : public QGroupBox {
    Q_OBJECT
public:
    ReceiveFrame(const QString& caption, const QString& frameName, const QString& paneName,
                 const QString& meterName, QWidget* parent = nullptr);

    RXControl* pane;
    SMeterX* meter;

signals:
    // A press on the frame itself (its caption or border), not on a control inside it.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
