#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Small constructors that give every control its object name and its accessible name.
namespace ControlFactory {

template <class Control>
Control* named(Control* control, const QString& objectName, const QString& accessibleName) {
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

inline QPushButton* button(const QString& objectName, const QString& caption) {
    auto* b = named(new QPushButton(caption), objectName, caption);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);  // a click leaves the keyboard in the typing box
    return b;
}

// A caption change keeps the accessible name in step, so a screen reader reads what is shown.
template <class Control>
void setCaption(Control* control, const QString& caption) {
    control->setText(caption);
    control->setAccessibleName(caption);
}

inline QLineEdit* box(const QString& objectName, const QString& accessibleName) {
    return named(new QLineEdit, objectName, accessibleName);
}

inline QLabel* label(const QString& objectName, const QString& text) {
    return named(new QLabel(text), objectName, text);
}

inline QCheckBox* tick(const QString& objectName, const QString& caption) {
    auto* t = named(new QCheckBox(caption), objectName, caption);
    t->setFocusPolicy(Qt::TabFocus);
    return t;
}

inline QRadioButton* option(const QString& objectName, const QString& caption) {
    auto* o = named(new QRadioButton(caption), objectName, caption);
    o->setFocusPolicy(Qt::TabFocus);
    return o;
}

}  // namespace ControlFactory
