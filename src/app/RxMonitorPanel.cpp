/*
 * Sets up channel 2's receive frame with callsign, locator and DXCC boxes and two buttons below
 * the pane and meter. bind() connects only these three boxes to a QsoInProgress, both ways, and
 * skips the same text coming back. markNewEntity colours the DXCC box and records the state. Enter
 * in the callsign or locator box, and focus loss in the locator box, become signals.
 */
#include "app/RxMonitorPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "logbook/QsoInProgress.h"
#include "widgets/ControlFactory.h"
#include "widgets/UpperCaseInput.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"

using namespace ControlFactory;

RxMonitorPanel::RxMonitorPanel(QWidget* parent)
    : ReceiveFrame(QStringLiteral("RX Monitor"), QStringLiteral("Frame2"),
                   QStringLiteral("RXControl2"), QStringLiteral("SMeterX3"), parent) {
    callsign = box(QStringLiteral("Text13"), QStringLiteral("Monitor callsign"));
    locator = box(QStringLiteral("Text12"), QStringLiteral("Monitor locator"));
    dxcc = box(QStringLiteral("Text14"), QStringLiteral("Monitor DXCC"));
    makeUpperCaseInput(callsign);
    makeUpperCaseInput(locator);
    callsign->setPlaceholderText(QStringLiteral("Call"));
    locator->setPlaceholderText(QStringLiteral("Locator"));
    dxcc->setPlaceholderText(QStringLiteral("DXCC"));
    dxcc->setToolTip(QStringLiteral(
        "DXCC of the callsign with whom you are in QSO, set by double-clicking on a callsign in "
        "a receive pane or type in an callsign in the textbox, and press return."));
    copyToLog = button(QStringLiteral("Command11"), QStringLiteral("Copy info to log"));
    clearInfo = button(QStringLiteral("Command6"), QStringLiteral("Clear Info an RXMonitor"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    auto* paneRow = new QHBoxLayout;
    // The pane stretches while the meter keeps its fixed width, and the row (stretch 1) takes the
    // spare height.
    paneRow->addWidget(pane, 1);
    paneRow->addWidget(meter);
    layout->addLayout(paneRow, 1);
    auto* boxes = new QGridLayout;
    boxes->setSpacing(3);
    boxes->addWidget(callsign, 0, 0);
    boxes->addWidget(locator, 0, 1);
    boxes->addWidget(dxcc, 0, 2);
    boxes->addWidget(copyToLog, 1, 0);
    // The clear button spans the locator and DXCC columns.
    boxes->addWidget(clearInfo, 1, 1, 1, 2);
    layout->addLayout(boxes);

    // The panel starts with a white DXCC box and newEntity_ false.
    markNewEntity(false);
    connect(callsign, &QLineEdit::returnPressed, this, &RxMonitorPanel::callsignEntered);
    connect(locator, &QLineEdit::returnPressed, this, &RxMonitorPanel::locatorEntered);
    // Only the locator is filtered; focus loss in the callsign box is not reported.
    locator->installEventFilter(this);
}

void RxMonitorPanel::bind(QsoInProgress& qso) {
    // Only these three fields are bound; the value's other fields are ignored here.
    const std::pair<QLineEdit*, QsoField> boxes[] = {
        {callsign, QsoField::Callsign}, {locator, QsoField::Locator}, {dxcc, QsoField::Dxcc}};
    for (const auto& [box, field] : boxes) {
        box->setText(qso.text(field));
        connect(box, &QLineEdit::textChanged, &qso,
                [&qso, field = field, box = box] { qso.setText(field, box->text()); });
    }
    connect(&qso, &QsoInProgress::fieldChanged, this, [this](QsoField field, const QString& text) {
        // Any other field maps to nullptr and is skipped by the check below.
        QLineEdit* box = field == QsoField::Callsign  ? callsign
                         : field == QsoField::Locator ? locator
                         : field == QsoField::Dxcc    ? dxcc
                                                      : nullptr;
        if (box && box->text() != text) {
            box->setText(text);
            if (!box->hasFocus()) {
                // The focused box keeps its cursor so typing is not disturbed.
                box->setCursorPosition(0);  // a filled-in text shows from its start
            }
        }
    });
}

void RxMonitorPanel::markNewEntity(bool isNew) {
    newEntity_ = isNew;
    QPalette colours = dxcc->palette();
    colours.setColor(QPalette::Base, isNew ? QColor(0, 255, 0) : QColor(Qt::white));
    dxcc->setPalette(colours);
}

bool RxMonitorPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == locator && event->type() == QEvent::FocusOut) {
        emit locatorLeft();
    }
    // The event is passed on unchanged.
    return ReceiveFrame::eventFilter(watched, event);
}
