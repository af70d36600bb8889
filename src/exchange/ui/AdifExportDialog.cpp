/*
 * Builds the export form from the logbook path, the record numbers to export and the station data.
 * When Export is clicked, it hands everything to exportAdif with DXCC tables freshly loaded from
 * the program folder. The outcome goes to the status label and the notes box, and the exported()
 * signal is sent only after a successful write. The dialog can be used again: each click validates
 * and exports anew.
 */
#include "exchange/ui/AdifExportDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/AdifConvert.h"
#include "exchange/AdifExport.h"
#include "exchange/DxccTables.h"
#include "exchange/ui/FileChooser.h"
#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"

AdifExportDialog::AdifExportDialog(const QString& logbookPath, const QVector<int>& records,
                                   const QString& programFolder, const QString& stationCallsign,
                                   const QString& stationLocator, QWidget* parent)
    : QDialog(parent), logbookPath_(logbookPath), records_(records), programFolder_(programFolder) {
    setObjectName(QStringLiteral("AdifExport"));
    setWindowTitle(QStringLiteral("ADIF Export"));
    // The count is what the label shows; an empty list means the whole logbook, so its records are
    // counted from the file.
    const int count = records.isEmpty() ? Logbook(logbookPath).count() : int(records.size());
    auto* what = ControlFactory::label(QStringLiteral("adifExportWhat"),
                                       records.isEmpty()
                                           ? QStringLiteral("The whole logbook: %1 QSOs").arg(count)
                                           : QStringLiteral("The rows shown: %1 QSOs").arg(count));
    callsign_ = ControlFactory::box(QStringLiteral("adifExportCallsign"),
                                    QStringLiteral("Station callsign"));
    // An empty station callsign falls back to the one the logbook itself gives.
    callsign_->setText(stationCallsign.isEmpty() ? callsignOfLogbook(logbookPath)
                                                 : stationCallsign);
    locator_ =
        ControlFactory::box(QStringLiteral("adifExportLocator"), QStringLiteral("Own locator"));
    locator_->setText(stationLocator);
    file_ = new FileChooser(FileChooser::Kind::Save, QStringLiteral("adifExportFile"),
                            QStringLiteral("ADIF file"), QStringLiteral("ADIF files (*.adi)"));
    // The default file sits beside the logbook under the same name with the last suffix swapped,
    // so "club.main.dat" becomes "club.main.adi".
    file_->setPath(QFileInfo(logbookPath).absolutePath() + u'/' +
                   QFileInfo(logbookPath).completeBaseName() + QStringLiteral(".adi"));
    export_ = ControlFactory::button(QStringLiteral("adifExportRun"), QStringLiteral("Export"));
    auto* close =
        ControlFactory::button(QStringLiteral("adifExportClose"), QStringLiteral("Close"));
    status_ = ControlFactory::label(QStringLiteral("adifExportStatus"), QString());
    notes_ = ControlFactory::named(new QPlainTextEdit, QStringLiteral("adifExportNotes"),
                                   QStringLiteral("Notes"));
    notes_->setReadOnly(true);

    auto* form = new QFormLayout;
    form->addRow(what);
    ControlFactory::addRow(form, QStringLiteral("Station callsign"), callsign_);
    ControlFactory::addRow(form, QStringLiteral("Own locator"), locator_);
    ControlFactory::addRow(form, QStringLiteral("ADIF file"), file_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(export_, QDialogButtonBox::ActionRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(notes_, 1);
    layout->addWidget(buttons);
    // Close rejects the dialog even after a successful export, so callers should rely on
    // exported() rather than the dialog's result.
    connect(export_, &QPushButton::clicked, this, &AdifExportDialog::exportNow);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void AdifExportDialog::setOutputPath(const QString& path) {
    file_->setPath(path);
}

// Checks run in order, locator first and then file path, and each failure leaves the status text
// and returns without writing.
void AdifExportDialog::exportNow() {
    notes_->clear();
    const QString locator = locator_->text().trimmed();
    if (!locator.isEmpty() && !AdifConvert::isGridSquare(locator)) {
        ControlFactory::setCaption(status_, QStringLiteral("\"%1\" is no locator").arg(locator));
        return;
    }
    if (file_->path().isEmpty()) {
        ControlFactory::setCaption(status_, QStringLiteral("Choose the ADIF file to write"));
        return;
    }
    // The DXCC lists are loaded on every click, so edits to the list files apply without reopening
    // the dialog.
    const AdifExportResult r =
        exportAdif(Logbook(logbookPath_), records_, file_->path(), DxccTables::load(programFolder_),
                   {callsign_->text().trimmed(), locator});
    // Notes are shown even when the export failed, since they can explain the error.
    notes_->setPlainText(r.notes.join(u'\n'));
    if (!r.ok()) {
        ControlFactory::setCaption(status_, r.error);
        return;
    }
    ControlFactory::setCaption(status_, QStringLiteral("%1 QSOs written to %2, %3 skipped")
                                            .arg(r.written)
                                            .arg(file_->path())
                                            .arg(r.skipped));
    emit exported(file_->path(), r.written);
}
