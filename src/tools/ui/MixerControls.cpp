#include "tools/ui/MixerControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolTip>

#include "tools/ui/ToolsPage.h"
#include "widgets/ControlFactory.h"

MixerControls::MixerControls(ToolsPage* page, std::unique_ptr<Mixer> mixer, QWidget* dialogParent)
    : page_(page), mixer_(std::move(mixer)), dialogParent_(dialogParent) {
    for (int i = 0; i < 2; ++i) {
        QSlider* slider = page_->volume[i];
        auto adjust = [this, i, slider](int value) {
            mixer_->setVolume(i, 65535 - value);
            slider->setToolTip(Mixer::levelText(value));
            if (slider->isSliderDown()) {
                QToolTip::showText(QCursor::pos(), slider->toolTip(), slider);
            }
        };
        connect(slider, &QSlider::valueChanged, this, adjust);
        connect(page_->mute[i], &QCheckBox::clicked, this,
                [this, i](bool checked) { mixer_->setMute(i, checked); });
    }
    enable(false);
}

void MixerControls::enable(bool on) {
    for (int i = 0; i < 2; ++i) {
        const bool present = on && mixer_->lines()[i].present;
        page_->volume[i]->setEnabled(present);
        page_->mute[i]->setEnabled(present && mixer_->lines()[i].hasMute);
    }
}

bool MixerControls::setUp(const QString& device) {
    QString error;
    if (!mixer_->open(device, &error)) {
        enable(false);
        // Said where the levels are, without a box that would stop the operator at every
        // activation of the main window.
        const QString text = error + QStringLiteral(" The level sliders are switched off.");
        ControlFactory::setCaption(page_->lineName[0], text);
        page_->lineName[1]->clear();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        const Mixer::Line& line = mixer_->lines()[i];
        ControlFactory::setCaption(page_->lineName[i], line.name);
        QSignalBlocker blockSlider(page_->volume[i]);
        page_->volume[i]->setValue(65535 - line.volume);
        page_->volume[i]->setToolTip(Mixer::levelText(page_->volume[i]->value()));
        page_->mute[i]->setChecked(line.mute);
    }
    enable(true);
    return true;
}
