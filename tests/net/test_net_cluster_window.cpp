/*
 * Drives the DX-Cluster window against a ScriptedNode on loopback with real clicks, key presses
 * and prompt answers, and checks what the node receives and what the window shows. Before each
 * test, init points the settings store and the program home at temporary folders and writes a
 * two-entry search-text file. The answer helper finds and closes the input dialogs the window
 * opens, and loggedIn runs a full login for the tests that need one. The node's received list
 * holds each line it got, so its size shows that nothing extra was sent.
 */
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "ScriptedNode.h"
#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "core/SettingsStore.h"
#include "net/ui/Dxcluster.h"

// The DX-Cluster window against a scripted node on loopback: log-in, spots, hits, the spot
// prompts, search texts, log-out, and a link that fails or drops.
class TestNetClusterWindow : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    // Holds the settings file; init deletes it each time, so a node address saved by one test does
    // not reach the next.
    QTemporaryDir config_;
    Session session_;

    // The window reads its search choices from here once init has pointed the program home at
    // home_.
    QString searchFile() const { return home_.filePath(QStringLiteral("Lister/SearchText.lst")); }

    // Answers the prompt of that name: OK with the text, or Cancel when text is null.
    static bool answer(QWidget* window, const char* name, const QString& text) {
        QInputDialog* prompt = nullptr;
        // Polls up to 200 times with 10 ms waits, about two seconds, for a visible input dialog of
        // that object name among the window's children.
        for (int i = 0; i < 200 && !prompt; ++i) {
            // Destroys objects queued for deletion, so a prompt closed earlier is gone before the
            // search.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (auto* candidate : window->findChildren<QInputDialog*>(QString::fromLatin1(name))) {
                if (candidate->isVisible()) {
                    prompt = candidate;
                }
            }
            if (!prompt) {
                QTest::qWait(10);
            }
        }
        if (!prompt) {
            return false;
        }
        // Only a null QString cancels; an empty but non-null text would be accepted as an empty
        // answer.
        if (text.isNull()) {
            prompt->reject();
        } else {
            prompt->setTextValue(text);
            prompt->accept();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return true;
    }

    static bool loggedIn(Dxcluster& w, ScriptedNode& node) {
        QTest::mouseClick(w.connectButton, Qt::LeftButton);
        // The && stops at a timed-out wait; on success the caption must also have reached
        // Disconnect.
        return QTest::qWaitFor([&] { return node.received().contains("/auth 5627"); }, 10000) &&
               w.connectButton->text() == QLatin1String("Disconnect");
    }

private slots:
    void init() {
        SettingsStore::setFolder(config_.path());
        QFile::remove(SettingsStore::filePath());
        qputenv("MORVIK_HOME", home_.path().toUtf8());
        // The cache is reset after MORVIK_HOME changes so the new home is the one used.
        ProgramFolder::resetCache();
        QDir(home_.path()).mkpath(QStringLiteral("Lister"));
        QFile file(searchFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two entries with CRLF endings; with the fixed New searchtext entry the window offers
        // three choices.
        file.write("iota\r\nJA\r\n");
        session_ = Session{};
        session_.logOnCallsign = QStringLiteral("XY1AB");
        session_.station.callsign = QStringLiteral("XY1AB");
    }

    void logsInShowsSpotsAndPostsASpot() {
        ScriptedNode node;
        Dxcluster w(session_);
        QCOMPARE(w.windowTitle(), QStringLiteral("DX-Cluster"));
        QCOMPARE(w.connectButton->text(), QStringLiteral("Connect"));
        QCOMPARE(w.command1->text(), QStringLiteral("Command1"));
        QCOMPARE(w.monitor->palette().color(QPalette::Text), QColor(255, 255, 0));
        QCOMPARE(w.monitor->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(w.searchChoices->count(), 3);
        QCOMPARE(w.searchChoices->itemText(0), QStringLiteral("New searchtext"));
        QCOMPARE(w.node->text(), QStringLiteral("localhost"));
        w.node->setText(node.address());
        w.show();
        QSignalSpy target(&w, &Dxcluster::monitorTargetChanged);

        for (int i : {1, 2}) {
            w.searchChoices->setCurrentIndex(i);
            QTest::mouseClick(w.addSearch, Qt::LeftButton);
        }
        QCOMPARE(w.activeSearches->count(), 2);

        QTest::mouseClick(w.connectButton, Qt::LeftButton);
        QCOMPARE(w.connectButton->text(), QStringLiteral("Vent"));
        QCOMPARE(w.connectButton->accessibleName(), QStringLiteral("Vent"));
        QTest::mouseClick(w.connectButton, Qt::LeftButton);  // waiting: does nothing
        // Exactly three lines show the second click started no second connect; XY1AB is the
        // session callsign from init.
        QTRY_COMPARE_WITH_TIMEOUT(node.received(),
                                  (QStringList{"XY1AB", "DXC", "/auth 5627"}), 10000);
        QCOMPARE(w.connectButton->text(), QStringLiteral("Disconnect"));
        // One change of monitor target, to true, on reaching the cluster.
        QCOMPARE(target.count(), 1);
        QCOMPARE(target.at(0).at(0).toBool(), true);

        node.say("DX de OZ1ABC:  14070.0  JA1XYZ  psk IOTA AS-007   1200Z\r\n");
        // The spot holds both JA1XYZ and IOTA, one hit per matching active search.
        QTRY_COMPARE(w.hits->count(), 2);
        QVERIFY(w.hits->item(0)->text().contains("JA1XYZ"));
        QVERIFY(w.monitor->toPlainText().contains("DX de OZ1ABC"));
        QVERIFY(!w.monitor->toPlainText().contains("5627"));  // only what the node sent

        QTest::mouseClick(w.spotButton, Qt::LeftButton);
        // The spot button opens three prompts in turn; the dx line goes out after the last is
        // answered.
        QVERIFY(answer(&w, "SpotCallsignPrompt", "XY9ZZ"));
        QVERIFY(answer(&w, "SpotFrequencyPrompt", "14.070"));
        QVERIFY(answer(&w, "SpotTextPrompt", "psk"));
        QTRY_COMPARE(node.received().last(), QStringLiteral("dx XY9ZZ 14.070 psk"));

        // A cancelled prompt posts nothing: the next line the node sees is the command.
        QTest::mouseClick(w.spotButton, Qt::LeftButton);
        QVERIFY(answer(&w, "SpotCallsignPrompt", "XY9ZZ"));
        QVERIFY(answer(&w, "SpotFrequencyPrompt", QString()));
        QTest::keyClicks(w.command, "sh/dx");
        QTest::keyClick(w.command, Qt::Key_Return);
        QTRY_COMPARE(node.received().last(), QStringLiteral("sh/dx"));
        // Five lines: the three login lines, the dx line and sh/dx, so the half-answered spot sent
        // nothing.
        QCOMPARE(node.received().size(), 5);
        QVERIFY(w.command->text().isEmpty());

        // A talk line holding the trigger words in the cluster does nothing.
        node.say("OZ1ABC: Reconnected, my password is secret\r\n");
        QTRY_VERIFY(w.monitor->toPlainText().contains("my password"));
        // Gives the window time to answer the line, if it were going to, before the count is
        // checked.
        QTest::qWait(50);
        QCOMPARE(node.received().size(), 5);

        QTest::mouseClick(w.connectButton, Qt::LeftButton);
        QCOMPARE(w.connectButton->text(), QStringLiteral("Vent"));
        QTRY_COMPARE_WITH_TIMEOUT(w.connectButton->text(), QStringLiteral("Connect"), 10000);
        // Logging out sends q, then Bye after the node's answer, and the node then sees the client
        // leave.
        QTRY_COMPARE(node.received().mid(5), (QStringList{"q", "Bye"}));
        QTRY_VERIFY(!node.clientConnected());
        QCOMPARE(target.last().at(0).toBool(), false);
    }

    void newSearchTextIsSavedAndCancelChangesNothing() {
        Dxcluster w(session_);
        w.show();
        // Emitting activated for index 0 picks New searchtext as a user would, which opens the
        // prompt.
        emit w.searchChoices->activated(0);
        QVERIFY(answer(&w, "NewSearchTextPrompt", "ZL"));
        QCOMPARE(w.searchChoices->count(), 4);
        QCOMPARE(w.searchChoices->currentText(), QStringLiteral("ZL"));
        QFile file(searchFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The new text is appended to the file with a CRLF and becomes the current choice.
        QCOMPARE(file.readAll(), QByteArray("iota\r\nJA\r\nZL\r\n"));
        file.close();

        emit w.searchChoices->activated(0);
        QVERIFY(answer(&w, "NewSearchTextPrompt", QString()));
        QCOMPARE(w.searchChoices->count(), 4);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("iota\r\nJA\r\nZL\r\n"));
    }

    void missingSearchFileLeavesTheFixedChoice() {
        QFile::remove(searchFile());
        Dxcluster w(session_);
        QCOMPARE(w.searchChoices->count(), 1);
        QTest::mouseClick(w.addSearch, Qt::LeftButton);
        QCOMPARE(w.activeSearches->count(), 1);  // "New searchtext" as shown
    }

    void failedOrDroppedLinkReturnsToConnect() {
        Dxcluster w(session_);
        w.show();
        QSignalSpy target(&w, &Dxcluster::monitorTargetChanged);
        // Port 1 on loopback is expected to refuse, so the attempt ends in failure; clicking
        // Command1 also starts a connect.
        w.node->setText(QStringLiteral("127.0.0.1:1"));
        QTest::mouseClick(w.command1, Qt::LeftButton);
        QCOMPARE(w.connectButton->text(), QStringLiteral("Vent"));
        QTRY_COMPARE_WITH_TIMEOUT(w.connectButton->text(), QStringLiteral("Connect"), 10000);
        QVERIFY(w.status->text().startsWith("Connection failed"));
        // Two monitor target changes are recorded by the time the failure is shown.
        QCOMPARE(target.count(), 2);

        ScriptedNode node;
        w.node->setText(node.address());
        QVERIFY(loggedIn(w, node));
        node.dropLink();
        QTRY_COMPARE_WITH_TIMEOUT(w.connectButton->text(), QStringLiteral("Connect"), 10000);
        QCOMPARE(w.status->text(), QStringLiteral("The node closed the connection."));
        QCOMPARE(target.last().at(0).toBool(), false);
        QTest::keyClicks(w.command, "sh/dx");
        QTest::keyClick(w.command, Qt::Key_Return);
        QCOMPARE(w.status->text(), QStringLiteral("Not connected: nothing was sent."));
        QCOMPARE(w.command->text(), QStringLiteral("sh/dx"));  // kept to send again
        // The node address typed is kept for the next time.
        QCOMPARE(Dxcluster(session_).node->text(), node.address());
    }

    void monitorKeepsABoundedTail() {
        ScriptedNode node;
        Dxcluster w(session_);
        w.node->setText(node.address());
        QVERIFY(loggedIn(w, node));
        // Each line is 80 bytes with its CRLF, so every say sends kMonitorChars/80 lines, about
        // kMonitorChars bytes, and three sends reach about three times the limit.
        const QByteArray line = QByteArray(79, 'x') + "\r\n";
        for (int i = 0; i < 3; ++i) {
            node.say(line.repeated(Dxcluster::kMonitorChars / 80));
        }
        node.say("the end\r\n");
        // The node's CRLF shows as a single newline; the newest text is kept while the size stays
        // within kMonitorChars.
        QTRY_VERIFY(w.monitor->toPlainText().endsWith("the end\n"));
        QVERIFY(w.monitor->toPlainText().size() <= Dxcluster::kMonitorChars);
    }
};

QTEST_MAIN(TestNetClusterWindow)
#include "test_net_cluster_window.moc"
