#include "app/ShowLogbook.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "app/Main.h"
#include "app/TransmitPanel.h"
#include "review/ui/Logview.h"
#include "widgets/ControlFactory.h"

QPushButton* makeShowLogbookButton(Main* main) {
    auto* show =
        ControlFactory::button(QStringLiteral("Logviewcmd"), QStringLiteral("Show logbook"));
    auto viewer = std::make_shared<QPointer<Logview>>();
    QObject::connect(show, &QPushButton::clicked, main, [main, viewer] {
        if (!*viewer) {
            *viewer = new Logview(main->session(), main);
            QObject::connect(*viewer, &Logview::closed, main,
                             [main] { main->transmitArea()->sendText->setFocus(); });
        }
        (*viewer)->show();
        (*viewer)->raise();
        (*viewer)->activateWindow();
    });
    return show;
}
