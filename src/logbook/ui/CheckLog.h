#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// The "CheckLog" window (Checklogview): a summary of the last contact with the station just
// entered. It stands at the top-left corner of the screen above the other windows and never
// takes the keyboard from the main window.
class CheckLog : public QWidget {
    Q_OBJECT
public:
    explicit CheckLog(QWidget* parent = nullptr);

    // Empties the text, shows the window (without activating it) and shows text.
    void showContact(const QString& text);
    QString text() const;

    QPlainTextEdit* textBox;  // Text1
    QPushButton* deleteButton;  // Command1, "Delete"

signals:
    // "Delete": the panel's look-up results are to be emptied; the window closes itself.
    void deleteRequested();
};
