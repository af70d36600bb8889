#include "radio/operating/DisplayControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>

#include "core/Session.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/TypingBox.h"

using OperatingRules::RangeBar;

DisplayControls::DisplayControls(const Controls& controls, TypingBox& typing, Session& session,
                                 QObject* parent)
    : QObject(parent), c_(controls), typing_(typing), session_(session) {
    connect(c_.styles, &QButtonGroup::idClicked, this, &DisplayControls::styleChosen);
    connect(c_.optionSpectrum, &QAbstractButton::clicked, this,
            [this](bool on) { optionToggled(2, on); });
    connect(c_.optionHoverMonitor, &QAbstractButton::clicked, this,
            [this](bool on) { optionToggled(4, on); });

    // A bar is handled when its value changes: at once for an arrow or page click, and for a
    // dragged thumb once it is released (the bars do not track), after Qt has committed the
    // dragged position. Acting on the release signal itself would see the old value and put
    // the thumb back there.
    for (auto [bar, which] :
         {std::pair{c_.rangeLow, RangeBar::Low}, std::pair{c_.rangeHigh, RangeBar::High}}) {
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, which] {
            if (!adjustingRange_ && !bar->isSliderDown())
                rangeBarMoved(which);
        });
    }
}

void DisplayControls::styleChosen(int style) {
    c_.engine->setDisplayStyle(style);
    session_.write(QStringLiteral("Settings"), QStringLiteral("SpectrumStyle"),
                   QString::number(c_.engine->DisplayStyle()));
    typing_.focus();
}

void DisplayControls::optionToggled(int bit, bool on) {
    c_.engine->setDisplayOptions(c_.engine->DisplayOptions() + (on ? bit : -bit));
    typing_.focus();
}

void DisplayControls::rangeBarMoved(RangeBar bar) {
    const auto range = OperatingRules::rangeAfterMove(c_.engine->soundcardRunning(), bar,
                                                      c_.rangeLow->value(), c_.rangeHigh->value());
    adjustingRange_ = true;
    c_.rangeLow->setValue(range.low);
    c_.rangeHigh->setValue(range.high);
    adjustingRange_ = false;
    c_.minLabel->setText(QString::number(c_.rangeLow->value()));
    c_.maxLabel->setText(QString::number(c_.rangeHigh->value()));
    if (range.apply)
        c_.engine->SetDisplayRange(c_.rangeLow->value(), c_.rangeHigh->value());
    typing_.focus();
}
