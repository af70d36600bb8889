#pragma once

#include <QDialog>
#include <QVector>

class FileChooser;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "ADIF Export": writes the whole logbook, or the records the log viewer shows, into an ADIF
// .adi file. The viewer opens it with the logbook path and the record numbers of its grid's
// current rows (in the grid's order; an empty list exports the whole logbook) and the
// station's callsign and locator for STATION_CALLSIGN, OPERATOR and MY_GRIDSQUARE.
class AdifExportDialog : public QDialog {
    Q_OBJECT
public:
    AdifExportDialog(const QString& logbookPath, const QVector<int>& records,
                     const QString& programFolder, const QString& stationCallsign,
                     const QString& stationLocator, QWidget* parent = nullptr);

    void setOutputPath(const QString& path);

signals:
    void exported(const QString& path, int written);

private:
    void exportNow();

    QString logbookPath_;
    QVector<int> records_;
    QString programFolder_;
    QLineEdit* callsign_;
    QLineEdit* locator_;
    FileChooser* file_;
    QPushButton* export_;
    QLabel* status_;
    QPlainTextEdit* notes_;
};
