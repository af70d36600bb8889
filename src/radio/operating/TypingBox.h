#pragma once

#include <QObject>

class QAbstractButton;
class QLineEdit;
class WinPSKX;

// The typing box Sendtext: every key typed into it goes to the engine's transmit buffer at
// once, in receive as well as in transmit. It watches its own keys only (an event filter on
// the box), which is also where holding Shift or Ctrl shows macro bank 1 or 2 and letting go
// shows bank 0 again.
class TypingBox : public QObject {
    Q_OBJECT
public:
    TypingBox(QLineEdit* box, QAbstractButton* clearButton, WinPSKX* engine, QObject* parent);

    QLineEdit* box() const { return box_; }
    // Nearly every handler of the window ends here: the keys go back to the typing box.
    void focus();
    // Clear button: drops the text not yet sent and empties the box.
    void clearTyping();
    // The box's text was captured into another box (Alt+C ...): the box is emptied and the
    // transmit buffer, which had already queued the text, is cleared.
    void takeBack();

signals:
    // The macro bank for the eight buttons: 0 plain, 1 Shift, 2 Ctrl.
    void macroBankRequested(int bank);
    // A key was pressed with Alt alone.
    void altKeyUsed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box_;
    WinPSKX* engine_;
    void modifiersChanged(int key, Qt::KeyboardModifiers modifiers, bool press);
    bool sendTyped(int key, Qt::KeyboardModifiers modifiers, const QString& text);
};
