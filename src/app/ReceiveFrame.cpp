/*
 * Sets up a receive channel's group box, giving it a text pane and a level meter, and turns
 * presses on the box into a clicked signal after the group box's own handling.
 */
#include "app/ReceiveFrame.h"

#include <QMouseEvent>

#include "widgets/ControlFactory.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"

using ControlFactory::named;

ReceiveFrame::ReceiveFrame(const QString& caption, const QString& frameName,
                           const QString& paneName, const QString& meterName, QWidget* parent)
    : QGroupBox(caption, parent) {
    setObjectName(frameName);
    setAccessibleName(caption);
    pane = named(new RXControl, paneName, caption + QStringLiteral(" text"));
    // Words are picked with the mouse; the keys stay in the typing box all the while.
    pane->setFocusPolicy(Qt::NoFocus);
    meter = named(new SMeterX, meterName, caption + QStringLiteral(" level"));
    meter->setToolTip(QStringLiteral("LeftClick to set squelch"));
    // The fixed narrow width leaves the rest of the row to the pane.
    meter->setFixedWidth(16);
}

void ReceiveFrame::mousePressEvent(QMouseEvent* event) {
    QGroupBox::mousePressEvent(event);
    emit clicked();
}
