/*
 * Makes the "Show logbook" button, which opens one log viewer window and reuses it while it
 * exists. The first click, and any click after the viewer is destroyed, creates the viewer and
 * connects its requests. These cover refreshing the desk tab on close, sending mail for a record,
 * opening a callbook page, and ADIF export and import. Each later click only shows, raises and
 * activates the existing window.
 */
#include "app/ShowLogbook.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "app/Main.h"
#include "app/QsoDesk.h"
#include "app/TransmitPanel.h"
#include "core/ProgramFolder.h"
#include "exchange/ui/AdifExportDialog.h"
#include "exchange/ui/AdifImportDialog.h"
#include "logbook/Logbook.h"
#include "net/ui/NetButtons.h"
#include "net/ui/frmSendMail.h"
#include "review/LogViewModel.h"
#include "review/ui/Logview.h"
#include "widgets/ControlFactory.h"

QPushButton* makeShowLogbookButton(Main* main) {
    auto* show =
        ControlFactory::button(QStringLiteral("Logviewcmd"), QStringLiteral("Show logbook"));
    // The shared pointer lets every copy of the click handler see one slot; the QPointer turns
    // null when the viewer is destroyed, so the next click builds a new one.
    auto viewer = std::make_shared<QPointer<Logview>>();
    QObject::connect(show, &QPushButton::clicked, main, [main, viewer] {
        // The connections below are made once for each viewer created, not on every click.
        if (!*viewer) {
            *viewer = new Logview(main->session(), main);
            Logview* log = *viewer;
            QObject::connect(log, &Logview::closed, main, [main] {
                // The viewer may have changed records: the shown tab reads them afresh.
                main->qsoDesk()->refreshTab(main->lowerTabs()->currentIndex());
                main->transmitArea()->sendText->setFocus();
            });
            QObject::connect(log, &Logview::sendMailRequested, main, [main, log](int qso) {
                // The record is read afresh from the logbook file; if the read yields nothing, no
                // mail window opens.
                if (const auto record = Logbook(log->logbookPath()).read(qso)) {
                    frmSendMail::open(*record, qso, main->session().station, main);
                }
            });
            // The first argument is not used; only the callsign picks the page.
            QObject::connect(log, &Logview::callbookLookupRequested, main,
                             [main](int, const QString& callsign) {
                                 openCallbookPage(main->session().applicationName(), callsign);
                             });
            QObject::connect(log, &Logview::adifExportRequested, main,
                             [main, log](const QVector<int>& qsos) {
                                 const StationProfile& station = main->session().station;
                                 // The dialog runs modally on the stack, so it is destroyed when
                                 // exec returns.
                                 AdifExportDialog dialog(log->logbookPath(), qsos,
                                                         ProgramFolder::path(), station.callsign,
                                                         station.locator, log);
                                 dialog.exec();
                             });
            QObject::connect(log, &Logview::adifImportRequested, main, [main, log] {
                AdifImportDialog dialog(log->logbookPath(), ProgramFolder::path(),
                                        main->session().station.locator, log);
                // Each import signal reloads the viewer's model, and the logbook count is updated
                // once the dialog closes.
                QObject::connect(&dialog, &AdifImportDialog::imported, log,
                                 [log] { log->model()->refresh(); });
                dialog.exec();
                main->showLogbookCount();
            });
        }
        (*viewer)->show();
        (*viewer)->raise();
        (*viewer)->activateWindow();
    });
    return show;
}
