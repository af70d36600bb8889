#pragma once

#include <QDialog>

#include "exchange/AdifImport.h"

class FileChooser;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "ADIF Import": reads an ADIF file, shows what it would add to the logbook (the preview:
// one row per new QSO, the duplicates skipped, every cut), and appends it all together on
// "Import". A malformed file shows its line and field and cannot be imported. The log viewer
// opens it with the logbook path and the station's locator, and reloads its grid on
// imported().
class AdifImportDialog : public QDialog {
    Q_OBJECT
public:
    AdifImportDialog(const QString& logbookPath, const QString& programFolder,
                     const QString& stationLocator, QWidget* parent = nullptr);

    void setInputPath(const QString& path);  // and shows its preview

signals:
    // first: the number of the first new record; count: how many were added.
    void imported(int first, int count);

private:
    AdifImportPlan plan() const;
    void preview();
    void importNow();

    QString logbookPath_;
    QString programFolder_;
    FileChooser* file_;
    QLineEdit* locator_;
    QTableWidget* rows_;
    QLabel* status_;
    QPlainTextEdit* notes_;
    QPushButton* import_;
};
