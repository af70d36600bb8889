#include <QApplication>

#include "app/Startup.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Morvik"));
    QApplication::setApplicationName(QStringLiteral("Morvik"));
    openLogOn();
    return app.exec();
}
