#pragma once

#include <QAbstractTableModel>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QVector>

#include "review/GridColumn.h"
#include "review/LogRecordStore.h"

// The log viewer's grid as a Qt model over the logbook. The file is read once when the
// logbook is set; afterwards the model follows it (a watch on the file, or refresh() from
// whoever appended or rewrote a record), so a large log opens and sorts without decoding
// every record. The full log is shown straight from the records; the DXCC, IOTA, e-mail and
// locator grids are built from them.
//
// The grid's row 0 is the title row (the model's horizontal header: yellow, sort marker " *");
// grid row r >= 1 is model row r - 1. cell() and gridRowCount() count the title row, as the
// reports and the export do.
class LogViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Direction { None, Ascending, Descending };

    explicit LogViewModel(QObject* parent = nullptr);

    // Reads the logbook at path and shows the full log.
    void setLogbook(const QString& path);
    const LogRecordStore& log() const { return log_; }

    void showFullLog();
    // Returns the number of entities listed.
    int showDxcc();
    // Returns the number of rows listed.
    int showIota();
    void showEmailList();
    void showWwlList(const QString& ownLocator);

    GridContent content() const { return content_; }
    // Full, Dxcc or Iota: the view last shown by a view command, which the report follows.
    GridContent viewStyle() const { return viewStyle_; }

    // The "Sort" button on a column: ascending on a new column, the other direction on the
    // column sorted last; the marker " *" moves to the column.
    void sortByCurrentColumn(int column);
    // Ascending, whatever the last sort was (the export's order).
    void sortAscending(int column);
    int lastSortColumn() const { return sortColumn_; }
    Direction lastDirection() const { return direction_; }

    int gridRowCount() const { return int(order_.size()) + 1; }
    int gridColumnCount() const { return int(columns_.size()); }
    // Row 0: the titles; rows 1 .. gridRowCount() - 1: the data in the grid's order.
    QString cell(int gridRow, int column) const;
    const GridColumn& column(int column) const { return columns_.at(column); }

    // The QSO number a grid row stands for: the whole number in its first cell, in the grids
    // whose rows are contacts (full log, e-mail and locator lists), when 1 <= n <= count.
    // 0 for any other row.
    int qsoNumberAt(int gridRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

public slots:
    // Compares the file with the copy in memory and shows appended and rewritten records.
    void refresh();

private:
    void show(GridContent content);
    void rebuildRows();  // the rows of content_ from log_, in log order
    void sortRows(int column, bool ascending);
    QString sourceCell(int sourceRow, int column) const;
    void watch();

    LogRecordStore log_;
    QFileSystemWatcher watcher_;
    GridContent content_ = GridContent::Full;
    GridContent viewStyle_ = GridContent::Full;
    QVector<GridColumn> columns_;
    QVector<QStringList> rows_;  // built grids; the full log reads the records instead
    QVector<int> order_;         // grid order of the source rows
    QString ownLocator_;
    int sortColumn_ = 0;
    Direction direction_ = Direction::None;
};
