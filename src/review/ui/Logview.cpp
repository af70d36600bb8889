/*
 * Builds the log viewer window around a LogViewModel shown in a QTableView, with buttons that
 * switch the model's grid, sort it, write reports and exports, or ask others through signals to
 * mail, look up or ADIF-export the chosen QSOs. The logbook path comes from the session each time
 * the window is shown, so a changed session loads a new logbook and an unchanged one is refreshed.
 * Each view button refreshes the model before switching content, and every model reset passes
 * through gridChanged(), which sets column widths, the count label and whether Html is enabled.
 * currentColumn_ tracks the column the Sort button acts on.
 */
#include "review/ui/Logview.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "lists/CountryList.h"
#include "lists/DxccList.h"
#include "logbook/Logbook.h"
#include "review/LogExport.h"
#include "review/LogViewModel.h"
#include "review/ui/EditLog.h"
#include "widgets/ControlFactory.h"
#include "widgets/Twips.h"

using namespace ControlFactory;

Logview::Logview(const Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window),
      session_(session),
      model_(new LogViewModel(this)),
      grid_(new QTableView),
      label1_(label(QStringLiteral("Label1"), QString())),
      fullLog_(button(QStringLiteral("Command5"), QStringLiteral("Full Log"))),
      dxcc_(button(QStringLiteral("Command7"), QStringLiteral("DXCC"))),
      iota_(button(QStringLiteral("Command11"), QStringLiteral("IOTA"))),
      emailList_(button(QStringLiteral("Command8"), QStringLiteral("Email List"))),
      wwlList_(button(QStringLiteral("Command9"), QStringLiteral("WWL List"))),
      sort_(button(QStringLiteral("Command6"), QStringLiteral("Sort"))),
      html_(button(QStringLiteral("Command2"), QStringLiteral("Html"))),
      export_(button(QStringLiteral("Command12"), QStringLiteral("Export Log"))),
      sendMail_(button(QStringLiteral("Command13"), QStringLiteral("Send Mail"))),
      callbook_(button(QStringLiteral("Command10"), QStringLiteral("Callbook"))),
      convert_(button(QStringLiteral("Command1"), QStringLiteral("Konverter"))),
      openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("Logview"));
    setWindowTitle(QStringLiteral("LogView"));
    setAccessibleName(windowTitle());
    label1_->setAccessibleName(QStringLiteral("Count"));

    grid_->setObjectName(QStringLiteral("Flex1"));
    grid_->setAccessibleName(QStringLiteral("Logbook"));
    grid_->setToolTip(QStringLiteral("Click on yellow box in each colum, to sort."));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->horizontalHeader()->setSectionsClickable(true);
    grid_->horizontalHeader()->setHighlightSections(false);
    html_->setToolTip(QStringLiteral("Shows the log of selected STYLE in explorer."));
    callbook_->setToolTip(QStringLiteral("Look the callsign up in the callbook"));

    // Every model reset, whether from a view button or from a refresh that rebuilt the grid,
    // updates widths and counts.
    connect(model_, &QAbstractItemModel::modelReset, this, &Logview::gridChanged);
    // Clicking a title only picks the column for Sort; it does not sort by itself.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &Logview::setCurrentColumn);
    // Moving the current cell also moves the column Sort will use.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    currentColumn_ = current.column();
                }
            });
    // Model row r is grid row r + 1; rows that are not contacts open no editor.
    connect(grid_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { openEditor(index.row() + 1); });

    connect(fullLog_, &QPushButton::clicked, this, &Logview::show_full_log);
    connect(dxcc_, &QPushButton::clicked, this, &Logview::show_dxcc);
    connect(iota_, &QPushButton::clicked, this, &Logview::show_iota);
    connect(emailList_, &QPushButton::clicked, this, &Logview::showEmailList);
    connect(wwlList_, &QPushButton::clicked, this, &Logview::showWwlList);
    connect(sort_, &QPushButton::clicked, this, &Logview::sort_by_current_column);
    connect(html_, &QPushButton::clicked, this, &Logview::showReport);
    connect(export_, &QPushButton::clicked, this, &Logview::exportLog);
    connect(convert_, &QPushButton::clicked, this, &Logview::convert_old_log);
    connect(sendMail_, &QPushButton::clicked, this, [this] {
        // Mail and callbook act only when the current row is a contact; the QSO is remembered in
        // selectedQso_.
        if (const int n = currentQso()) {
            selectedQso_ = n;
            emit sendMailRequested(n);
        }
    });
    connect(callbook_, &QPushButton::clicked, this, [this] {
        if (const int n = currentQso()) {
            selectedQso_ = n;
            emit callbookLookupRequested(n, model_->log().trimmed(n, LogField::Callsign));
        }
    });

    buildLayout();
    // 12000 x 7000 twips, converted to pixels through this window.
    resize(twipsToPixelsX(12000, this), twipsToPixelsY(7000, this));
}

Logview::~Logview() = default;

EditLog* Logview::editor() const {
    return editor_;
}

void Logview::buildLayout() {
    auto* print = ControlFactory::frame(QStringLiteral("Frame1"), QStringLiteral("Print"));
    auto* printLayout = new QHBoxLayout(print);
    printLayout->addWidget(html_);

    auto* views = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(fullLog_), static_cast<QWidget*>(dxcc_),
                       static_cast<QWidget*>(iota_), static_cast<QWidget*>(emailList_),
                       static_cast<QWidget*>(wwlList_), static_cast<QWidget*>(sort_)}) {
        views->addWidget(w);
    }
    views->addWidget(label1_);
    views->addStretch(1);

    auto* actions = new QHBoxLayout;
    actions->addWidget(print);
    for (QWidget* w : {static_cast<QWidget*>(export_), static_cast<QWidget*>(sendMail_),
                       static_cast<QWidget*>(callbook_), static_cast<QWidget*>(convert_)}) {
        actions->addWidget(w);
    }
    auto* adifExport = button(QStringLiteral("AdifExport"), QStringLiteral("ADIF Export"));
    adifExport->setToolTip(QStringLiteral("Write the QSOs shown to an ADIF file"));
    // Exports the QSOs in the grid's present content and order (see shownQsos()).
    connect(adifExport, &QPushButton::clicked, this, [this] { emit adifExportRequested(shownQsos()); });
    auto* adifImport = button(QStringLiteral("AdifImport"), QStringLiteral("ADIF Import"));
    adifImport->setToolTip(QStringLiteral("Add the QSOs of an ADIF file to the logbook"));
    connect(adifImport, &QPushButton::clicked, this, &Logview::adifImportRequested);
    actions->addWidget(adifExport);
    actions->addWidget(adifImport);
    actions->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addLayout(views);
    layout->addLayout(actions);
}

QVector<int> Logview::shownQsos() const {
    QVector<int> qsos;
    // Starts at grid row 1, past the titles. DXCC and IOTA grids give an empty list; in the e-mail
    // list a QSO with two addresses appears twice.
    for (int row = 1; row < model_->gridRowCount(); ++row) {
        if (const int n = model_->qsoNumberAt(row)) {
            qsos.append(n);
        }
    }
    return qsos;
}

QString Logview::logbookPath() const {
    // The session's log file name, or the name Logbook derives from the station callsign when none
    // is set, inside LogData.
    const QString name = session_.logFileName.isEmpty()
                             ? Logbook::fileNameFor(session_.station.callsign)
                             : session_.logFileName;
    return ProgramFolder::filePath(QStringLiteral("LogData/") + name);
}

QString Logview::reportPath() {
    return ProgramFolder::path() + QStringLiteral("/Log.html");
}

void Logview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A session that now names another logbook loads it and shows the full log; otherwise changes
    // made while hidden are picked up.
    if (model_->log().path() != logbookPath()) {
        model_->setLogbook(logbookPath());
    } else {
        model_->refresh();
    }
}

void Logview::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}

void Logview::gridChanged() {
    const int columns = model_->gridColumnCount();
    for (int c = 0; c < columns; ++c) {
        // A width of 0 twips means the header's default width.
        const int twips = model_->column(c).widthTwips;
        grid_->setColumnWidth(c, twips > 0 ? twipsToPixelsX(twips, grid_)
                                           : grid_->horizontalHeader()->defaultSectionSize());
    }
    // A new grid may have fewer columns; with none, currentColumn_ becomes -1, which
    // sortByCurrentColumn() ignores.
    currentColumn_ = qMin(currentColumn_, columns - 1);
    const GridContent content = model_->content();
    // E-mail and locator lists have no report.
    html_->setEnabled(content != GridContent::Email && content != GridContent::Wwl);
    // The counts follow the grid, also when it follows a logged QSO.
    if (content == GridContent::Dxcc) {
        const int total = CountryList::count(CountryList::pathIn(ProgramFolder::path()));
        // Entities shown over the entries of the country list, e.g. 57 of 340 gives "57/340".
        // Other grids leave the label as it was.
        setCount(QStringLiteral("%1/%2").arg(model_->rowCount()).arg(total));
    } else if (content == GridContent::Iota) {
        setCount(QString::number(model_->rowCount()));
    }
}

void Logview::setCount(const QString& text) {
    setCaption(label1_, text);
    label1_->setAccessibleName(QStringLiteral("Count ") + text);
}

void Logview::setCurrentColumn(int column) {
    if (column < 0 || column >= model_->gridColumnCount()) {
        return;
    }
    currentColumn_ = column;
    // With rows present the current cell moves to that column, keeping its row, or row 0 when none
    // is current.
    if (model_->rowCount() > 0) {
        const int row = qMax(0, grid_->currentIndex().row());
        grid_->setCurrentIndex(model_->index(row, column));
    }
}

void Logview::show_full_log() {
    // Each view button re-reads the file first, so the grid is built from the latest records;
    // refresh() may itself reset the model before the show call resets it again.
    model_->refresh();
    model_->showFullLog();
}

void Logview::show_dxcc() {
    model_->refresh();
    model_->showDxcc();
}

void Logview::show_iota() {
    model_->refresh();
    model_->showIota();
    // Showing IOTA also writes the IOTA view report to reportPath().
    HtmlReport::write(reportPath(), HtmlReport::Kind::IotaView, *model_, reportHead());
}

void Logview::showEmailList() {
    model_->refresh();
    model_->showEmailList();
}

void Logview::showWwlList() {
    model_->refresh();
    model_->showWwlList(session_.station.locator);
}

void Logview::sort_by_current_column() {
    model_->sortByCurrentColumn(currentColumn_);
}

HtmlReport::Head Logview::reportHead() const {
    return HtmlReport::Head{windowTitle(),         session_.station.callsign,
                            session_.station.name, MORVIK_VERSION_MAJOR,
                            MORVIK_VERSION_MINOR,  MORVIK_VERSION_REVISION};
}

void Logview::showReport() {
    // The report kind follows the grid shown; e-mail and locator lists return before writing, as
    // the Html button is also disabled for them.
    HtmlReport::Kind kind = HtmlReport::Kind::Full;
    switch (model_->content()) {
        case GridContent::Full:
            kind = HtmlReport::Kind::Full;
            break;
        case GridContent::Dxcc:
            kind = HtmlReport::Kind::Dxcc;
            break;
        case GridContent::Iota:
            kind = HtmlReport::Kind::Iota;
            break;
        case GridContent::Email:
        case GridContent::Wwl:
            return;  // these lists have no report
    }
    const QString path = reportPath();
    // A report that cannot be written is reported and not opened.
    if (!HtmlReport::write(path, kind, *model_, reportHead())) {
        message(QStringLiteral("ReportFailed"), QStringLiteral("Could not write ") + path, true);
        return;
    }
    // Opened through openUrl_, which by default hands the file to the desktop.
    openUrl_(QUrl::fromLocalFile(path));
}

void Logview::exportLog() {
    // The notice comes first; then the grid is sorted ascending by column 0 and the cursor set on
    // its first cell before the file is written.
    message(QStringLiteral("ExportNotice"), LogExport::notice());
    model_->sortAscending(0);
    if (model_->rowCount() > 0) {
        grid_->setCurrentIndex(model_->index(0, 0));
    }
    currentColumn_ = 0;
    const QString path = LogExport::pathFor(ProgramFolder::ensureFolder(QStringLiteral("LogData")),
                                            session_.station.callsign);
    if (!LogExport::write(path, *model_)) {
        message(QStringLiteral("ExportFailed"), QStringLiteral("Could not write ") + path, true);
    }
}

void Logview::convert_old_log() {
    const QString target =
        oldLogConversionPath(ProgramFolder::ensureFolder(QStringLiteral("LogData")));
    // A negative result from convertOldLog() means failure.
    if (convertOldLog(logbookPath(), target) < 0) {
        message(
            QStringLiteral("ConvertFailed"),
            QStringLiteral("Could not convert ") + logbookPath() + QStringLiteral(" to ") + target,
            true);
        return;
    }
    message(QStringLiteral("ConvertDone"), QStringLiteral("OK"));
}

int Logview::currentQso() const {
    const QModelIndex current = grid_->currentIndex();
    // Model row r is grid row r + 1; 0 when no cell is current or the row is not a contact.
    return current.isValid() ? model_->qsoNumberAt(current.row() + 1) : 0;
}

void Logview::openEditor(int gridRow) {
    const int n = model_->qsoNumberAt(gridRow);
    // Rows that name no QSO open nothing.
    if (n == 0) {
        return;
    }
    selectedQso_ = n;
    const QString lister = ProgramFolder::filePath(QStringLiteral("Lister"));
    // Band and mode lists are read from the program's Lister folder.
    const EditLog::Files files{logbookPath(), lister + QStringLiteral("/Band.lst"),
                               lister + QStringLiteral("/Modes.lst")};
    const LogRecordEditor::Context context{DxccList::pathIn(ProgramFolder::path()),
                                           session_.station.locator};
    // Only one editor at a time: an open one is closed before the next is made.
    if (editor_) {
        editor_->close();
    }
    // The record is taken from the model's copy in memory, not re-read from the file.
    editor_ = new EditLog(files, n, model_->log().record(n), context, this);
    // The window deletes itself when closed.
    editor_->setAttribute(Qt::WA_DeleteOnClose);
    // A successful save re-reads the logbook, so the rewritten record shows in the grid.
    connect(editor_, &EditLog::saved, model_, &LogViewModel::refresh);
    editor_->show();
}

void Logview::message(const QString& name, const QString& text, bool warning) {
    // Modal; the object name lets each message be found by name.
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, windowTitle(), text,
                    QMessageBox::Ok, this);
    box.setObjectName(name);
    box.exec();
}
