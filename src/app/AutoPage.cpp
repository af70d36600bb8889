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

    auto* autoFind = new QGroupBox(QStringLiteral("Auto Find"));
    autoFind->setObjectName(QStringLiteral("Auto Find"));
    autoFind->setAccessibleName(autoFind->title());
    autoTextOk = tick(QStringLiteral("AutoTextOK"), QStringLiteral("Locator"));
    autoTextOk->setToolTip(
        QStringLiteral("Pick the other station's locator out of received lines"));
    (new QVBoxLayout(autoFind))->addWidget(autoTextOk);

    auto* autoCq = new QGroupBox(QStringLiteral("Auto CQ settings"));
    autoCq->setObjectName(QStringLiteral("AutoCQFrame"));
    autoCq->setAccessibleName(autoCq->title());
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

    auto* wave = new QGroupBox(QStringLiteral("Wave"));
    wave->setObjectName(QStringLiteral("WaveFrame"));
    wave->setAccessibleName(wave->title());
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
