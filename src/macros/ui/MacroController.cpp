/*
 * Ties the macro buttons, the macro window and the editor to the macro store and the expander. A
 * button click takes contents from the window's current bank, expands them and hands any text to
 * addText_. Edits and loaded set files are written to store_, and set files are saved from it.
 * After an edit, InitializeMacros redraws the bar from bank 0. Most user actions end by returning
 * the keys to the typing box through focusTyping_.
 */
#include "macros/ui/MacroController.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/SettingsStore.h"
#include "macros/MacroContext.h"
#include "macros/MacroExpander.h"
#include "macros/MacroSetFile.h"
#include "macros/MacroTextFile.h"
#include "macros/ui/MacroButtonBar.h"
#include "macros/ui/MacroEditor.h"
#include "macros/ui/Macros.h"

MacroController::MacroController(MacroButtonBar* bar, MacroContext& context,
                                 QString operatorCallsign, QString programFolder,
                                 std::function<void(const QString&)> addText,
                                 std::function<void()> focusTyping, QWidget* dialogParent)
    : bar_(bar),
      context_(context),
      operator_(std::move(operatorCallsign)),
      folder_(std::move(programFolder)),
      addText_(std::move(addText)),
      focusTyping_(std::move(focusTyping)),
      dialogParent_(dialogParent),
      store_(operatorApplicationName(operator_)),
      macros_(new Macros(dialogParent)),
      editor_(new MacroEditor(dialogParent)) {
    // Bar clicks, bar menu choices, window buttons and editor acceptance are all routed here. The
    // store itself is opened under the name operatorApplicationName makes from the operator
    // callsign.
    connect(bar_, &MacroButtonBar::macroClicked, this, &MacroController::Macro_Click);
    connect(bar_, &MacroButtonBar::editRequested, this, &MacroController::editButton);
    connect(bar_, &MacroButtonBar::saveSetRequested, this, &MacroController::chooseAndSave);
    connect(bar_, &MacroButtonBar::loadSetRequested, this, [this] { chooseAndLoad(true); });
    connect(bar_->editMacros(), &QPushButton::clicked, this, [this] {
        // Bank 0 is chosen before InitializeMacros, which also shows bank 0, so the window and the
        // bar agree when it opens.
        macros_->chooseBank(0);
        InitializeMacros();
        macros_->show();
        macros_->raise();
        macros_->contentsBox(0)->setFocus();
    });
    connect(bar_->sendFile(), &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            dialogParent_, QStringLiteral("Load text from file, and transmit it."),
            QDir(folder_).filePath(QStringLiteral("Textfiles")));
        // An empty path means the dialog was cancelled; focus returns either way.
        if (!path.isEmpty()) {
            Send_File(path);
        }
        focusTyping_();
    });
    connect(macros_, &Macros::bankOptionClicked, this, &MacroController::InitializeMacros);
    connect(macros_, &Macros::closed, this, [this] {
        InitializeMacros();
        focusTyping_();
    });
    connect(macros_, &Macros::editRequested, this, &MacroController::editFromWindow);
    connect(macros_->saveButton(), &QPushButton::clicked, this, &MacroController::chooseAndSave);
    connect(macros_->loadButton(), &QPushButton::clicked, this, [this] { chooseAndLoad(false); });
    connect(editor_, &MacroEditor::accepted, this,
            [this](int number, const QString& title, const QString& contents) {
                // The title is trimmed and the contents kept as typed. InitializeMacros then
                // redraws from the store, which returns the bar to bank 0.
                store_.setMacro(number, {title.trimmed(), contents});
                InitializeMacros();
            });
}

MacroController::~MacroController() {
    // Both have dialogParent as their QObject parent. Deleting a child removes it from its parent,
    // so they are not deleted twice.
    delete editor_;
    delete macros_;
}

void MacroController::MacroFunc(int bank) {
    // Out-of-range banks are clamped: 5 shows bank 2, -1 shows bank 0.
    bank_ = qBound(0, bank, 2);
    const int first = MacroBank::firstOf(bank_);
    std::array<QString, 8> titles;
    for (int i = 0; i < 8; ++i) {
        // The bank's eight macros, numbered from MacroBank::firstOf, fill window slots 0-7 and the
        // bar captions.
        const MacroBank::Macro macro = store_.macro(first + i);
        macros_->setMacro(i, macro.title, macro.contents);
        titles[i] = macro.title;
    }
    bar_->showBank(titles, MacroBank::colourOf(bank_));
}

void MacroController::InitializeMacros() {
    bar_->setNameLabel()->setText(store_.setFileName());
    bar_->setNameLabel()->setAccessibleName(store_.setFileName());
    MacroFunc(0);
}

void MacroController::Macro_Click(int index) {
    // Indexes outside 0-7 are ignored. The number passed on for messages is the index plus one,
    // 1-8.
    if (index < 0 || index > 7) {
        return;
    }
    // Contents come from the window, so the bank currently shown is the one pressed.
    pressMacro(index + 1, macros_->contents(index), index);
}

void MacroController::clickNormal(int index) {
    if (index < 0 || index > 7) {
        return;
    }
    // The display returns to bank 0 first. The contents then come from store entries 0-7, whatever
    // bank was shown.
    if (bank_ != 0) {
        MacroFunc(0);
    }
    pressMacro(index + 1, store_.macro(index).contents, index);
}

void MacroController::pressMacro(int number, const QString& text, int) {
    // Emitted before expansion, so listeners learn of the press even when the macro then fails.
    emit macroPressed();
    MacroExpander expander(context_);
    const MacroExpansion result = expander.ExpandMacroContents(number, text);
    // Each message is a modal box, so the operator closes all of them before any text is added.
    showMessages(result.messages);
    // A failed expansion carries empty text, so nothing is added.
    if (!result.text.isEmpty()) {
        addText_(result.text);
    }
    focusTyping_();
}

void MacroController::Send_File(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(dialogParent_, kProductName,
                             QStringLiteral("Could not read %1: %2").arg(path, file.errorString()));
        return;
    }
    // The file's text does not go through MacroExpander. Its lines end in CR, and it is wrapped in
    // the start and stop markers plus a final CR.
    const QString text = MacroExpander::kStartMarker +
                         MacroTextFile::linesEndingInCr(file.readAll()) +
                         MacroExpander::kStopMarker + u'\r';
    addText_(text);
}

void MacroController::MacroError(int macroNumber, const QString& reason) {
    showMessages({MacroExpander::errorText(macroNumber, reason)});
}

void MacroController::showMessages(const QStringList& messages) {
    for (const QString& message : messages) {
        QMessageBox box(QMessageBox::NoIcon, kProductName, message, QMessageBox::Ok, dialogParent_);
        box.setObjectName(QStringLiteral("MacroError"));
        box.exec();
    }
}

void MacroController::editButton(int index) {
    // The store number of the button's macro in the bank shown. The editor's accepted signal hands
    // it back to store_.setMacro.
    const int number = MacroBank::firstOf(bank_) + index;
    editor_->open(number,
                  kProductName + QStringLiteral(" - Macro Editor - ") +
                      bar_->macroButton(index)->text(),
                  macros_->title(index), macros_->contents(index));
}

void MacroController::editFromWindow(int index) {
    const int number = MacroBank::firstOf(bank_) + index;
    editor_->open(number,
                  kProductName + QStringLiteral(" - ") + operator_ + u' ' +
                      macros_->fLabel(index)->text() + QStringLiteral(" Macro Editor"),
                  macros_->title(index), macros_->contents(index));
}

bool MacroController::saveSet(const QString& path) {
    QString error;
    // All stored macros are written, not only the bank shown.
    if (!MacroSetFile::save(path, store_.all(), &error)) {
        QMessageBox::warning(dialogParent_, kProductName, error);
        return false;
    }
    return true;
}

bool MacroController::loadSet(const QString& path, bool fromMenu) {
    const MacroSetFile::LoadResult loaded = MacroSetFile::load(path);
    // On failure nothing in the store or on screen changes.
    if (!loaded.ok) {
        QMessageBox::warning(dialogParent_, kProductName, loaded.error);
        return false;
    }
    // The set name is the file name up to its last dot: "contest.set.txt" gives "contest.set".
    const QString name = QFileInfo(path).completeBaseName();
    bar_->setNameLabel()->setText(name);
    bar_->setNameLabel()->setAccessibleName(name);
    store_.setSetFileName(name);
    for (int n = 0; n < MacroBank::kMacroCount; ++n) {
        // Every macro goes to the store. Only the first eight also fill the window's slots,
        // whatever bank the window shows.
        store_.setMacro(n, loaded.macros[n]);
        if (n < 8) {
            macros_->setMacro(n, loaded.macros[n].title, loaded.macros[n].contents);
        }
    }
    if (!loaded.unusualBytes.isEmpty()) {
        QStringList numbers;
        // Indexes are listed from 0, as load records them.
        for (int n : loaded.unusualBytes) {
            numbers.append(QString::number(n));
        }
        QMessageBox::information(
            dialogParent_, kProductName,
            QStringLiteral("Loaded. Macros %1 hold control characters; check them before use.")
                .arg(numbers.join(QStringLiteral(", "))));
    }
    // From the button menu the bar is redrawn at bank 0; from the window's load button it is not.
    if (fromMenu) {
        InitializeMacros();
    }
    return true;
}

void MacroController::chooseAndSave() {
    const QString path = QFileDialog::getSaveFileName(
        dialogParent_, QStringLiteral("Save macros to file"),
        QDir(folder_).filePath(QStringLiteral("MacroBank")), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty()) {
        return;
    }
    // ".txt" is added unless the name already ends with it in any case: "set1" is saved as
    // "set1.txt", while "SET1.TXT" stays.
    saveSet(path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? path
                                                                          : path + QStringLiteral(".txt"));
}

void MacroController::chooseAndLoad(bool fromMenu) {
    const QString path = QFileDialog::getOpenFileName(
        dialogParent_,
        fromMenu ? QStringLiteral("Load macros from file") : QStringLiteral("Load  macros from file"),
        QDir(folder_).filePath(QStringLiteral("MacroBank")), QStringLiteral("Text (*.txt)"));
    if (!path.isEmpty()) {
        loadSet(path, fromMenu);
    }
}
