#include "app/AutoPage.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/ControlFactory.h"

using namespace ControlFactory;

AutoPage::AutoPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabAuto"));
    setAccessibleName(QStringLiteral("Auto"));

    auto* autoFind =
        ControlFactory::frame(QStringLiteral("Auto Find"), QStringLiteral("Auto Find"));
    autoTextOk = tick(QStringLiteral("AutoTextOK"), QStringLiteral("Locator"));
    autoTextOk->setToolTip(
        QStringLiteral("Pick the other station's locator out of received lines"));
    (new QVBoxLayout(autoFind))->addWidget(autoTextOk);

    auto* autoCq =
        ControlFactory::frame(QStringLiteral("AutoCQFrame"), QStringLiteral("Auto CQ settings"));
    autoCqOn = tick(QStringLiteral("AutoCQOn"), QStringLiteral("Auto CQ on"));
    autoCqCounter = box(QStringLiteral("AutoCQCounter"), QStringLiteral("# before restart"));
    autoSec = box(QStringLiteral("AutoSec"), QStringLiteral("Pause in sec."));
    autoCqCounter->setText(QStringLiteral("5"));
    autoSec->setText(QStringLiteral("5"));
    autoCqCounter->setMaximumWidth(40);
    autoSec->setMaximumWidth(40);
    auto* cqLayout = new QHBoxLayout(autoCq);
    cqLayout->addWidget(autoCqOn);
    cqLayout->addWidget(
        label(QStringLiteral("AutoCQCounterLabel"), autoCqCounter->accessibleName()));
    cqLayout->addWidget(autoCqCounter);
    cqLayout->addWidget(label(QStringLiteral("AutoSecLabel"), autoSec->accessibleName()));
    cqLayout->addWidget(autoSec);

    auto* wave = ControlFactory::frame(QStringLiteral("WaveFrame"), QStringLiteral("Wave"));
    waveRecord = button(QStringLiteral("Command12"), QStringLiteral("Start Wave Recording"));
    wavePlayback = button(QStringLiteral("Command13"), QStringLiteral("PlayBack Wave File"));
    auto* waveLayout = new QHBoxLayout(wave);
    waveLayout->addWidget(waveRecord);
    waveLayout->addWidget(wavePlayback);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(autoFind);
    layout->addWidget(autoCq);
    layout->addWidget(wave);
    layout->addStretch(1);
}
