#pragma once

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

// The main window's eight macro buttons (F5 to F12) with the macro-set name label, the
// "Edit Macro" button and the send-a-file button. A right click on a macro button opens its
// menu: "Edit macro", "Load macro set", "Save macro set" and the button's caption.
class MacroButtonBar : public QWidget {
    Q_OBJECT
public:
    explicit MacroButtonBar(QWidget* parent = nullptr);

    QPushButton* macroButton(int index) const { return buttons_.at(index); }
    QLabel* setNameLabel() const { return label24_; }     // Label24
    QPushButton* editMacros() const { return editMacros_; }  // Macrosettings
    QPushButton* sendFile() const { return sendFile_; }      // Short02

    void showBank(const std::array<QString, 8>& titles, const QColor& colour);

signals:
    void macroClicked(int index);
    void editRequested(int index);
    void loadSetRequested();
    void saveSetRequested();

private:
    void openMenu(int index, const QPoint& at);

    std::array<QPushButton*, 8> buttons_{};
    QLabel* label24_;
    QPushButton* editMacros_;
    QPushButton* sendFile_;
};
