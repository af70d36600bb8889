#pragma once

#include <QDialog>

#include "exchange/CabrilloWriter.h"

class FileChooser;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cabrillo Export": asks what a Cabrillo header needs and the contest log does not hold
// (contest name, categories, ...), then writes the contest log as a Cabrillo 3 file. Opened
// with the contest log path and the station's callsign and locator.
class CabrilloHeaderDialog : public QDialog {
    Q_OBJECT
public:
    CabrilloHeaderDialog(const QString& contestLogPath, const QString& stationCallsign,
                         const QString& stationLocator, QWidget* parent = nullptr);

    CabrilloHeader header() const;
    void setOutputPath(const QString& path);

signals:
    void exported(const QString& path, int written);

private:
    QComboBox* choice(const QString& objectName, const QString& caption, const QStringList& values,
                      const QString& current);
    void exportNow();

    QString contestLogPath_;
    QLineEdit* contest_;
    QLineEdit* callsign_;
    QComboBox* operator_;
    QComboBox* assisted_;
    QComboBox* band_;
    QComboBox* mode_;
    QComboBox* power_;
    QComboBox* station_;
    QComboBox* transmitter_;
    QComboBox* qsoMode_;
    QLineEdit* locator_;
    QLineEdit* name_;
    QLineEdit* email_;
    QLineEdit* operators_;
    QLineEdit* soapbox_;
    FileChooser* file_;
    QLabel* status_;
};
