#include "radio/operating/TypingBox.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>

#include "radio/engine/WinPSKX.h"

namespace {
constexpr Qt::KeyboardModifiers kBankModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
}

TypingBox::TypingBox(QLineEdit* box, QAbstractButton* clearButton, WinPSKX* engine, QObject* parent)
    : QObject(parent), box_(box), engine_(engine) {
    box_->installEventFilter(this);
    connect(clearButton, &QAbstractButton::clicked, this, &TypingBox::clearTyping);
}

void TypingBox::focus() {
    box_->setFocus(Qt::OtherFocusReason);
}

void TypingBox::clearTyping() {
    engine_->ClearTransmitBuffer();
    box_->clear();
    focus();
}

void TypingBox::takeBack() {
    box_->clear();
    engine_->ClearTransmitBuffer();
}

void TypingBox::modifiersChanged(int key, Qt::KeyboardModifiers modifiers, bool press) {
    modifiers &= kBankModifiers;
    if (!press) {
        // releasing a modifier key leaves it no longer held
        if (key == Qt::Key_Shift)
            modifiers &= ~Qt::ShiftModifier;
        if (key == Qt::Key_Control)
            modifiers &= ~Qt::ControlModifier;
        if (key == Qt::Key_Alt)
            modifiers &= ~Qt::AltModifier;
        if (modifiers == Qt::NoModifier)
            emit macroBankRequested(0);
        return;
    }
    if (modifiers == Qt::AltModifier)
        emit altKeyUsed();
    if (modifiers == Qt::ShiftModifier)
        emit macroBankRequested(1);
    if (modifiers == Qt::ControlModifier)
        emit macroBankRequested(2);
}

bool TypingBox::sendTyped(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    if ((modifiers & Qt::AltModifier) && !text.isEmpty())
        return true;  // Alt combinations type nothing: box and transmit buffer stay in step
    const bool movesFocusOrDeletes =
        key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete;
    if ((modifiers & Qt::ControlModifier) || movesFocusOrDeletes)
        return false;
    for (const QChar character : text) {
        if (character.unicode() < 256)
            engine_->SendChar(character.unicode(), false);
    }
    return false;
}

bool TypingBox::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != box_ || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;
    modifiersChanged(key->key(), key->modifiers(), press);
    return press && sendTyped(key->key(), key->modifiers(), key->text());
}
