#include "app/TrxWindowPanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "widgets/ControlFactory.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"

using namespace ControlFactory;

TrxWindowPanel::TrxWindowPanel(QWidget* parent)
    : ReceiveFrame(QStringLiteral("TRX Window"), QStringLiteral("Frame1"),
                   QStringLiteral("RXControl1"), QStringLiteral("SMeterX1"), parent) {
    saveText = named(new QPlainTextEdit, QStringLiteral("SaveText"), QStringLiteral("Saved text"));
    saveText->setReadOnly(true);
    saveText->setFocusPolicy(Qt::NoFocus);  // shown to read; the keys stay in the typing box
    saveText->hide();

    imdValue = box(QStringLiteral("Imdvalue"), QStringLiteral("IMD"));
    imdValue->setReadOnly(true);
    imdValue->setFocusPolicy(Qt::NoFocus);
    imdValue->setMaximumWidth(48);
    textCheck = box(QStringLiteral("TextCheck"), QStringLiteral("Last received line"));
    textCheck->setReadOnly(true);
    textCheck->setFocusPolicy(Qt::NoFocus);
    clear = button(QStringLiteral("ClearTrx"), QStringLiteral("Clear"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);
    // The saved text shares the pane's cell: when shown it covers the pane.
    layout->addWidget(pane, 0, 0);
    layout->addWidget(saveText, 0, 0);
    layout->addWidget(meter, 0, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("ImdLabel"), QStringLiteral("IMD")));
    row->addWidget(imdValue);
    row->addWidget(textCheck, 1);
    row->addWidget(clear);
    layout->addLayout(row, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);  // a taller frame leaves the pane's height as it is
}
