#include "tools/ui/Capture.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "tools/Launchers.h"

QString captureWindow(QWidget* window, const QString& capturesFolder, const QString& rawCallsign) {
    QDir().mkpath(capturesFolder);
    const QString path = QDir(capturesFolder).filePath(Launchers::captureFileName(rawCallsign));
    // The frame is the window manager's: take it from the screen when there is one, else the
    // window's own picture.
    QPixmap picture;
    if (QScreen* screen = window->screen(); screen && window->windowHandle() &&
                                            QGuiApplication::platformName() != u"offscreen") {
        const QRect frame = window->frameGeometry();
        picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (picture.isNull()) {
        picture = window->grab();
    }
    return picture.save(path, "JPG", 80) ? path : QString();
}
