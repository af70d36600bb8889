#include "app/RxMonitorPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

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
    paneRow->addWidget(pane, 1);
    paneRow->addWidget(meter);
    layout->addLayout(paneRow, 1);
    auto* boxes = new QGridLayout;
    boxes->setSpacing(3);
    boxes->addWidget(callsign, 0, 0);
    boxes->addWidget(locator, 0, 1);
    boxes->addWidget(dxcc, 0, 2);
    boxes->addWidget(copyToLog, 1, 0);
    boxes->addWidget(clearInfo, 1, 1, 1, 2);
    layout->addLayout(boxes);
}
