/*
 * Unit-tests the cluster login dialogue, hit matching, the spot line, host:port parsing and the
 * search-text list, with no network or widgets. Each test drives a ClusterDialogue only through
 * its public calls and checks the lines it returns for sending, its caption and its state. The
 * helper at brings a fresh dialogue to a wanted state by the same calls a real login makes, so
 * each trigger row can start from the state it names.
 */
#include <QtTest>

#include "net/ClusterDialogue.h"
#include "net/HostPort.h"
#include "net/SearchTextList.h"

// The cluster's login dialogue fed with blocks, its triggers each in its own state, the hit
// matching, the spot line and the search-text file.
class TestNetCluster : public QObject {
    Q_OBJECT

    // A dialogue brought to the given state through its real steps.
    static ClusterDialogue at(ClusterDialogue::State state) {
        // Each step moves one state further along Idle, Connecting, LoggingIn, EnteringCluster,
        // InCluster, Leaving; any State not matched earlier ends in Leaving.
        ClusterDialogue d(QStringLiteral("5627"));
        if (state == ClusterDialogue::State::Idle) {
            return d;
        }
        d.connectRequested();
        if (state == ClusterDialogue::State::Connecting) {
            return d;
        }
        d.connected(QStringLiteral("XY1AB"));
        if (state == ClusterDialogue::State::LoggingIn) {
            return d;
        }
        // Both prompt texts arrive in one block, in the reverse order of wholeLogin, which moves
        // the dialogue on to EnteringCluster.
        d.received(QStringLiteral("Last login 1\nAWZNode ->"));
        if (state == ClusterDialogue::State::EnteringCluster) {
            return d;
        }
        d.received(QStringLiteral("password:"));
        if (state == ClusterDialogue::State::InCluster) {
            return d;
        }
        d.disconnectRequested();
        return d;
    }

private slots:
    // The caption runs Connect, Vent, Disconnect while logging in and Vent, Connect while leaving;
    // a second connectRequested while waiting returns false.
    void wholeLogin() {
        ClusterDialogue d(QStringLiteral("5627"));
        QCOMPARE(d.caption(), QStringLiteral("Connect"));
        QVERIFY(d.connectRequested());
        QCOMPARE(d.caption(), QStringLiteral("Vent"));
        QVERIFY(!d.connectRequested());
        QCOMPARE(d.connected(QStringLiteral("XY1AB")).lines, QStringList{"XY1AB"});
        QCOMPARE(d.caption(), QStringLiteral("Disconnect"));
        QCOMPARE(d.received(QStringLiteral("AWZNode -> Last login")).lines, QStringList{"DXC"});
        // The string given to the constructor is what follows /auth once the password prompt is
        // seen.
        QCOMPARE(d.received(QStringLiteral("password")).lines, QStringList{"/auth 5627"});
        QCOMPARE(d.state(), ClusterDialogue::State::InCluster);
        // Leaving sends q; the node's Reconnected answer is met with Bye and close set, which
        // brings the caption back to Connect.
        QCOMPARE(d.disconnectRequested().lines, QStringList{"q"});
        QCOMPARE(d.caption(), QStringLiteral("Vent"));
        const auto out = d.received(QStringLiteral("Reconnected to the node"));
        QCOMPARE(out.lines, QStringList{"Bye"});
        QVERIFY(out.close);
        QCOMPARE(d.caption(), QStringLiteral("Connect"));
    }

    // Each trigger only in its own state; case-sensitive; both prompt texts needed.
    void triggers_data() {
        using S = ClusterDialogue::State;
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("prompt, texts in any order")
            << int(S::LoggingIn) << "Last login: yesterday\nAWZNode ->" << QStringList{"DXC"};
        // One block can fire two triggers; the replies come back in login order, DXC before /auth.
        QTest::newRow("prompt and password in one block")
            << int(S::LoggingIn) << "AWZNode -> Last login, password?"
            << QStringList{"DXC", "/auth 5627"};
        QTest::newRow("only one prompt text") << int(S::LoggingIn) << "AWZNode ->" << QStringList{};
        QTest::newRow("Password with a capital P")
            << int(S::EnteringCluster) << "Password:" << QStringList{};
        QTest::newRow("password in a spot later on")
            << int(S::InCluster) << "DX de OZ1ABC: 14070 XY9ZZ my password is psk"
            << QStringList{};
        QTest::newRow("prompt again in the cluster")
            << int(S::InCluster) << "AWZNode -> Last login" << QStringList{};
        QTest::newRow("Reconnected in a talk line")
            << int(S::InCluster) << "OZ1ABC: Reconnected at last" << QStringList{};
        // The same Reconnected text is acted on in Leaving, unlike the talk-line row in InCluster.
        QTest::newRow("Reconnected after q") << int(S::Leaving) << "Reconnected" << QStringList{"Bye"};
    }
    void triggers() {
        QFETCH(int, state);
        QFETCH(QString, block);
        QFETCH(QStringList, sent);
        ClusterDialogue d = at(ClusterDialogue::State(state));
        // A failed check here means at did not reach the state the row names.
        QCOMPARE(int(d.state()), state);
        QCOMPARE(d.received(block).lines, sent);
    }

    // A spot line seen while waiting for the password prompt ends that wait, so a later password
    // text sends nothing.
    void firstSpotEndsTheWaitForThePassword() {
        ClusterDialogue d = at(ClusterDialogue::State::EnteringCluster);
        QVERIFY(d.received(QStringLiteral("DX de OZ1ABC: 14070.0 JA1XYZ")).lines.isEmpty());
        QVERIFY(d.received(QStringLiteral("what is the password")).lines.isEmpty());
    }

    void lostLinkGoesBackToConnect() {
        ClusterDialogue d = at(ClusterDialogue::State::Leaving);
        // Dropping the link from Leaving skips the Reconnected and Bye exchange yet still returns
        // to Connect, and a new connect is accepted.
        d.linkLost();
        QCOMPARE(d.caption(), QStringLiteral("Connect"));
        QVERIFY(d.connectRequested());
        QVERIFY(d.received(QStringLiteral("password")).lines.isEmpty());  // not logged in yet
    }

    void hitsOncePerMatchingText() {
        const QString spot = QStringLiteral("DX de OZ1ABC: 14070.0 JA1XYZ IOTA AS-007 psk\n");
        // iota matches IOTA regardless of case and JA matches JA1XYZ; ZL is absent, so two hits,
        // one per matching text.
        QCOMPARE(clusterHits(spot, {"iota", "JA", "ZL"}).size(), 2);
        // An empty search text gives no hit.
        QCOMPARE(clusterHits(spot, {""}).size(), 0);
        QCOMPARE(dxSpotLine("XY9ZZ", "14.070", "psk"), QStringLiteral("dx XY9ZZ 14.070 psk"));
        // Fields are joined with single spaces even when empty, giving dx followed by three
        // spaces.
        QCOMPARE(dxSpotLine("", "", ""), QStringLiteral("dx   "));
    }

    void hostAndPort_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Blanks around the text are trimmed; the default 53 given to parse is used when the port
        // is missing or not a number, and an address with several colons stays whole as the host.
        QTest::newRow("host") << " node.example " << "node.example" << 53;
        QTest::newRow("host:port") << "node.example:7300" << "node.example" << 7300;
        QTest::newRow("bad port") << "node.example:x" << "node.example" << 53;
        QTest::newRow("ipv6") << "::1" << "::1" << 53;
    }
    void hostAndPort() {
        QFETCH(QString, text);
        QFETCH(QString, host);
        QFETCH(int, port);
        const HostPort parsed = HostPort::parse(text, 53);
        QCOMPARE(parsed.host, host);
        QCOMPARE(int(parsed.port), port);
    }

    void searchTextFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("SearchText.lst"));
        QVERIFY(SearchTextList::load(path).isEmpty());
        // Each entry is written with a CRLF ending, an empty one as a bare CRLF, and load gives
        // back all three, the empty last entry included.
        QVERIFY(SearchTextList::save(path, {"iota", "JA", ""}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("iota\r\nJA\r\n\r\n"));
        QCOMPARE(SearchTextList::load(path), (QStringList{"iota", "JA", ""}));
    }
};

QTEST_GUILESS_MAIN(TestNetCluster)
#include "test_net_cluster.moc"
