#pragma once

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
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

// A titled frame, read out by its title.
inline QGroupBox* frame(const QString& objectName, const QString& title) {
    return named(new QGroupBox(title), objectName, title);
}

// A form row whose label is read out by its text and gives its name to the control beside it.
inline void addRow(QFormLayout* form, const QString& label, QWidget* control) {
    control->setAccessibleName(label);
    form->addRow(named(new QLabel(label), QString(), label), control);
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
