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
    // The macro bank for the eight macro buttons: 0 plain, 1 Shift, 2 Ctrl (MacroFunc).
    void macroBankRequested(int bank);
    // F5 ... F12: macro button 0 ... 7 of the current bank (Macro_Click).
    void macroKeyPressed(int button);
    // Alt+L: log the QSO.
    void logRequested();
    // Alt+C put a callsign into the callsign box: the callsign processing and locator lookup.
    void callsignCaptured(const QString& callsign);
    // Alt+W put a locator into the locator box: its leave-focus processing.
    void locatorCaptured(const QString& locator);
    // A key with Alt alone (the QTH flag).
    void altKeyUsed();

private:
    Controls c_;
    TypingBox& typing_;
    void add(const QKeySequence& keys, std::function<void()> action);
    void macroKey(int button, int bank);
    void captureTyped(int key);
};
