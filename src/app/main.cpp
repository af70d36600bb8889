#include <QApplication>

#include "app/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvik"));
    QApplication::setApplicationName(QStringLiteral("Morvik"));
    // The main window's unload ends the program, even if some window or message is left open.
    openLogOn([] { QCoreApplication::exit(0); });
    return app.exec();
}
