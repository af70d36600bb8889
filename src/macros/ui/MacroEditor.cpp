/*
 * Builds the macro editor window and keeps its text within what a macro set file can hold. open()
 * loads one macro's title and contents, showing CR LF line breaks as LF, and remembers the macro
 * number. OK turns LF back into CR LF, emits accepted with that number, then clears and hides the
 * window. The event filter records the caret whenever the text box loses the focus. A double click
 * on a tag line (which takes the focus) therefore inserts the tag where the operator was typing.
 * limitText runs on every change and trims the text to the file's width.
 */
#include "macros/ui/MacroEditor.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "macros/MacroSetFile.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

// Built once on the first call and shared after that. The continuation lines start with spaces and
// hold no '>', so tagOfHelpLine gives them an empty tag, which insertTag ignores.
const QStringList& MacroEditor::helpLines() {
    static const QStringList lines = {
        QStringLiteral("<start>                   - Begin transmission "),
        QStringLiteral("<stop>                    - Stop transmission when all to-be-transmitted "),
        QStringLiteral("                            information has been sent"),
        QStringLiteral("<mycall>                  - The operator's callsign "),
        QStringLiteral("<myname>                  - The operator's name "),
        QStringLiteral("<callsign>                - Contents of the callsign textbox"),
        QStringLiteral("<name>                    - Contents of the Name textbox"),
        QStringLiteral("<qth>                     - Contents of the QTH textbox"),
        QStringLiteral("<RSTsent>                 - Contents of the RST sent textbox"),
        QStringLiteral("<RSTrecieved>             - Contents of the RST recieved textbox"),
        QStringLiteral("<LogQSO#>                 - QSO number in the log"),
        QStringLiteral("<UTC>                     - The current UTC time"),
        QStringLiteral("<date>                    - The current UTC date"),
        QStringLiteral("<loc>                     - Contents of the Locator textbox"),
        QStringLiteral("<dxcc>                    - Contents of the DXCC textbox"),
        QStringLiteral("<pskmode>                 - Contents of the PSK RX/TX Mode combobox"),
        QStringLiteral("<clearrx>                 - Clear RX window before transmitting"),
        QStringLiteral("<cleartx>                 - Clear TX textbox"),
        QStringLiteral("<clear_qso>               - Clear the callsign, name, QTH, RST sent, RST"),
        QStringLiteral("<peakIMD>                 - Contents of the peakIMD textbox"),
        QStringLiteral("<cwid>                    - Transmit the CW identification string when transmission"),
        QStringLiteral("                            is complete"),
        QStringLiteral("<enter>                   - The character whose ASCII code is 13"),
        QStringLiteral("<file filename>           - The contents of the designated file with full path"),
        QStringLiteral("<newline>                 - The character whose ASCII code is 10"),
        QStringLiteral("<n>                       - The character whose ASCII code is n (for 0 '= n ' 255)"),
        QStringLiteral("<log_qso>                 - Create a new log record from the information contained"),
        QStringLiteral("                            in the QSO info panel"),
        QStringLiteral("<lasttimeqso>             - Time and Date for last time qso"),
        QStringLiteral("<advance_tx_serial_number>- Increment the contents of the tx serial# textbox"),
        QStringLiteral("<tx_serial_number>        - The contents of the tx serial# textbox"),
        QStringLiteral("<rx_serial_number>        - The contents of the rx serial# textbox"),
        QStringLiteral("<contest_id>              - The contents of the contest textbox"),
        QStringLiteral("<transmit_power>          - The contents of the tx power textbox"),
        QStringLiteral("<version>                 - Version of Morvik"),
    };
    return lines;
}

QString MacroEditor::tagOfHelpLine(const QString& line) {
    const qsizetype close = line.indexOf(u'>', 1);
    return close < 0 ? QString() : line.left(close + 1);
}

MacroEditor::MacroEditor(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MacroEditor"));
    title_ = box(QStringLiteral("MacroTitletext"), QStringLiteral("Macro title"));
    title_->setToolTip(QStringLiteral("macro title - edit as desired"));
    // The title box takes no more than the file's title field, so a saved title is never cut.
    title_->setMaxLength(MacroSetFile::kTitleWidth);
    text_ = named(new QPlainTextEdit, QStringLiteral("MacroEditortext"), QStringLiteral("Macro text"));
    text_->setToolTip(QStringLiteral("macro specification - edit as desired") +
                      QStringLiteral(" (a macro set file holds %1 characters)")
                          .arg(MacroSetFile::kContentsWidth));
    // The filter watches for the focus leaving the text box, which is when caret_ is updated.
    text_->installEventFilter(this);
    connect(text_, &QPlainTextEdit::textChanged, this, &MacroEditor::limitText);
    list_ = named(new QListWidget, QStringLiteral("List1"), QStringLiteral("Macro tags"));
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->addItems(helpLines());
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { insertTag(tagOfHelpLine(item->text())); });
    ok_ = button(QStringLiteral("OKCmd"), QStringLiteral("OK"));
    ok_->setToolTip(QStringLiteral("click to implent changes"));
    cancel_ = button(QStringLiteral("CancelCmd"), QStringLiteral("Cancel"));
    cancel_->setToolTip(QStringLiteral("click to abandon changes"));
    connect(ok_, &QPushButton::clicked, this, [this] {
        QString text = text_->toPlainText();
        // The box holds line breaks as LF while a stored macro keeps CR LF. Converting here
        // matches what Macros::contents hands on.
        text.replace(u'\n', QStringLiteral("\r\n"));
        emit accepted(macroNumber_, title_->text(), text);
        // Clearing comes after the emit, so the signal carries the edited values and the next open
        // starts empty.
        title_->clear();
        text_->clear();
        hide();
    });
    // Cancel abandons the edit: nothing is stored and the window goes.
    connect(cancel_, &QPushButton::clicked, this, [this] {
        title_->clear();
        text_->clear();
        hide();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(title_, 0, 0, 1, 2);
    layout->addWidget(text_, 1, 0, 1, 2);
    layout->addWidget(list_, 2, 0, 1, 2);
    layout->addWidget(ok_, 3, 0);
    layout->addWidget(cancel_, 3, 1);
    resize(640, 520);
}

// The macro number is stored here and sent back on OK, whatever bank the buttons show by then.
void MacroEditor::open(int macroNumber, const QString& windowTitle, const QString& title,
                       const QString& contents) {
    macroNumber_ = macroNumber;
    setWindowTitle(windowTitle);
    title_->setText(title);
    QString shown = contents;
    // CR LF is replaced before a lone CR; in the other order each CR LF would become two line
    // breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    text_->setPlainText(shown);
    // Until the text box has had the focus, a tag goes to the start of the text.
    caret_ = 0;
    show();
    raise();
}

void MacroEditor::insertTag(const QString& tag) {
    if (tag.isEmpty()) {
        return;
    }
    const QString text = text_->toPlainText();
    // The text may have been shortened since the caret was recorded, so the position is clamped to
    // its current length.
    const int at = qBound(0, caret_, int(text.size()));  // the text may have shrunk since
    QTextCursor cursor(text_->document());
    cursor.setPosition(at == 0 && text.isEmpty() ? 0 : at);
    if (at == text.size()) {
        cursor.movePosition(QTextCursor::End);
    }
    cursor.insertText(tag);
    text_->setTextCursor(cursor);
    // The caret moves past the inserted tag, so a second double click appends after the first. For
    // example, caret 5 and "<start>" (7 characters) leave caret_ at 12.
    caret_ = cursor.position();
}

bool MacroEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::FocusOut) {
        // The list takes the focus on a double click, so this position is where the operator last
        // typed.
        caret_ = text_->textCursor().position();
    }
    return QWidget::eventFilter(watched, event);
}

void MacroEditor::limitText() {
    // A macro set file keeps 500 characters of a macro; more would be cut when saved, perhaps
    // the closing <stop>, so the editor takes no more.
    const QString text = text_->toPlainText();
    // Each LF is stored as CR LF and so counts twice. With a width of 500 and 3 line breaks the
    // box keeps at most 497 characters, which are 500 once saved.
    const int limit = MacroSetFile::kContentsWidth - int(text.count(u'\n'));  // CR LF counts two
    if (text.size() > limit) {
        // Blocks textChanged so that setPlainText below does not call limitText again.
        QSignalBlocker block(text_);
        QTextCursor cursor = text_->textCursor();
        // setPlainText moves the cursor, so the old position is restored, clamped to the trimmed
        // end.
        const int position = qMin(cursor.position(), limit);
        text_->setPlainText(text.left(limit));
        cursor = text_->textCursor();
        cursor.setPosition(position);
        text_->setTextCursor(cursor);
    }
}
