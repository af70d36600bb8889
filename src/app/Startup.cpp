#include "app/Startup.h"

#include "app/LogOn.h"
#include "app/Main.h"

LogOn* openLogOn(std::function<void()> endRun) {
    auto* logOn = new LogOn;
    logOn->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(logOn, &LogOn::loggedOn, [endRun] {
        auto* main = new Main;
        main->setAttribute(Qt::WA_DeleteOnClose);
        if (endRun) {
            QObject::connect(main, &QObject::destroyed, endRun);
        }
        main->load();
        main->show();
    });
    logOn->show();
    return logOn;
}
