#pragma once

#include <QWidget>

#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Morvik Macros" window: the current bank's eight titles and contents. The macro buttons
// read their text from these boxes, so the window exists, hidden, from start-up on.
class Macros : public QWidget {
    Q_OBJECT
public:
    explicit Macros(QWidget* parent = nullptr);

    QLineEdit* titleBox(int i) const { return titles_.at(i); }            // MacroTitle i
    QPlainTextEdit* contentsBox(int i) const { return contents_.at(i); }  // MacroContents i
    QLabel* fLabel(int i) const { return fLabels_.at(i); }               // Flabel i
    QPushButton* saveButton() const { return save_; }
    QPushButton* loadButton() const { return load_; }
    int chosenBank() const;  // the option ticked: 0 "Normal", 1 "Shift", 2 "Ctrl"
    void chooseBank(int bank);

    QString title(int i) const;
    QString contents(int i) const;
    void setMacro(int i, const QString& title, const QString& contents);

signals:
    void bankOptionClicked();
    void editRequested(int index);  // a double click on contents box i
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::array<QLineEdit*, 8> titles_{};
    std::array<QPlainTextEdit*, 8> contents_{};
    std::array<QLabel*, 8> fLabels_{};
    QButtonGroup* bank_;
    QPushButton* save_;
    QPushButton* load_;
};
