#pragma once

#include <QPlainTextEdit>

#include "radio/model/TransmitQueue.h"

// Transmit text pane. Text added to it waits to be handed to the modem one character at a
// time (NextChar); the marker words 'start' and 'stop' inside it are reported, in order,
// once all text before them has been handed over. Handed-over text is shown greyed.
class TXControl : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TXControl(QWidget* parent = nullptr);

    void AddText(const QString& text);
    // Characters that may be handed over now (those before the next marker).
    int PendingCount() const;
    // Takes the next waiting character's code; -1 when nothing may be handed over.
    int NextChar();
    void ClearPane();

signals:
    void textWaiting();
    void startMarkerReached();
    void stopMarkerReached();

private:
    TransmitQueue queue_;
    int shownHandedOver_ = 0;  // document position up to which text has been handed over
    bool pumpScheduled_ = false;
    void schedulePump();
    void pump();
    void markHandedOver(int length);
    static QString displayText(const QString& text);
};
