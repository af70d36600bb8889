#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// The callbook result window ("RAC Info", objectName "RacInfo"): the lines of one record and
// "Copy to Log", which hands the name and the QTH to the QSO panel and closes the window.
class RacInfoWindow : public QDialog {
    Q_OBJECT
public:
    // result, altLayout: what the callbook reader (RacInfo) found.
    RacInfoWindow(const QString& result, bool altLayout, QWidget* parent = nullptr);

    QListWidget* const lines;      // List1
    QPushButton* const copyToLog;  // Command1: "Copy to Log"

signals:
    // Each only when the record holds the fields it comes from.
    void nameCopied(const QString& name);
    void qthCopied(const QString& qth);

private:
    QString result_;
    bool altLayout_;
};
