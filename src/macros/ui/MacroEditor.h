#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The macro editor: the title and text of one macro, and the list of tags; a double click on
// a tag line inserts the tag where the caret stood. It remembers which macro it was opened for,
// so OK stores there whatever bank the buttons show by then.
class MacroEditor : public QWidget {
    Q_OBJECT
public:
    explicit MacroEditor(QWidget* parent = nullptr);

    // The 35 help lines, in order.
    static const QStringList& helpLines();
    // The tag a help line inserts: its text up to the first ">" found from the second
    // character on; empty for a continuation line.
    static QString tagOfHelpLine(const QString& line);

    void open(int macroNumber, const QString& windowTitle, const QString& title,
              const QString& contents);
    int macroNumber() const { return macroNumber_; }

    QLineEdit* titleBox() const { return title_; }      // MacroTitletext
    QPlainTextEdit* textBox() const { return text_; }   // MacroEditortext
    QListWidget* tagList() const { return list_; }      // List1
    QPushButton* okButton() const { return ok_; }       // OKCmd
    QPushButton* cancelButton() const { return cancel_; }  // CancelCmd

    void insertTag(const QString& tag);

signals:
    // OK: store this title and text for macro `macroNumber` (0-23).
    void accepted(int macroNumber, const QString& title, const QString& contents);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limitText();

    QLineEdit* title_;
    QPlainTextEdit* text_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    int macroNumber_ = -1;
    int caret_ = 0;  // characters before the caret when the text box last lost the focus
};
