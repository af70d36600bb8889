#include "app/Startup.h"

#include "app/LogOn.h"
#include "app/Main.h"

LogOn* openLogOn() {
    auto* logOn = new LogOn;
    logOn->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(logOn, &LogOn::loggedOn, [] {
        auto* main = new Main;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->load();
        main->show();
    });
    logOn->show();
    return logOn;
}
