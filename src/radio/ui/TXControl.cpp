#include "radio/ui/TXControl.h"

#include <QTimer>

#include "radio/model/OnAirText.h"

TXControl::TXControl(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAccessibleName(tr("Transmit pane"));
}

// One shown character per text character, so positions in the queue and the pane agree.
QString TXControl::displayText(const QString& text) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c == QLatin1Char('\r'))
            c = QLatin1Char('\n');
        else if (c == QLatin1Char('\n'))
            c = QChar(0x200B);  // the line feed of a CR LF pair takes no room
        else if (c.unicode() < 32)
            c = QChar(0x2400 + c.unicode());  // control picture, e.g. the CW-ID request
    }
    return shown;
}

void TXControl::AddText(const QString& given) {
    if (given.isEmpty())
        return;
    const QString text = OnAirText::toLatin1(given);  // shown as it is sent
    queue_.append(text);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(displayText(text), QTextCharFormat());
    ensureCursorVisible();
    schedulePump();
}

int TXControl::PendingCount() const {
    return queue_.pendingCount();
}

int TXControl::NextChar() {
    const int code = queue_.takeChar();
    if (code < 0)
        return code;
    markHandedOver(1);
    if (queue_.pendingCount() == 0 && queue_.reachedMarker() != TransmitQueue::Marker::None)
        schedulePump();
    return code;
}

void TXControl::ClearPane() {
    queue_.clear();
    clear();
    shownHandedOver_ = 0;
}

void TXControl::schedulePump() {
    if (pumpScheduled_)
        return;
    pumpScheduled_ = true;
    // Reported from the event loop, so a handler that is still handing characters over
    // finishes before the next marker is acted upon.
    QTimer::singleShot(0, this, &TXControl::pump);
}

void TXControl::pump() {
    pumpScheduled_ = false;
    if (queue_.pendingCount() > 0) {
        emit textWaiting();
        return;  // NextChar schedules the next step once the text before a marker is gone
    }
    switch (queue_.passMarker()) {
        case TransmitQueue::Marker::Start:
            markHandedOver(TransmitQueue::kStartMarker.size());
            emit startMarkerReached();
            break;
        case TransmitQueue::Marker::Stop:
            markHandedOver(TransmitQueue::kStopMarker.size());
            emit stopMarkerReached();
            break;
        case TransmitQueue::Marker::None:
            return;
    }
    if (queue_.pendingCount() > 0 || queue_.reachedMarker() != TransmitQueue::Marker::None)
        schedulePump();
}

void TXControl::markHandedOver(int length) {
    QTextCursor cursor(document());
    cursor.setPosition(shownHandedOver_);
    cursor.setPosition(qMin(shownHandedOver_ + length, document()->characterCount() - 1),
                       QTextCursor::KeepAnchor);
    QTextCharFormat sent;
    sent.setForeground(QColor(150, 150, 150));
    cursor.mergeCharFormat(sent);
    shownHandedOver_ = cursor.position();
}
