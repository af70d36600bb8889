#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "macros/MacroBank.h"

class MacroButtonBar;
class MacroContext;
class MacroEditor;
class Macros;
class QWidget;

// The macros of the logged-on operator on the main window: the bank on the buttons, the
// Macros window and the editor, macro set files, and pressing a macro (expansion, messages,
// the expanded text to the transmit pane).
class MacroController : public QObject {
    Q_OBJECT
public:
    // `addText` hands expanded text to the transmit pane; `focusTyping` returns the keyboard to
    // the typing box.
    MacroController(MacroButtonBar* bar, MacroContext& context, QString operatorCallsign,
                    QString programFolder, std::function<void(const QString&)> addText,
                    std::function<void()> focusTyping, QWidget* dialogParent);
    ~MacroController() override;

    Macros* macrosWindow() const { return macros_; }
    MacroEditor* editor() const { return editor_; }
    int currentBank() const { return bank_; }

    void MacroFunc(int bank);
    void InitializeMacros();
    // Expands macro `index` of the bank on the buttons and hands the text to the transmit pane.
    void Macro_Click(int index);
    // The same for macro `index` of the Normal bank, whatever bank is shown (Auto CQ).
    void clickNormal(int index);
    void Send_File(const QString& path);
    void MacroError(int macroNumber, const QString& reason);

    // The file dialogs' work, with the path chosen.
    bool saveSet(const QString& path);
    bool loadSet(const QString& path, bool fromMenu);

signals:
    void macroPressed();  // every press, before the expansion (Auto CQ counts from here)

private:
    void pressMacro(int number, const QString& text, int buttonIndex);
    void editButton(int index);  // from the button menu
    void editFromWindow(int index);
    void chooseAndSave();
    void chooseAndLoad(bool fromMenu);
    void showMessages(const QStringList& messages);

    MacroButtonBar* bar_;
    MacroContext& context_;
    QString operator_;
    QString folder_;
    std::function<void(const QString&)> addText_;
    std::function<void()> focusTyping_;
    QWidget* dialogParent_;
    MacroBank store_;
    Macros* macros_;
    MacroEditor* editor_;
    int bank_ = 0;
};
