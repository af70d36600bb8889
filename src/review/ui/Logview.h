#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>

#include "review/HtmlReport.h"

struct Session;
class EditLog;
class LogViewModel;
class QLabel;
class QPushButton;
class QTableView;

// The "LogView" window: the logbook in the sortable grid `Flex1`, its views (full log, DXCC
// entities, IOTA references, e-mail and locator lists), the "Html" report and the export, the
// record editor on a double-click, and the converter of old 335-byte logs. It always reads
// the logbook of the session's station, never a contest log.
//
// Row actions that belong to other windows are signals carrying the QSO number of the
// current row, sent only for rows that are contacts (1 <= n <= count): sendMailRequested()
// for the QSL mail window, callbookLookupRequested() for the callbook look-up.
class Logview : public QWidget {
    Q_OBJECT
public:
    // Opens the report in the desktop's browser; QDesktopServices::openUrl unless replaced.
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit Logview(const Session& session, QWidget* parent = nullptr);
    ~Logview() override;

    void setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

    LogViewModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }
    // The record editor last opened, while it is open.
    EditLog* editor() const;
    // The QSO number the last row action was taken on (0 before any).
    int selectedQso() const { return selectedQso_; }

    QString logbookPath() const;
    // Log.html in the program folder.
    static QString reportPath();

    void show_full_log();
    void show_dxcc();
    void show_iota();
    void showEmailList();
    void showWwlList();
    // "Sort": the current column (chosen by clicking its title cell or a cell below it).
    void sort_by_current_column();
    int currentColumn() const { return currentColumn_; }
    void setCurrentColumn(int column);
    // "Html": the report of the view style, opened in the browser.
    void showReport();
    // "Export Log".
    void exportLog();
    // "Konverter".
    void convert_old_log();
    // The editor for the QSO of a grid row (row 0 is the title row).
    void openEditor(int gridRow);

    // The QSOs the grid shows, in grid order; empty when its rows are not contacts.
    QVector<int> shownQsos() const;

signals:
    void sendMailRequested(int qsoNumber);
    // "ADIF Export" with the QSOs the grid shows (all of them in the full log); "ADIF Import".
    void adifExportRequested(const QVector<int>& qsos);
    void adifImportRequested();
    void callbookLookupRequested(int qsoNumber, const QString& callsign);
    // The window was closed: the main window refreshes its last-three box and takes the
    // keyboard back to the typing box.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void gridChanged();
    void setCount(const QString& text);
    int currentQso() const;
    HtmlReport::Head reportHead() const;
    void message(const QString& name, const QString& text, bool warning = false);

    const Session& session_;
    LogViewModel* model_;
    QTableView* grid_;
    QLabel* label1_;
    QPushButton* fullLog_;
    QPushButton* dxcc_;
    QPushButton* iota_;
    QPushButton* emailList_;
    QPushButton* wwlList_;
    QPushButton* sort_;
    QPushButton* html_;
    QPushButton* export_;
    QPushButton* sendMail_;
    QPushButton* callbook_;
    QPushButton* convert_;
    QPointer<EditLog> editor_;
    UrlOpener openUrl_;
    int currentColumn_ = 0;
    int selectedQso_ = 0;
};
