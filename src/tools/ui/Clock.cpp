#include "tools/ui/Clock.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/Utc.h"
#include "widgets/ControlFactory.h"

Clock::Clock(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Clock"));
    setWindowTitle(QStringLiteral("UTC Clock"));
    label_ = ControlFactory::label(QStringLiteral("ClockLabel"), QStringLiteral("24:00:00"));
    QFont big = label_->font();
    big.setPointSize(big.pointSize() * 2);
    label_->setFont(big);
    label_->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(label_);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &Clock::tick);
    timer_->start();
}

void Clock::tick() {
    ControlFactory::setCaption(label_, UtcTime().toString(QStringLiteral("HH:mm:ss")));
}
