#pragma once

#include <QObject>

#include <functional>

class OperatingFiles;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TransmitControl;
class TypingBox;

// The operating window's keys, as shortcuts of the window: Esc abort, F1 start, F2 stop,
// F4 capture, F5 ... F12 the macro buttons (with Shift bank 1, with Ctrl bank 2), and the
// Alt letters, which work with Alt alone: L log, P "/p" to the callsign, C S R N W put the
// typed text into the callsign, RST sent, RST received, serial number and locator boxes,
// Q shows or hides the saved text.
class WindowShortcuts : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget* window;
        QLineEdit* callsign;
        QLabel* dxccLabel;  // Label7
        QLineEdit* rstSent;
        QLineEdit* rstReceived;
        QLineEdit* serialReceived;  // RXSerialNumber
        QLineEdit* locator;         // Text2
        QPlainTextEdit* saveText;
    };
    WindowShortcuts(const Controls& controls, TransmitControl& transmit, OperatingFiles& files,
                    TypingBox& typing, QObject* parent);

    // The Alt letter actions, also for the menu and the tests.
    void altLetter(int key);

signals:
    // OperatingController hands these on as its hooks of the same names.
    void macroBankRequested(int bank);               // 0 plain, 1 Shift, 2 Ctrl
    void macroKeyPressed(int button);                // F5 ... F12: 0 ... 7
    void logRequested();                             // Alt+L
    void callsignCaptured(const QString& callsign);  // Alt+C
    void locatorCaptured(const QString& locator);    // Alt+W
    // A key with Alt alone (the QTH flag).
    void altKeyUsed();

private:
    Controls c_;
    TypingBox& typing_;
    void add(const QKeySequence& keys, std::function<void()> action);
    void macroKey(int button, int bank);
    void captureTyped(int key);
};
