#include "logbook/ContestLog.h"

#include <QFile>
#include <QFileInfo>

bool ContestLog::create(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    file.close();
    path_ = path;
    return true;
}

bool ContestLog::open(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return false;
    }
    path_ = path;
    return true;
}

bool ContestLog::setContestMode(bool on) {
    if (!on) {
        path_.clear();
    }
    mode_ = on && isOpen();
    return mode_;
}

QString ContestLog::label() const {
    return QFileInfo(path_).fileName().chopped(qMin<qsizetype>(4, QFileInfo(path_).fileName().size()));
}

QString ContestLog::defaultFileName(const QDate& today) {
    return today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" - ");
}
