/*
 * Presents the logbook as a Qt table model whose rows are either record indexes (full log) or rows
 * built by LogViews, both reached through order_, the grid order of source rows. show() picks a
 * content, rebuilds its rows in log order and starts unsorted. sortByCurrentColumn() and
 * sortAscending() only permute order_. refresh(), driven by the file watch or by callers, asks
 * LogRecordStore what changed and either inserts appended rows or resets and rebuilds, applying
 * the last sort again.
 */
#include "review/LogViewModel.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <numeric>

#include "review/GridSort.h"
#include "review/LogViews.h"

namespace {
// Appended to the title of the sorted column; sortByCurrentColumn() removes it again by chopping
// its two characters.
constexpr auto kSortMarker = " *";

// The record field each column of the full log shows; column 0 is the QSO number.
constexpr LogField kFullColumns[] = {
    LogField::QsoDateTime,  // unused: the QSO number
    LogField::Callsign,    LogField::Dxcc, LogField::Name,        LogField::Qth,
    LogField::Iota,        LogField::Info, LogField::QsoDateTime, LogField::RstSent,
    LogField::RstReceived, LogField::Mode, LogField::ImdValue,    LogField::AudioFrequency,
    LogField::Locator};
}  // namespace

LogViewModel::LogViewModel(QObject* parent) : QAbstractTableModel(parent) {
    columns_ = columnsFor(GridContent::Full);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &LogViewModel::refresh);
    // A logbook created or replaced after the watch began shows up as a folder change.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &LogViewModel::refresh);
}

void LogViewModel::setLogbook(const QString& path) {
    // load() replaces every record, so it runs inside a model reset; showFullLog() afterwards
    // rebuilds order_ for the new record count.
    beginResetModel();
    log_.load(path);
    endResetModel();
    watch();
    showFullLog();
}

void LogViewModel::watch() {
    // Every old path is removed first, so repeated calls (one per refresh) never pile up watches.
    if (!watcher_.files().isEmpty()) {
        watcher_.removePaths(watcher_.files());
    }
    if (!watcher_.directories().isEmpty()) {
        watcher_.removePaths(watcher_.directories());
    }
    const QFileInfo file(log_.path());
    if (file.exists()) {
        watcher_.addPath(file.absoluteFilePath());
    }
    if (file.absoluteDir().exists()) {
        watcher_.addPath(file.absolutePath());
    }
}

void LogViewModel::showFullLog() {
    show(GridContent::Full);
}

int LogViewModel::showDxcc() {
    show(GridContent::Dxcc);
    return int(rows_.size());
}

int LogViewModel::showIota() {
    show(GridContent::Iota);
    return int(rows_.size());
}

void LogViewModel::showEmailList() {
    show(GridContent::Email);
}

void LogViewModel::showWwlList(const QString& ownLocator) {
    ownLocator_ = ownLocator;
    show(GridContent::Wwl);
}

void LogViewModel::show(GridContent content) {
    beginResetModel();
    content_ = content;
    // E-mail and locator lists leave viewStyle_ at the last of these three, so a report still
    // follows that view.
    if (content == GridContent::Full || content == GridContent::Dxcc ||
        content == GridContent::Iota) {
        viewStyle_ = content;
    }
    // A fresh grid stands in log order with the marker on its first column; the sort state
    // starts there too, so the marker always names the column the grid is sorted by.
    columns_ = columnsFor(content);
    sortColumn_ = 0;
    direction_ = Direction::None;
    rebuildRows();
    endResetModel();
}

void LogViewModel::rebuildRows() {
    switch (content_) {
        case GridContent::Full:
            rows_.clear();
            break;
        case GridContent::Dxcc:
            rows_ = LogViews::dxccRows(log_);
            break;
        case GridContent::Iota:
            rows_ = LogViews::iotaRows(log_);
            break;
        case GridContent::Email:
            rows_ = LogViews::emailRows(log_);
            break;
        case GridContent::Wwl:
            rows_ = LogViews::wwlRows(log_, ownLocator_);
            break;
    }
    // For the full log order_ holds 0-based record indexes (record n is n - 1); for built grids it
    // holds indexes into rows_. Both start in log order: 0, 1, 2, ...
    order_.resize(content_ == GridContent::Full ? log_.count() : int(rows_.size()));
    std::iota(order_.begin(), order_.end(), 0);
}

void LogViewModel::refresh() {
    watch();  // a replaced file needs a new watch
    const LogRecordStore::Change change = log_.refresh();
    if (!change.any()) {
        return;
    }
    // Only an unsorted full log can take appended records as new rows at its end; any other
    // change, or a sort that could place new rows anywhere, rebuilds the grid.
    const bool plainAppend = content_ == GridContent::Full && !change.reloaded &&
                             change.rewritten.isEmpty() && direction_ == Direction::None;
    if (plainAppend) {
        // Example: 100 records shown and 3 appended gives first = 100, rows 100..102 inserted and
        // order_ extended by 100, 101, 102.
        const int first = int(order_.size());
        beginInsertRows(QModelIndex(), first, log_.count() - 1);
        for (int n = change.firstAppended; n <= log_.count(); ++n) {
            order_.append(n - 1);
        }
        endInsertRows();
        return;
    }
    // The rebuilt rows stand in log order, so the last sort is applied again with its saved column
    // and direction.
    beginResetModel();
    rebuildRows();
    if (direction_ != Direction::None) {
        sortRows(sortColumn_, direction_ == Direction::Ascending);
    }
    endResetModel();
}

void LogViewModel::sortByCurrentColumn(int column) {
    if (column < 0 || column >= columns_.size()) {
        return;
    }
    // Toggles only on the column already sorted ascending: column 3 pressed three times goes
    // ascending, descending, ascending; a new column always starts ascending.
    const bool ascending = column != sortColumn_ || direction_ != Direction::Ascending;
    // The marker leaves the previous sort column before it is added to the new one, so only one
    // title carries it.
    QString& last = columns_[sortColumn_].title;
    if (last.endsWith(u'*')) {
        last.chop(2);
    }
    sortColumn_ = column;
    direction_ = ascending ? Direction::Ascending : Direction::Descending;
    columns_[column].title += QLatin1String(kSortMarker);
    emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    // Only the order of rows changes, not their number, so a layout change suffices instead of a
    // reset.
    emit layoutAboutToBeChanged();
    sortRows(column, ascending);
    emit layoutChanged();
}

void LogViewModel::sortAscending(int column) {
    if (column == sortColumn_) {
        direction_ = Direction::Descending;  // so the toggle comes out ascending
    }
    sortByCurrentColumn(column);
}

void LogViewModel::sortRows(int column, bool ascending) {
    // Keys for the rows in their present grid order, so equal cells keep that order.
    std::vector<GridSort::Key> keys(order_.size());
    std::vector<QByteArray> texts;
    if (content_ == GridContent::Full) {
        for (int i = 0; i < order_.size(); ++i) {
            const int n = order_[i] + 1;
            if (column == 0) {
                // The QSO number column sorts on a numeric key built from n, not on its text.
                keys[i] = GridSort::Key{{}, true, double(n)};
            } else {
                keys[i] = GridSort::keyFor(log_.field(n, kFullColumns[column]));
            }
        }
    } else {
        texts.resize(order_.size());
        for (int i = 0; i < order_.size(); ++i) {
            texts[i] = rows_[order_[i]].value(column).toLatin1();
            keys[i] = GridSort::keyFor(texts[i]);
        }
    }
    const QVector<int> sorted = GridSort::order(keys, ascending);
    // sorted lists positions in keys, which are positions in order_; mapping them back gives
    // source rows. Example: order_ [5, 2, 9] with sorted [1, 0, 2] becomes [2, 5, 9].
    QVector<int> reordered(order_.size());
    for (int i = 0; i < sorted.size(); ++i) {
        reordered[i] = order_[sorted[i]];
    }
    order_ = std::move(reordered);
}

QString LogViewModel::sourceCell(int sourceRow, int column) const {
    if (content_ != GridContent::Full) {
        return rows_.at(sourceRow).value(column);
    }
    const int n = sourceRow + 1;
    return column == 0 ? LogRecord::qsoNumberText(n) : log_.trimmed(n, kFullColumns[column]);
}

QString LogViewModel::cell(int gridRow, int column) const {
    if (column < 0 || column >= columns_.size() || gridRow < 0 || gridRow >= gridRowCount()) {
        return {};
    }
    return gridRow == 0 ? columns_.at(column).title : sourceCell(order_.at(gridRow - 1), column);
}

int LogViewModel::qsoNumberAt(int gridRow) const {
    // DXCC and IOTA rows list entities and references, not contacts, so they name no QSO.
    if (content_ == GridContent::Dxcc || content_ == GridContent::Iota || gridRow < 1 ||
        gridRow >= gridRowCount()) {
        return 0;
    }
    bool ok = false;
    // The first cell is parsed rather than mapped through order_, so the full, e-mail and locator
    // grids answer alike; text that is not a whole number gives 0.
    const int n = cell(gridRow, 0).toInt(&ok);
    return ok && n >= 1 && n <= log_.count() ? n : 0;
}

int LogViewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(order_.size());
}

int LogViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant LogViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        // Model row r is grid row r + 1, because grid row 0 holds the titles.
        return cell(index.row() + 1, index.column());
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(columns_.at(index.column()).alignment);
    }
    return {};
}

QVariant LogViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (role) {
        case Qt::DisplayRole:
            return columns_.at(section).title;
        case Qt::BackgroundRole:
            return QColor(255, 255, 0);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columns_.at(section).alignment);
        default:
            return {};
    }
}
