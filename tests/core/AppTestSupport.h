#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"

// What the window tests share: a temporary program folder and settings store, modal windows
// worked from a timer, controls found by object name.
namespace AppTestSupport {

// Runs `action` on the next modal window as soon as it is open (exec() blocks the caller).
inline void whenModal(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

template <class T>
T* child(QObject* parent, const QString& name) {
    T* found = parent->findChild<T*>(name);
    if (!found) {
        qWarning("no control %s", qPrintable(name));
    }
    return found;
}

// A program folder with the delivered band list and grey palette, and a settings store, both
// temporary; reset() empties the store and the logbook folder between cases.
class TemporaryProgram {
public:
    bool setUp() {
        if (!config_.isValid() || !home_.isValid()) {
            return false;
        }
        SettingsStore::setFolder(config_.path());
        qputenv("MORVIK_HOME", home_.path().toUtf8());
        for (const char* relative : {"Lister/Band.lst", "Pal/Grey.pal"}) {
            const QString target = home_.filePath(QString::fromLatin1(relative));
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(QStringLiteral(MORVIK_SOURCE_DIR "/data/") + relative, target);
        }
        return true;
    }
    void reset() const {
        QFile::remove(SettingsStore::filePath());
        QFile::remove(ProgramFolder::filePath("LogData"));
        QDir(ProgramFolder::filePath("LogData")).removeRecursively();
    }
    static void closeWindows() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            w->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString home() const { return home_.path(); }
    QString config() const { return config_.path(); }

private:
    QTemporaryDir config_;
    QTemporaryDir home_;
};

}  // namespace AppTestSupport
