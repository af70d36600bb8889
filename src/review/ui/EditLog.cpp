/*
 * Shows one logbook record as rows of titles and values and edits it through a LogRecordEditor,
 * which holds the values. Key presses on the grid are filtered: typing on an editable value opens
 * the text box over that cell, and Enter on a list row opens the list. Enter in an overlay commits
 * to editor_, redraws every value and moves to the next row; Escape drops the edit. editRow_ names
 * the row being edited, -1 when none. Only saveAndExit() writes to the logbook, through
 * Logbook::rewrite().
 */
#include "review/ui/EditLog.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"
#include "widgets/Twips.h"

namespace {
const QColor kYellow(255, 255, 0);
}

EditLog::EditLog(const Files& files, int qsoNumber, const LogRecord& record,
                 const LogRecordEditor::Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      files_(files),
      editor_(qsoNumber, record, context),
      grid_(new QTableWidget(LogRecordEditor::kRows, 2)),
      indtast_(ControlFactory::box(QStringLiteral("Indtast"), QStringLiteral("Value"))),
      combo_(new QComboBox),
      save_(ControlFactory::button(QStringLiteral("Command1"), QStringLiteral("Save and Exit"))) {
    setObjectName(QStringLiteral("EditLog"));
    setWindowTitle(QStringLiteral("Edit Log"));
    setAccessibleName(windowTitle());

    grid_->setObjectName(QStringLiteral("Flex1"));
    grid_->setAccessibleName(QStringLiteral("Log record"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The cells themselves are never edited; all input goes through the overlay editors.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setColumnWidth(0, twipsToPixelsX(1800, this));
    grid_->setColumnWidth(1, twipsToPixelsX(5000, this));
    for (int row = 0; row < LogRecordEditor::kRows; ++row) {
        auto* title = new QTableWidgetItem(LogRecordEditor::title(row));
        title->setBackground(kYellow);
        title->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(row, 0, title);
        auto* value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (row == 0) {
            value->setBackground(kYellow);
        }
        grid_->setItem(row, 1, value);
    }
    showValues();
    grid_->setCurrentCell(1, 1);
    // The filter on the grid turns key presses into edits (see gridKey()).
    grid_->installEventFilter(this);

    // The overlay editors live on the grid's viewport, hidden until an edit starts.
    indtast_->setParent(grid_->viewport());
    indtast_->hide();
    indtast_->installEventFilter(this);
    // textEdited fires only for user input, not for setText(), so upper-casing here does not call
    // itself again; the cursor is restored because setText() moves it to the end.
    connect(indtast_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (LogRecordEditor::isUpperCase(editRow_) && text != text.toUpper()) {
            const int cursor = indtast_->cursorPosition();
            indtast_->setText(text.toUpper());
            indtast_->setCursorPosition(cursor);
        }
    });
    ControlFactory::named(combo_, QStringLiteral("Combo1"), QStringLiteral("Choice"));
    combo_->setParent(grid_->viewport());
    combo_->hide();
    combo_->installEventFilter(this);
    // Choosing an item with the mouse commits it just as Enter does.
    connect(combo_, &QComboBox::activated, this, &EditLog::endList);

    connect(save_, &QPushButton::clicked, this, &EditLog::saveAndExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(save_, 0, Qt::AlignLeft);
    // The minimum height fits every row plus the frame, so the whole record is seen without
    // scrolling.
    const int tall = grid_->rowHeight(0) * LogRecordEditor::kRows + 2 * grid_->frameWidth();
    grid_->setMinimumSize(grid_->columnWidth(0) + grid_->columnWidth(1) + 2 * grid_->frameWidth(),
                          tall);
}

void EditLog::showValues() {
    for (int row = 0; row < LogRecordEditor::kRows; ++row) {
        grid_->item(row, 1)->setText(editor_.value(row));
    }
}

bool EditLog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == grid_) {
        return gridKey(key);
    }
    // In the overlays only Enter and Escape are taken; every other key edits as usual.
    if (watched == indtast_ || watched == combo_) {
        if (enter) {
            watched == indtast_ ? endText() : endList();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancelEdit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool EditLog::gridKey(QKeyEvent* key) {
    const int row = grid_->currentRow();
    // Keys on titles or on rows that cannot be edited go to the grid unchanged.
    if (grid_->currentColumn() != 1 || !LogRecordEditor::isEditable(row)) {
        return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Enter opens the list on rows that have one; on other rows it stays with the grid.
        if (LogRecordEditor::hasList(row)) {
            startList(row);
            return true;
        }
        return false;
    }
    const QString text = key->text();
    // Tab, Backtab and Escape carry text too, so they are excluded by key to keep moving about the
    // grid.
    if (text.isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        key->key() == Qt::Key_Escape) {
        return false;  // moving about
    }
    // The typed key starts the edit, and editor_ decides the text the box opens with.
    startText(row, editor_.editStart(row, text));
    return true;
}

void EditLog::placeOver(QWidget* editor, int row) {
    editor->setAccessibleName(LogRecordEditor::title(row));  // the row it edits
    // The overlay takes the value cell's rectangle and the focus, so the next keys reach it and
    // its filter.
    editor->setGeometry(grid_->visualItemRect(grid_->item(row, 1)));
    editor->setFont(grid_->font());
    editor->show();
    editor->raise();
    editor->setFocus();
}

void EditLog::startText(int row, const QString& text) {
    editRow_ = row;
    indtast_->setText(text);
    // Cursor at the end, so typing continues after the opening text.
    indtast_->setCursorPosition(int(text.size()));
    placeOver(indtast_, row);
}

void EditLog::startList(int row) {
    editRow_ = row;
    combo_->clear();
    combo_->addItems(LogRecordEditor::readListFile(
        row == LogRecordEditor::kBandRow ? files_.bandList : files_.modeList));
    // An empty list leaves no item current, and endList() then leaves the value unchanged.
    combo_->setCurrentIndex(combo_->count() > 0 ? 0 : -1);
    placeOver(combo_, row);
}

void EditLog::endText() {
    const int row = editRow_;
    editor_.enterText(row, indtast_->text());
    indtast_->clear();
    indtast_->hide();
    moveOn(row);
}

void EditLog::endList() {
    const int row = editRow_;
    // Returns at once when no list edit is open, so a second commit after the list closed does
    // nothing.
    if (row < 0 || !combo_->isVisible()) {
        return;
    }
    if (combo_->currentIndex() >= 0) {
        editor_.chooseListLine(row, combo_->currentText());
    }
    combo_->clear();
    combo_->hide();
    moveOn(row);
}

void EditLog::cancelEdit() {
    const int row = editRow_;
    editRow_ = -1;
    indtast_->clear();
    indtast_->hide();
    combo_->clear();
    combo_->hide();
    // Back to the edited row's value, or row 1 when the row was 0 or no edit was open.
    grid_->setCurrentCell(qMax(row, 1), 1);
    grid_->setFocus();
}

void EditLog::moveOn(int row) {
    editRow_ = -1;
    showValues();
    grid_->setCurrentCell(LogRecordEditor::nextRow(row), 1);
    grid_->setFocus();
}

void EditLog::saveAndExit() {
    QMessageBox ask(QMessageBox::Question, windowTitle(),
                    QStringLiteral("Sure to save changes????"), QMessageBox::Yes | QMessageBox::No,
                    this);
    ask.setObjectName(QStringLiteral("SureToSave"));
    // No closes the window without writing.
    if (ask.exec() == QMessageBox::Yes) {
        const int n = editor_.qsoNumber();
        // A failed rewrite returns before close(), keeping the window and its values for another
        // try.
        if (!Logbook(files_.logbook).rewrite(n, editor_.record())) {
            QMessageBox failed(QMessageBox::Warning, windowTitle(),
                               QStringLiteral("QSO %1 could not be saved in %2")
                                   .arg(LogRecord::qsoNumberText(n), files_.logbook),
                               QMessageBox::Ok, this);
            failed.setObjectName(QStringLiteral("SaveFailed"));
            failed.exec();
            return;
        }
        emit saved(n);
    }
    close();
}
