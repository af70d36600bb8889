/*
 * Drives the main window end to end: it writes an operator's settings and a two-contact logbook to
 * disk, loads and shows the window, clicks the logbook button, checks the viewer child that
 * appears, then closes the viewer and waits for the focus.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "ReviewFixture.h"
#include "app/Main.h"
#include "radio/operating/OperatorWindowFixture.h"
#include "review/ui/Logview.h"

// The main window's "Show logbook" opens the viewer on the operator's logbook without
// blocking the main window; closing it gives the keyboard back to the typing box.
class TestReviewMainWindow : public QObject {
    Q_OBJECT
private slots:
    void showLogbookOpensTheViewer() {
        // The callsign is stored as MyCall and also names the logbook file, so the window's load
        // is expected to find LogData/XY1AB.dat in the same program folder.
        auto folder = operatorProgramFolder(QStringLiteral("XY1AB"));
        SettingsStore::write(operatorApplicationName(QStringLiteral("XY1AB")),
                             QStringLiteral("Settings"), QStringLiteral("MyCall"),
                             QStringLiteral("XY1AB"));
        QDir(folder->path()).mkpath(QStringLiteral("LogData"));
        logContacts(folder->filePath(QStringLiteral("LogData/XY1AB.dat")),
                    {{"OZ1ABC", kOz}, {"DL2XY", kDl}});
        Main main;
        main.load();
        main.show();
        auto* show = windowControl<QPushButton>(&main, "Logviewcmd");
        QCOMPARE(show->text(), QStringLiteral("Show logbook"));
        QCOMPARE(show->accessibleName(), QStringLiteral("Show logbook"));
        show->click();
        auto* viewer = main.findChild<Logview*>(QStringLiteral("Logview"));
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QVERIFY(!viewer->isModal());
        QCOMPARE(viewer->grid()->model()->rowCount(), 2);
        show->click();  // one viewer at a time
        QCOMPARE(main.findChildren<Logview*>().size(), 1);

        // Making the main window active gives the returning focus a window to land in.
        // QTRY_COMPARE polls because the focus moves through the event loop after the close.
        QApplication::setActiveWindow(&main);
        viewer->close();
        QTRY_COMPARE(QApplication::focusWidget(), windowControl<QLineEdit>(&main, "Sendtext"));
    }
};

QTEST_MAIN(TestReviewMainWindow)
#include "test_review_main_window.moc"
