#include "radio/ui/RXControl.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

RXControl::RXControl(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(kMaximumLines);
    setContextMenuPolicy(Qt::NoContextMenu);  // the window shows its own menu on a word
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAccessibleName(tr("Receive pane"));
}

void RXControl::AddChar(int code) {
    // CR LF ends a line once; so does a CR or an LF alone.
    const bool lineFeedAfterReturn = code == 10 && lastWasCarriageReturn_;
    lastWasCarriageReturn_ = code == 13;
    if (code == 13 || (code == 10 && !lineFeedAfterReturn)) {
        appendText(QStringLiteral("\n"));
        return;
    }
    if (code == 8) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        if (cursor.positionInBlock() > 0)
            cursor.deletePreviousChar();
        return;
    }
    if (code < 32 || code == 127 || code > 255)
        return;
    appendText(QString(QChar(code)));
}

void RXControl::appendText(const QString& text) {
    QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum() - 1;
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(transmitFlag_ ? QColor(200, 0, 0) : palette().color(QPalette::Text));
    cursor.insertText(text, format);
    if (atBottom)
        bar->setValue(bar->maximum());
}

void RXControl::ClearPane() {
    clear();
    lastWasCarriageReturn_ = false;
}

void RXControl::setTransmitFlag(bool on) {
    transmitFlag_ = on;
}

QString RXControl::wordAt(const QPoint& viewportPos) const {
    const QTextCursor cursor = cursorForPosition(viewportPos);
    const QString line = cursor.block().text();
    int position = cursor.positionInBlock();
    if (line.isEmpty())
        return {};
    // cursorForPosition lands between characters: take the character under the pointer.
    if (position >= line.size() || line.at(position).isSpace()) {
        if (position > 0 && !line.at(position - 1).isSpace())
            --position;
        else if (position >= line.size() || line.at(position).isSpace())
            return {};
    }
    int begin = position;
    while (begin > 0 && !line.at(begin - 1).isSpace()) --begin;
    int end = position;
    while (end < line.size() && !line.at(end).isSpace()) ++end;
    return line.mid(begin, end - begin);
}

void RXControl::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    const QString word = wordAt(event->position().toPoint());
    if (word.isEmpty())
        return;
    event->accept();  // a right click on a word is the window's, not the text edit's
    emit wordChosen(int(event->button()), word);
}

void RXControl::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    const QString word = wordAt(event->position().toPoint());
    if (!word.isEmpty())
        emit wordDoubleClicked(int(event->button()), word);
}
