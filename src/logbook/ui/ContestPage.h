#pragma once

#include <QWidget>

class ContestLog;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The lower tab strip's "Contest" page: contest mode, a new or continued contest log and the
// list of its contacts. It edits the ContestLog state it is given.
class ContestPage : public QWidget {
    Q_OBJECT
public:
    explicit ContestPage(ContestLog& contest, QWidget* parent = nullptr);

    // What the two commands do once their file dialog has given a name.
    bool newContestLog(const QString& path);
    bool continueOnLog(const QString& path);
    // contest_log_list: the contest log's records, newest first, and their count.
    void refresh();

    QCheckBox* contestMode;        // Cmode, "Contestmode"
    QPushButton* newLog;           // Command3, "New Contestlog"
    QPushButton* continueLog;      // Command24, "Continue on log"
    QLabel* logName;               // Label15
    QLabel* logCount;              // Label22
    QPlainTextEdit* list;          // Text10
    QComboBox* rules;              // ContestRules, "Choose contest rules"

signals:
    // A command is done: the typing box takes the keys again.
    void finished();
    // A file could not be created or opened.
    void failed(const QString& message);

private:
    void chooseNewLog();
    void chooseExistingLog();
    void contestModeClicked(bool on);
    // After a contest log was created or opened: its name and list; else the failure.
    bool opened(bool ok, const QString& failure);
    QString folder() const;

    ContestLog& contest_;
};
