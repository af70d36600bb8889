#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include "NetPeers.h"
#include "QslFixture.h"
#include "net/QslMail.h"
#include "net/SmtpClient.h"
#include "net/SmtpDialogue.h"

namespace {
SmtpReply reply(const QString& text) {
    SmtpReplyReader reader;
    const auto replies = reader.feed(text.toUtf8() + "\r\n");
    return replies.isEmpty() ? SmtpReply{} : replies.first();
}

SmtpMessage qslMessage() {
    SmtpMessage m;
    m.sender = QStringLiteral("xy1ab@example.org");
    m.recipient = QStringLiteral("oz1abc@example.net");
    m.subject = QStringLiteral("PSK31 QSL");
    m.text = QStringLiteral("Hello\r\n.dot line\r\n");
    m.date = QDateTime(QDate(2026, 12, 13), QTime(6, 30), Qt::UTC);
    m.messageId = QStringLiteral("1@example.org");
    return m;
}

// Feeds the replies in turn; every line the dialogue sends, in order.
QList<QByteArray> run(SmtpDialogue& dialogue, const QStringList& replies) {
    QList<QByteArray> sent;
    for (const QString& text : replies) {
        const auto out = dialogue.onReply(reply(text));
        sent += out.lines;
        if (out.startTls) {
            sent += dialogue.tlsReady().lines;
        }
    }
    return sent;
}

QList<QByteArray> commands(const QList<QByteArray>& sent) {
    // The lines that are commands, not content.
    QList<QByteArray> out;
    for (const QByteArray& line : sent) {
        if (QRegularExpression(QStringLiteral("^(HELO|EHLO|MAIL|RCPT|DATA|QUIT|STARTTLS|AUTH)"))
                .match(QString::fromUtf8(line))
                .hasMatch()) {
            out.append(QString::fromUtf8(line).section(' ', 0, 0).section(':', 0, 0).toUtf8());
        }
    }
    return out;
}
}  // namespace

// The SMTP dialogue fed with replies, the message it sends, the QSL text, and the client end
// to end against a real SMTP server on loopback (plain, and STARTTLS with AUTH).
class TestNetSmtp : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void multiLineReplyIsOneReply() {
        SmtpReplyReader reader;
        QVERIFY(reader.feed("250-mail.example.org\r\n250-STARTTLS\r\n25").isEmpty());
        const auto replies = reader.feed("0 AUTH PLAIN LOGIN\r\n354 go on\r\n");
        QCOMPARE(replies.size(), 2);
        QCOMPARE(replies[0].code, 250);
        QCOMPARE(replies[0].lines.size(), 3);
        QCOMPARE(replies[1].code, 354);
        QCOMPARE(reader.feed("garbage\n").first().code, 0);
    }

    void plainDialogueSendsTheMessage() {
        SmtpDialogue dialogue(qslMessage(), {});
        const auto sent = run(dialogue, {"220 mail ready", "250 hello", "250 sender ok",
                                         "250 recipient ok", "354 go on", "250 queued"});
        QCOMPARE(dialogue.step(), 6);
        QCOMPARE(dialogue.outcome(), SmtpDialogue::Outcome::Running);
        QCOMPARE(sent.first(), QByteArray("HELO xy1ab"));
        QCOMPARE(sent[1], QByteArray("MAIL FROM:xy1ab@example.org"));
        QCOMPARE(sent[2], QByteArray("RCPT TO:oz1abc@example.net"));
        QCOMPARE(sent[3], QByteArray("DATA"));
        QCOMPARE(sent[4], QByteArray("Subject:PSK31 QSL"));
        QCOMPARE(sent.last(), QByteArray("QUIT"));
        QCOMPARE(sent[sent.size() - 2], QByteArray("."));
        const auto out = dialogue.onReply(reply("221 bye"));
        QVERIFY(out.close);
        QCOMPARE(dialogue.outcome(), SmtpDialogue::Outcome::Sent);
    }

    void refusalEndsWithTheWholeReply_data() {
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QString>("error");
        QTest::newRow("550 to RCPT TO")
            << QStringList{"220 ready", "250 hi", "250 ok", "550 No such user here"}
            << "550 No such user here";
        QTest::newRow("greeting refused") << QStringList{"554 go away"} << "554 go away";
        QTest::newRow("multi-line refusal")
            << QStringList{"220 ready", "250 hi", "451-try\r\n451 later"} << "451-try\r\n451 later";
    }
    void refusalEndsWithTheWholeReply() {
        QFETCH(QStringList, replies);
        QFETCH(QString, error);
        SmtpDialogue dialogue(qslMessage(), {});
        SmtpReplyReader reader;
        SmtpDialogue::Output last;
        for (const QString& text : replies) {
            for (const auto& r : reader.feed(text.toUtf8() + "\r\n")) {
                last = dialogue.onReply(r);
            }
        }
        QVERIFY(last.close);
        QCOMPARE(dialogue.outcome(), SmtpDialogue::Outcome::Failed);
        QCOMPARE(dialogue.errorText(), error);
    }

    void contentHasHeadersAndStuffedDots() {
        const QList<QByteArray> lines = qslMessage().contentLines();
        QCOMPARE(lines.mid(0, 6),
                 (QList<QByteArray>{"Subject:PSK31 QSL", "Date: Sun, 13 Dec 2026 06:30:00 +0000",
                                    "From: xy1ab@example.org", "To: oz1abc@example.net",
                                    "Message-ID: <1@example.org>", ""}));
        // The text ends with a line break: three empty lines follow it.
        QCOMPARE(lines.mid(6), (QList<QByteArray>{"Hello", "..dot line", "", "", ""}));

        SmtpMessage m = qslMessage();
        m.text = QStringLiteral("no break");
        m.attachments = "begin 664 a.jpg\n#86)C\n`\nend\n\r\n";
        m.subject = QStringLiteral("QSL\r\nBcc: victim@example.com");
        const QList<QByteArray> withFile = m.contentLines();
        QCOMPARE(withFile.first(), QByteArray("Subject:QSLBcc: victim@example.com"));
        QCOMPARE(withFile.mid(6), (QList<QByteArray>{"no break", "", "begin 664 a.jpg", "#86)C",
                                                     "`", "end", "", ""}));
    }

    void extendedDialogueUsesStartTlsAndAuth_data() {
        QTest::addColumn<QString>("ehlo");
        QTest::addColumn<QList<QByteArray>>("expected");
        const QByteArray plain = "AUTH PLAIN " + QByteArray("\0op\0secret", 10).toBase64();
        QTest::newRow("PLAIN")
            << "250-mail\r\n250-SIZE 100\r\n250 AUTH LOGIN PLAIN"
            << QList<QByteArray>{"EHLO xy1ab", "STARTTLS", "EHLO xy1ab", plain,
                                 "MAIL FROM:<xy1ab@example.org>", "RCPT TO:<oz1abc@example.net>"};
        QTest::newRow("LOGIN only")
            << "250-mail\r\n250 AUTH=LOGIN"
            << QList<QByteArray>{"EHLO xy1ab", "STARTTLS", "EHLO xy1ab", "AUTH LOGIN",
                                 QByteArray("op").toBase64(), QByteArray("secret").toBase64(),
                                 "MAIL FROM:<xy1ab@example.org>", "RCPT TO:<oz1abc@example.net>"};
    }
    void extendedDialogueUsesStartTlsAndAuth() {
        QFETCH(QString, ehlo);
        QFETCH(QList<QByteArray>, expected);
        SmtpDialogue dialogue(qslMessage(), {true, false, "op", "secret"});
        QStringList replies = {"220 ready", "250-mail\r\n250-STARTTLS\r\n250 AUTH PLAIN",
                               "220 go ahead", ehlo};
        if (expected.contains("AUTH LOGIN")) {
            replies += {"334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6"};
        }
        replies += {"235 ok", "250 ok"};
        SmtpReplyReader reader;
        QList<QByteArray> sent;
        for (const QString& text : replies) {
            for (const auto& r : reader.feed(text.toUtf8() + "\r\n")) {
                const auto out = dialogue.onReply(r);
                sent += out.lines;
                if (out.startTls) {
                    QVERIFY(out.lines.isEmpty());
                    sent += dialogue.tlsReady().lines;
                }
            }
        }
        QCOMPARE(sent, expected);
    }

    void passwordNeverGoesOutInClear() {
        SmtpDialogue dialogue(qslMessage(), {true, false, "op", "secret"});
        const auto sent = run(dialogue, {"220 ready", "250-mail\r\n250 AUTH PLAIN LOGIN"});
        QCOMPARE(commands(sent), QList<QByteArray>{"EHLO"});
        QCOMPARE(dialogue.outcome(), SmtpDialogue::Outcome::Failed);
        QVERIFY(dialogue.errorText().contains("STARTTLS"));
    }

    void serverWithoutEhloGetsHelo() {
        SmtpDialogue dialogue(qslMessage(), {true, false, {}, {}});
        const auto sent = run(dialogue, {"220 ready", "502 what", "250 hello"});
        QCOMPARE(commands(sent), (QList<QByteArray>{"EHLO", "HELO", "MAIL"}));
    }

    // The QSL text of a logged contact, line by line.
    void qslTextFromTheRecord() {
        const LogRecord record = loggedQso();
        const StationProfile station = sendingStation("mail.example.org:587");
        const QslMail mail = QslMail::compose(record, 7, station, QDate(2026, 12, 13), dir_.path());
        QCOMPARE(mail.host, station.smtpServer);
        QCOMPARE(mail.sender, station.email);
        QCOMPARE(mail.recipient, QStringLiteral("bo@example.net"));
        QCOMPARE(mail.subject, QStringLiteral("PSK31 QSL"));
        const QStringList lines = mail.message.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 13);  // twelve lines, each ended by CR LF
        QCOMPARE(lines[0], QString(69, '*'));
        QCOMPARE(lines[1], QStringLiteral("**** Morvik Email - XY1AB - 13 Dec 2026 ****"));
        QCOMPARE(lines[4], QStringLiteral("Hello Dr Om Bo") + QString(38, ' '));
        QCOMPARE(lines[6], QStringLiteral("On 20261212-183000 you had a BPSK31 QSO with Anna/XY1AB"));
        QCOMPARE(lines[7], QStringLiteral("and you were logged as his digi QSO # 0007"));
        QCOMPARE(lines[8], QStringLiteral("Your RST was 599"));
        QCOMPARE(lines[9], QStringLiteral("Distance info: ") +
                               QStringLiteral("JO65HP -> JO57XJ - 123 Km 271").leftJustified(40));
        QCOMPARE(lines[11], QStringLiteral(" Vy 73 and good luck in the future de Anna"));
        QCOMPARE(mail.attachments,
                 (QStringList{dir_.filePath("MapFiles/OZ1ABC.jpg"),
                              dir_.filePath("Captures/OZ1ABC-Screen.jpg")}));
    }

    void recipientAndBaseCallsign_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "no address here" << "" << "XY1AB";
        QTest::newRow("/P") << "a@b c@d" << "a@b" << "XY1AB/P";
        QTest::newRow("/QRP") << "" << "" << "XY1AB/QRP";
        QTest::newRow("/M") << "" << "" << "XY1AB/M";
        QTest::newRow("prefix and suffix") << "" << "" << "PA/XY1AB/P";
        QTest::newRow("path characters") << "" << "" << "../XY1AB\\..";
    }
    void recipientAndBaseCallsign() {
        QFETCH(QString, text);
        QFETCH(QString, recipient);
        QFETCH(QString, base);
        QCOMPARE(recipientFromInfo(text), recipient);
        QCOMPARE(qslBaseCallsign(base), QStringLiteral("XY1AB"));
    }

    // End to end: the client against the real server.
    void clientSendsToTheServer() {
        QTemporaryDir out;
        SmtpPeer server(out.path());
        QVERIFY(server.port());
        SmtpClient client;
        QSignalSpy sent(&client, &SmtpClient::sent);
        SmtpMessage message = qslMessage();
        message.attachments = "begin 664 a.jpg\n#86)C\n`\nend\n\r\n";
        client.send(server.address(), message);
        QVERIFY(client.busy());
        QVERIFY(sent.wait(10000));
        QVERIFY(!client.busy());
        QCOMPARE(server.envelope(1),
                 (QStringList{"xy1ab@example.org", "oz1abc@example.net"}));
        const QByteArray stored = server.message(1);
        QVERIFY(stored.startsWith("Subject:PSK31 QSL\r\nDate: "));
        QVERIFY(stored.contains("\r\n\r\nHello\r\n.dot line\r\n\r\n\r\nbegin 664 a.jpg\r\n"));
        QCOMPARE(uudecode(uuBlocks(stored).value(0), out.path()), QByteArray("abc"));
    }

    void clientReportsRefusalAndSocketError() {
        QTemporaryDir out;
        SmtpPeer server(out.path(), {"--reject", "oz1abc@example.net"});
        QVERIFY(server.port());
        SmtpClient client;
        QSignalSpy refused(&client, &SmtpClient::smtpError);
        client.send(server.address(), qslMessage());
        QVERIFY(refused.wait(10000));
        QVERIFY(refused.at(0).at(0).toString().startsWith("550 No such user here"));
        QCOMPARE(server.count(), 0);

        QSignalSpy broken(&client, &SmtpClient::socketError);
        client.send(QStringLiteral("127.0.0.1:1"), qslMessage());
        QVERIFY(broken.wait(10000));
        QCOMPARE(broken.at(0).at(0).toInt(), int(QAbstractSocket::ConnectionRefusedError));
        QVERIFY(!client.busy());

        // A server that accepts the connection and never says a word.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        client.setReplyTimeout(300);
        client.send(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()), qslMessage());
        QVERIFY(broken.wait(10000));
        QCOMPARE(broken.at(1).at(0).toInt(), int(QAbstractSocket::SocketTimeoutError));
        QVERIFY(!client.busy());
    }

    void clientUsesStartTlsAndAuth() {
        QTemporaryDir out;
        const QStringList options = tlsLoginOptions(out.path());
        QVERIFY(!options.isEmpty());
        SmtpPeer server(out.path(), options);
        QVERIFY(server.port());
        SmtpClient client;
        QSignalSpy sent(&client, &SmtpClient::sent);
        QSignalSpy refused(&client, &SmtpClient::smtpError);
        QSignalSpy broken(&client, &SmtpClient::socketError);
        client.send(server.address(), qslMessage(), "op", "wrong");
        QVERIFY(refused.wait(10000) || !broken.isEmpty());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.value(0).value(1).toString()));
        QVERIFY2(refused.at(0).at(0).toString().startsWith("535"),
                 qPrintable(refused.at(0).at(0).toString()));
        client.send(server.address(), qslMessage(), "op", "s3cret");
        QVERIFY(sent.wait(10000));
        QCOMPARE(server.count(), 1);
        QVERIFY(server.message(1).contains("\r\nHello\r\n.dot line\r\n"));
    }

    void certificateIsVerified() {
        QTemporaryDir out;
        // A trusted certificate, but made for another host than the one connected to.
        const QStringList certificate =
            makeTrustedTestCertificate(out.path(), QStringLiteral("DNS:mail.example.org"));
        QCOMPARE(certificate.size(), 2);
        SmtpPeer server(out.path(), {"--cert", certificate[0], "--key", certificate[1]});
        QVERIFY(server.port());
        SmtpClient client;
        QSignalSpy broken(&client, &SmtpClient::socketError);
        QSignalSpy sent(&client, &SmtpClient::sent);
        client.send(server.address(), qslMessage(), "op", "x");
        QVERIFY(broken.wait(10000));
        QCOMPARE(broken.at(0).at(0).toInt(), int(QAbstractSocket::SslHandshakeFailedError));
        QCOMPARE(sent.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestNetSmtp)
#include "test_net_smtp.moc"
