#include "app/QsoPanel.h"

#include <QComboBox>
#include <QGridLayout>

#include "widgets/ControlFactory.h"
#include "widgets/UpperCaseInput.h"

using namespace ControlFactory;

QsoPanel::QsoPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QsoPanel"));
    setAccessibleName(QStringLiteral("QSO info"));

    callsign = box(QStringLiteral("Callsign"), QStringLiteral("Call"));
    operatorName = box(QStringLiteral("OperatorName"), QStringLiteral("Name"));
    qth = box(QStringLiteral("QTH"), QStringLiteral("QTH"));
    rstSent = box(QStringLiteral("RSTsent"), QStringLiteral("RST sent"));
    rstReceived = box(QStringLiteral("RSTreceived"), QStringLiteral("RST rcvd"));
    serialReceived = box(QStringLiteral("RXSerialNumber"), QStringLiteral("Nr rcvd"));
    locator = box(QStringLiteral("Text2"), QStringLiteral("Locator"));
    dxccLabel = label(QStringLiteral("Label7"), QStringLiteral("DXCC"));
    dxcc = box(QStringLiteral("Text1"), QStringLiteral("DXCC"));
    info = box(QStringLiteral("Text3"), QStringLiteral("Info"));
    iota = box(QStringLiteral("Iota"), QStringLiteral("IOTA"));
    frequency = box(QStringLiteral("QSOFrequency"), QStringLiteral("QRG kHz"));
    band = named(new QComboBox, QStringLiteral("BandCombo"), QStringLiteral("Band"));
    band->setFocusPolicy(Qt::TabFocus);
    makeUpperCaseInput(callsign);
    makeUpperCaseInput(locator);
    makeUpperCaseInput(iota);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(3);
    const auto place = [layout](int row, int column, QWidget* field, QWidget* caption) {
        layout->addWidget(caption, row, column * 2, Qt::AlignRight);
        layout->addWidget(field, row, column * 2 + 1);
        if (auto* text = qobject_cast<QLabel*>(caption)) {
            text->setBuddy(field);
        }
    };
    const auto caption = [](QWidget* field) {
        return label(field->objectName() + QStringLiteral("Caption"), field->accessibleName());
    };
    place(0, 0, callsign, caption(callsign));
    place(0, 1, operatorName, caption(operatorName));
    place(0, 2, qth, caption(qth));
    place(0, 3, locator, caption(locator));
    place(1, 0, rstSent, caption(rstSent));
    place(1, 1, rstReceived, caption(rstReceived));
    place(1, 2, serialReceived, caption(serialReceived));
    place(1, 3, iota, caption(iota));
    place(2, 0, dxcc, dxccLabel);
    place(2, 1, band, caption(band));
    place(2, 2, frequency, caption(frequency));
    place(2, 3, info, caption(info));
    for (int column = 1; column < 8; column += 2) {
        layout->setColumnStretch(column, 1);
    }
    layout->setRowStretch(3, 1);
}
