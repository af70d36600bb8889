#include "radio/ui/SMeterX.h"

#include <QMouseEvent>
#include <QPainter>

SMeterX::SMeterX(QWidget* parent) : QWidget(parent) {
    setToolTip(tr("LeftClick to set squelch"));
    setAccessibleName(tr("Signal meter"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SMeterX::setLevel(int level) {
    level = clampLevel(level);
    // The peak mark falls by a few steps per update so short bursts stay visible.
    peak_ = peakHold_ ? qMax(level, peak_ - 3) : level;
    if (level == level_ && !peakHold_)
        return;
    level_ = level;
    update();
}

void SMeterX::setSquelchLevel(int level) {
    level = clampLevel(level);
    if (level == squelch_)
        return;
    squelch_ = level;
    update();
}

void SMeterX::setMeterColor(const QColor& color) {
    color_ = color;
    update();
}

void SMeterX::setMeterStyle(int style) {
    style_ = style == 2 ? 2 : 1;
    update();
}

void SMeterX::setPeakHold(bool on) {
    peakHold_ = on;
    peak_ = level_;
    update();
}

void SMeterX::ShowChannelValue(int value) {
    value = clampLevel(value);
    if (value == channelValue_)
        return;
    channelValue_ = value;
    update();
}

int SMeterX::levelAt(const QPoint& pos) const {
    if (vertical())
        return clampLevel(
            int(double(height() - 1 - pos.y()) * kMaximum / qMax(1, height() - 1) + 0.5));
    return clampLevel(int(double(pos.x()) * kMaximum / qMax(1, width() - 1) + 0.5));
}

void SMeterX::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const int value = style_ == 2 ? channelValue_ : level_;
    const bool up = vertical();
    const int span = up ? height() : width();
    const int filled = value * span / kMaximum;
    QColor bar = color_;
    if (style_ == 2)
        bar = QColor::fromHsv(value * 120 / kMaximum, 255, 230);  // red..green
    if (up)
        p.fillRect(QRect(1, height() - filled, width() - 2, filled), bar);
    else
        p.fillRect(QRect(0, 1, filled, height() - 2), bar);
    if (style_ == 1) {
        auto mark = [&](int v, const QColor& c) {
            const int at = v * (span - 1) / kMaximum;
            p.setPen(c);
            if (up)
                p.drawLine(0, height() - 1 - at, width() - 1, height() - 1 - at);
            else
                p.drawLine(at, 0, at, height() - 1);
        };
        if (peakHold_ && peak_ > level_)
            mark(peak_, bar.lighter(130));
        mark(squelch_, Qt::red);
    } else {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, QString::number(channelValue_));
    }
}

void SMeterX::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const int level = levelAt(event->position().toPoint());
    setSquelchLevel(level);
    emit squelchClicked(level);
}
