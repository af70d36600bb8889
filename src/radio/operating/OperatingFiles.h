#pragma once

#include <QObject>

class QAbstractButton;
class QPlainTextEdit;
class QWidget;
class TypingBox;

// What the operating window writes to files: the saved receive text ("Save TRX Window",
// below Saved/) and a picture of the window (F4, below Captures/).
class OperatingFiles : public QObject {
    Q_OBJECT
public:
    struct Controls {
        QWidget* window;
        QPlainTextEdit* saveText;
        QAbstractButton* saveTrx;
    };
    OperatingFiles(const Controls& controls, TypingBox& typing, QObject* parent);

    void saveReceiveText();
    void captureWindow();

private:
    Controls c_;
    TypingBox& typing_;
};
