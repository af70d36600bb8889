#include "radio/ui/ClickBox.h"

#include <QMouseEvent>

ClickBox::ClickBox(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
}

void ClickBox::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
