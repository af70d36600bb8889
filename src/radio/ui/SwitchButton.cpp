#include "radio/ui/SwitchButton.h"

SwitchButton::SwitchButton(QWidget* parent) : QPushButton(parent) {}

SwitchButton::SwitchButton(const QString& caption, QWidget* parent) : QPushButton(parent) {
    setCaption(caption);
}

void SwitchButton::setCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(caption);
}
