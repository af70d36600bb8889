/*
 * Tests callbook look-ups against a fixture folder in the source tree. RacInfo finds a record for
 * a callsign, RacRecord turns a record into lines, name, QTH and map text for its two layouts, and
 * Callbook builds a detail page address from a base callsign. NetButtons joins these to widget
 * buttons, message boxes, a folder chooser, a prompt and the RAC Info window, which the tests find
 * by object name and answer from code. initTestCase first points the settings store and
 * MORVIK_HOME at temporary folders, before any Session is made.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/SettingsStore.h"
#include "net/Callbook.h"
#include "net/NetSettings.h"
#include "net/RacInfo.h"
#include "net/ui/Dxcluster.h"
#include "net/ui/NetButtons.h"
#include "net/ui/RacInfoWindow.h"

namespace {
// Ends with a slash. The chooser test selects its cleaned form, without the slash, and expects the
// stored cdDrive value to get one back.
const QString kFixture = QStringLiteral(MORVIK_SOURCE_DIR "/tests/net/fixtures/callbook/");

// Takes the pages the desktop browser would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices calls the handler by method name, so open must be invocable and take a
    // QUrl; each call records the address instead of starting a browser.
    Q_INVOKABLE void open(const QUrl& url) { opened.append(url); }
};

template <class T>
T* visible(const QString& name) {
    // Polls for up to 5 s. Deferred deletes are flushed on each pass, so a widget already
    // scheduled for deletion by an earlier step is not counted among the top-level widgets. The
    // last visible match wins, and the result is null if none appears in time or if the match is
    // not a T.
    T* found = nullptr;
    QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == name && w->isVisible()) {
                    found = qobject_cast<T*>(w);
                }
            }
            return found != nullptr;
        },
        5000);
    return found;
}

// Returns an empty string when no box named RacMessage appears in 5 s, so a QCOMPARE against the
// expected text then fails instead of hanging.
QString takeMessage() {
    auto* box = visible<QMessageBox>(QStringLiteral("RacMessage"));
    if (!box) {
        return {};
    }
    const QString text = box->text();
    box->accept();
    // If accepting schedules the box for deletion, this flush removes it, so the next takeMessage
    // cannot return the same box again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text;
}
}  // namespace

// Callbook look-ups: the callbook reader on a fixture folder, the record's lines, name and
// QTH, the web page's address, and the main window's buttons with the "RAC Info" window.
class TestNetCallbook : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QTemporaryDir config_;

private slots:
    // Runs before any test builds a Session. resetCache drops a program folder worked out before
    // MORVIK_HOME was changed.
    void initTestCase() {
        SettingsStore::setFolder(config_.path());
        qputenv("MORVIK_HOME", home_.path().toUtf8());
        ProgramFolder::resetCache();
    }

    // The rows cover the standard layout, a lower-case call, the alternate layout, an absent call
    // and a comment line of the file. An empty callsign gives an empty result, not the "No info
    // available" text.
    void readerFindsRecordsOfBothLayouts_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("alt");
        QTest::newRow("standard") << "XY1AB" << "XY1AB;Smith" << false;
        QTest::newRow("any case") << "xy1ab" << "XY1AB;Smith" << false;
        QTest::newRow("alternate") << "OZ1ABC" << "OZ1ABC;Jensen" << true;
        QTest::newRow("absent") << "ZZ9ZZ" << "No info available" << false;
        QTest::newRow("comment is no record") << "# Radio Amateur Callbook" << "No info available"
                                              << false;
        QTest::newRow("no callsign") << "" << "" << false;
    }
    void readerFindsRecordsOfBothLayouts() {
        QFETCH(QString, call);
        QFETCH(QString, start);
        QFETCH(bool, alt);
        RacInfo rac;
        rac.setCdPath(kFixture);
        rac.setLookupCall(call);
        if (start.isEmpty()) {
            QVERIFY(rac.lookupResult().isEmpty());
        } else {
            QVERIFY2(rac.lookupResult().startsWith(start), qPrintable(rac.lookupResult()));
        }
        // altLayout follows the record that was found; it is false whenever nothing is found.
        QCOMPARE(rac.altLayout(), alt);
    }

    void missingFolderHasNoInfo() {
        RacInfo rac;
        // A folder that does not exist gives the same text as an absent call, not an error.
        rac.setCdPath(home_.filePath("no-cd"));
        rac.setLookupCall("XY1AB");
        QCOMPARE(rac.lookupResult(), QStringLiteral("No info available"));
    }

    // Fields are split on ';'. Here field 1 holds "Smith, John, Springfield", the street is field
    // 2, and fields 11 and 12 are postcode and country. The expected lines are the comma parts of
    // field 1 followed by the postcode and country joined by a space, so the street is not among
    // them.
    void recordLinesNameAndQth() {
        const QString standard = "XY1AB;Smith, John, Springfield;12 Main St;Springfield;;;;;;;;12345;USA";
        QCOMPARE(RacRecord::resultLines(standard),
                 (QStringList{"Smith", "John", "Springfield", "12345 USA"}));
        QCOMPARE(RacRecord::name(standard, false), std::optional<QString>("Smith"));
        QCOMPARE(RacRecord::qth(standard, false), std::optional<QString>("Springfield"));
        QCOMPARE(RacRecord::name(standard, true), std::nullopt);  // no field 24
        // Map text is the first four fields, each on its own line.
        QCOMPARE(RacRecord::mapInfo(standard, false),
                 QStringLiteral("XY1AB\nSmith, John, Springfield\n12 Main St\nSpringfield"));

        RacInfo rac;
        rac.setCdPath(kFixture);
        rac.setLookupCall("OZ1ABC");
        // In the alternate layout the name and QTH come from other fields than in the standard
        // one, so the same functions take the layout flag.
        QCOMPARE(RacRecord::name(rac.lookupResult(), true), std::optional<QString>("Bo"));
        QCOMPARE(RacRecord::qth(rac.lookupResult(), true), std::optional<QString>("Aarhus, Denmark"));
        QCOMPARE(RacRecord::mapInfo(rac.lookupResult(), true),
                 QStringLiteral("OZ1ABC\nJensen, Bo, Aarhus\nDenmark"));

        // A record with only a callsign and one field yields that field as its single line and has
        // no QTH. Text that is no record comes back unchanged as map text.
        const QString shortRecord = "JA1XYZ;Short";
        QCOMPARE(RacRecord::resultLines(shortRecord), QStringList{"Short"});
        QCOMPARE(RacRecord::qth(shortRecord, false), std::nullopt);
        QCOMPARE(RacRecord::mapInfo("No info available", false), QStringLiteral("No info available"));
    }

    // In every row the expected page uses the longest '/'-separated part of the call, and the
    // first one when parts are equal: "PA/XY1AB/P" gives XY1AB.
    void baseCallsignAndPageAddress_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("url");
        QTest::newRow("prefix and suffix") << "PA/XY1AB/P" << "https://cb.example/detail/XY1AB";
        QTest::newRow("QRP") << "XY1AB/QRP" << "https://cb.example/detail/XY1AB";
        QTest::newRow("equal parts: the first") << "AB/CD" << "https://cb.example/detail/AB";
        // The characters ?, # and @ become %3F, %23 and %40, so none of them can start a query, a
        // fragment or user info. The host check below confirms that the host stays cb.example.
        QTest::newRow("received junk is encoded")
            << "X?Y#Z@EVIL.EXAMPLE" << "https://cb.example/detail/X%3FY%23Z%40EVIL.EXAMPLE";
    }
    void baseCallsignAndPageAddress() {
        QFETCH(QString, call);
        QFETCH(QString, url);
        const QUrl page = Callbook::detailUrl("https://cb.example/", call);
        QCOMPARE(page.toString(QUrl::FullyEncoded), url);
        QCOMPARE(page.host(), QStringLiteral("cb.example"));
    }

    void buttonsLookUpAndCopyToLog() {
        Session session;
        session.logOnCallsign = "XY1AB";
        QLineEdit callsign, name, qth, typing;
        NetButtons buttons(session, &callsign, &name, &qth, &typing);
        buttons.show();
        // With no callbook address stored, the button shows the default host.
        QCOMPARE(buttons.webCallbook->text(), QStringLiteral("qrz.com"));
        QCOMPARE(buttons.racLookup->toolTip(),
                 QStringLiteral("Insert your Radio Amateur Callbook RAC in drive to retrieve "
                                "information."));

        // No location: only that message, even without a callsign.
        QTest::mouseClick(buttons.racLookup, Qt::LeftButton);
        QCOMPARE(takeMessage(), QStringLiteral("No CDdrive path. Go to CONFIG/RAC"));

        // The chooser: cancel keeps the location, a folder sets and stores it.
        QTest::mouseClick(buttons.racSettings, Qt::LeftButton);
        auto* chooser = visible<QFileDialog>("DirFind");
        QVERIFY(chooser);
        chooser->reject();
        QVERIFY(session.maps.cdDrive.isEmpty());
        QTest::mouseClick(buttons.racSettings, Qt::LeftButton);
        chooser = visible<QFileDialog>("DirFind");
        QVERIFY(chooser);
        // The folder is selected without its trailing slash. The stored value gets one appended
        // and is also written under Maps/CDdrive, which session.read returns.
        chooser->selectFile(QDir::cleanPath(kFixture));
        static_cast<QDialog*>(chooser)->accept();
        QCOMPARE(session.maps.cdDrive, QDir::cleanPath(kFixture) + "/");
        QCOMPARE(session.read("Maps", "CDdrive"), session.maps.cdDrive);

        QTest::mouseClick(buttons.racLookup, Qt::LeftButton);
        // Once a location is set, an empty callsign field gives its own message, and a call
        // missing from the callbook gives a third one.
        QCOMPARE(takeMessage(), QStringLiteral("No Callsign to look for."));
        callsign.setText("ZZ9ZZ");
        QTest::mouseClick(buttons.racLookup, Qt::LeftButton);
        QCOMPARE(takeMessage(), QStringLiteral("No info available or no cd in the drive"));

        // The call is looked up by its base part. The name field's old text must be replaced when
        // the record is copied to the log.
        callsign.setText("PA/XY1AB/P");
        name.setText("old");
        QTest::mouseClick(buttons.racLookup, Qt::LeftButton);
        auto* found = visible<RacInfoWindow>("RacInfo");
        QVERIFY(found);
        QCOMPARE(found->windowTitle(), QStringLiteral("RAC Info"));
        // These are the same four lines that resultLines gives for the standard record in
        // recordLinesNameAndQth.
        QCOMPARE(found->lines->count(), 4);
        QCOMPARE(found->lines->item(0)->text(), QStringLiteral("Smith"));
        QTest::mouseClick(found->copyToLog, Qt::LeftButton);
        QCOMPARE(name.text(), QStringLiteral("Smith"));
        QCOMPARE(qth.text(), QStringLiteral("Springfield"));
        // Copying to the log also hides the window.
        QVERIFY(!found->isVisible());
    }

    void cdDrivePromptCancelChangesNothing() {
        Session session;
        session.logOnCallsign = "XY1AB";
        session.maps.cdDrive = "/media/cdrom/";
        QLineEdit callsign, name, qth;
        // NetButtons is built here without a typing field.
        NetButtons buttons(session, &callsign, &name, &qth, nullptr);
        buttons.show();
        buttons.askCdDrive();
        // The prompt is a child of the window, not a top-level widget, so it is found with
        // findChild rather than with visible().
        auto* prompt = buttons.window()->findChild<QInputDialog*>("CdDrivePrompt");
        QVERIFY(prompt);
        QCOMPARE(prompt->labelText(), QStringLiteral("Input CD drive letter of the RAC cd.\nEtc. C:"));
        prompt->reject();
        QCOMPARE(session.maps.cdDrive, QStringLiteral("/media/cdrom/"));
        // If the rejected prompt is scheduled for deletion, this flush removes it, so the second
        // findChild finds the new prompt.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        buttons.askCdDrive();
        prompt = buttons.window()->findChild<QInputDialog*>("CdDrivePrompt");
        QVERIFY(prompt);
        prompt->setTextValue("/mnt/rac/");
        prompt->accept();
        // An accepted value is stored exactly as typed, including its trailing slash.
        QCOMPARE(session.maps.cdDrive, QStringLiteral("/mnt/rac/"));
    }

    void webPageOfTheBaseCallsign() {
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        Session session;
        session.logOnCallsign = "XY1AB";
        // The address is written before NetButtons is built. The button's label becomes the host
        // of that address, and a click opens the base call's detail page on that host with the
        // port kept.
        NetSettings::write(session.applicationName(), NetSettings::kCallbookAddressKey,
                           "http://127.0.0.1:8099");
        QLineEdit callsign, name, qth, typing;
        NetButtons buttons(session, &callsign, &name, &qth, &typing);
        QCOMPARE(buttons.webCallbook->text(), QStringLiteral("127.0.0.1"));
        callsign.setText("XY1AB/P");
        QTest::mouseClick(buttons.webCallbook, Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("http://127.0.0.1:8099/detail/XY1AB")});
        QDesktopServices::unsetUrlHandler("http");
    }

    void clusterButtonOpensOneWindow() {
        Session session;
        session.logOnCallsign = "XY1AB";
        QLineEdit callsign, name, qth, typing;
        NetButtons buttons(session, &callsign, &name, &qth, &typing);
        // Command33 is the object name the cluster button must carry.
        QCOMPARE(buttons.dxCluster->objectName(), QStringLiteral("Command33"));
        QTest::mouseClick(buttons.dxCluster, Qt::LeftButton);
        QVERIFY(buttons.cluster());
        QVERIFY(buttons.cluster()->isVisible());
        auto* first = buttons.cluster();
        QTest::mouseClick(buttons.dxCluster, Qt::LeftButton);
        // A second click returns the window that is already open instead of making a new one.
        QCOMPARE(buttons.cluster(), first);
        first->close();
        // After close the window pointer becomes null; QTRY_VERIFY keeps retrying for a while,
        // since this may happen only after later events.
        QTRY_VERIFY(!buttons.cluster());
    }
};

// QTEST_MAIN makes a QApplication, which the widgets and dialogs need.
QTEST_MAIN(TestNetCallbook)
#include "test_net_callbook.moc"
