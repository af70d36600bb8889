/*
 * Runs an import in two steps, preview and import, and both rebuild the plan from the current
 * file, locator, logbook and DXCC lists through plan(). Preview fills the table with one row per
 * record the plan would add and lists its notes. It is the only place that enables Import, and
 * only when there is something to add. Changing the file or locator disables Import again. On
 * Import the plan is built afresh and committed, and imported() tells the viewer which record
 * numbers were added.
 */
#include "exchange/ui/AdifImportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "exchange/AdifReader.h"
#include "exchange/DxccTables.h"
#include "exchange/ui/FileChooser.h"
#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"

namespace {

// The preview's columns: the file line, then record fields.
struct Column {
    // Captions are Latin-1 and become the table's header labels after the leading Line column.
    const char* title;
    LogField field;
};
// The order here is the table's column order; preview() indexes it from column 1 on.
constexpr Column kColumns[] = {
    {"Time / Date", LogField::QsoDateTime},
    {"Callsign", LogField::Callsign},
    {"Band", LogField::Band},
    {"PSK Mode", LogField::Mode},
    {"Name", LogField::Name},
    {"WW-Locator", LogField::Locator},
    {"DXCC", LogField::Dxcc},
};

}  // namespace

AdifImportDialog::AdifImportDialog(const QString& logbookPath, const QString& programFolder,
                                   const QString& stationLocator, QWidget* parent)
    : QDialog(parent), logbookPath_(logbookPath), programFolder_(programFolder) {
    setObjectName(QStringLiteral("AdifImport"));
    setWindowTitle(QStringLiteral("ADIF Import"));
    file_ = new FileChooser(FileChooser::Kind::Open, QStringLiteral("adifImportFile"),
                            QStringLiteral("ADIF file"),
                            QStringLiteral("ADIF files (*.adi *.adif *.ADI);;All files (*)"));
    locator_ =
        ControlFactory::box(QStringLiteral("adifImportLocator"), QStringLiteral("Own locator"));
    locator_->setText(stationLocator);
    auto* show =
        ControlFactory::button(QStringLiteral("adifImportPreview"), QStringLiteral("Preview"));
    // The extra column is the file line each QSO came from.
    rows_ = ControlFactory::named(new QTableWidget(0, int(std::size(kColumns)) + 1),
                                  QStringLiteral("adifImportRows"), QStringLiteral("QSOs to add"));
    QStringList titles{QStringLiteral("Line")};
    for (const Column& c : kColumns) {
        titles << QString::fromLatin1(c.title);
    }
    rows_->setHorizontalHeaderLabels(titles);
    rows_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rows_->verticalHeader()->hide();
    status_ = ControlFactory::label(QStringLiteral("adifImportStatus"),
                                    QStringLiteral("Choose an ADIF file"));
    status_->setWordWrap(true);
    notes_ = ControlFactory::named(new QPlainTextEdit, QStringLiteral("adifImportNotes"),
                                   QStringLiteral("Notes"));
    notes_->setReadOnly(true);
    // Caps the notes at 10000 lines, so a file full of cut fields cannot grow the box without
    // limit.
    notes_->setMaximumBlockCount(10000);
    import_ = ControlFactory::button(QStringLiteral("adifImportRun"), QStringLiteral("Import"));
    // Stays off until a preview finds records to add.
    import_->setEnabled(false);
    auto* close =
        ControlFactory::button(QStringLiteral("adifImportClose"), QStringLiteral("Close"));

    auto* form = new QFormLayout;
    ControlFactory::addRow(form, QStringLiteral("ADIF file"), file_);
    ControlFactory::addRow(form, QStringLiteral("Own locator"), locator_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(show, QDialogButtonBox::ActionRole);
    buttons->addButton(import_, QDialogButtonBox::ActionRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rows_, 3);
    layout->addWidget(status_);
    layout->addWidget(notes_, 1);
    layout->addWidget(buttons);
    resize(820, 520);

    connect(show, &QPushButton::clicked, this, &AdifImportDialog::preview);
    connect(import_, &QPushButton::clicked, this, &AdifImportDialog::importNow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A changed file or locator needs a new preview before it can be imported.
    connect(file_, &FileChooser::pathChanged, import_, [this] { import_->setEnabled(false); });
    connect(locator_, &QLineEdit::textChanged, import_, [this] { import_->setEnabled(false); });
}

// Setting the path fires pathChanged, which disables Import, and preview() then decides whether to
// turn it back on.
void AdifImportDialog::setInputPath(const QString& path) {
    file_->setPath(path);
    preview();
}

// Reads the ADIF file and the lists again on every call, so no plan is kept between preview and
// import.
AdifImportPlan AdifImportDialog::plan() const {
    return planAdifImport(Logbook(logbookPath_), AdifReader::read(file_->path()),
                          DxccTables::load(programFolder_), locator_->text().trimmed());
}

void AdifImportDialog::preview() {
    // The previous preview is cleared first, so a failed preview never leaves old rows or an
    // enabled Import.
    rows_->setRowCount(0);
    notes_->clear();
    import_->setEnabled(false);
    if (file_->path().isEmpty()) {
        ControlFactory::setCaption(status_, QStringLiteral("Choose an ADIF file"));
        return;
    }
    const AdifImportPlan p = plan();
    if (!p.ok()) {
        ControlFactory::setCaption(status_, p.error + QStringLiteral(": nothing can be imported"));
        return;
    }
    rows_->setRowCount(int(p.records.size()));
    for (int row = 0; row < p.records.size(); ++row) {
        // p.lines runs parallel to p.records, so row n shows where record n came from in the file.
        rows_->setItem(row, 0, new QTableWidgetItem(QString::number(p.lines[row])));
        for (int c = 0; c < int(std::size(kColumns)); ++c) {
            rows_->setItem(row, c + 1,
                           new QTableWidgetItem(p.records[row].trimmed(kColumns[c].field)));
        }
    }
    rows_->resizeColumnsToContents();
    notes_->setPlainText(p.notes.join(u'\n'));
    ControlFactory::setCaption(status_, QStringLiteral("%1 QSOs in the file, %2 duplicates "
                                                       "skipped, %3 to add")
                                            .arg(p.inFile)
                                            .arg(p.duplicates)
                                            .arg(p.records.size()));
    // A file of nothing but duplicates previews cleanly but leaves Import disabled.
    import_->setEnabled(!p.records.isEmpty());
}

void AdifImportDialog::importNow() {
    // The logbook may have grown since the preview: the duplicate check runs again.
    const AdifImportPlan p = plan();
    QString error;
    const int first =
        p.ok() && !p.records.isEmpty() ? commitAdifImport(Logbook(logbookPath_), p, &error) : 0;
    import_->setEnabled(false);
    if (first == 0) {
        ControlFactory::setCaption(
            status_,
            (p.ok() ? (error.isEmpty() ? QStringLiteral("Nothing left to add") : error) : p.error) +
                QStringLiteral(": nothing was added"));
        return;
    }
    const int count = int(p.records.size());
    // With first 41 and a count of 3, this reads "3 QSOs added as records 41-43" in qsoNumberText
    // form.
    ControlFactory::setCaption(status_, QStringLiteral("%1 QSOs added as records %2-%3, %4 "
                                                       "duplicates skipped")
                                            .arg(count)
                                            .arg(LogRecord::qsoNumberText(first),
                                                 LogRecord::qsoNumberText(first + count - 1))
                                            .arg(p.duplicates));
    // Sent only after a successful commit, so a listener can reload and select records first to
    // first + count - 1.
    emit imported(first, count);
}
