#pragma once

#include <QDate>
#include <QString>

// The contest state: the open contest log (a file of logbook records, normally in ContestLog/)
// and whether contest mode is on. Contest mode can be on only while a contest log is open;
// neither is saved between runs.
class ContestLog {
public:
    const QString& path() const { return path_; }
    bool isOpen() const { return !path_.isEmpty(); }
    bool isContestMode() const { return mode_; }

    // The log records go to: the contest log in contest mode, else logbookPath.
    QString logInUse(const QString& logbookPath) const { return mode_ ? path_ : logbookPath; }

    // "New Contestlog": the chosen file starts empty (an old file of that name loses its
    // records, as the operator confirmed when choosing it). False when it cannot be written;
    // the contest state is then unchanged.
    bool create(const QString& path);
    // "Continue on log": an existing file becomes the contest log. False when it is missing.
    bool open(const QString& path);
    // Ticking Cmode: on only while a contest log is open; returns the resulting state.
    // Unticking forgets the contest log.
    bool setContestMode(bool on);

    // The file name without folder and without its last four characters (".log").
    QString label() const;

    // The save dialog's proposed name: the date as yyyy-mm-dd (no "/" in a file name), " - ".
    static QString defaultFileName(const QDate& today);

private:
    QString path_;
    bool mode_ = false;
};
