/*
 * Runs the QSL mail window against an SmtpPeer on loopback and checks what the server stores,
 * which message boxes appear and what stays in the window. initTestCase fixes the home, settings
 * and runtime folders once and makes two random pictures; init writes them to the home before each
 * test, since one test deletes the capture. A send shows a named message box that takeBox waits
 * for, reads and closes. The server's envelope, message and count then show what arrived, and
 * uuBlocks with uudecode check that each picture decodes to the bytes written.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

#include "NetPeers.h"
#include "QslFixture.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "net/ui/frmSendMail.h"

// The QSL mail window end to end: a QSL composed from a logged contact reaches a real SMTP
// server on loopback with both pictures intact; errors keep the window and its text; the
// password goes to the secret store, or for the session only where there is none.
class TestNetMailWindow : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QTemporaryDir config_;
    // Random picture contents made once and written again by init for each test.
    QByteArray map_, capture_;

    static LogRecord record() { return loggedQso(); }
    static StationProfile station(const QString& server) { return sendingStation(server); }
    // Every byte value can occur, so the encoded attachments must carry arbitrary binary.
    static QByteArray randomBytes(int size) {
        QByteArray bytes(size, '\0');
        for (char& c : bytes) {
            c = char(QRandomGenerator::global()->bounded(256));
        }
        return bytes;
    }
    bool writeFile(const QString& relative, const QByteArray& bytes) {
        QDir(home_.path()).mkpath(QFileInfo(relative).path());
        QFile file(home_.filePath(relative));
        // True only when the whole buffer was written.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // The open message box of that name, waiting for it; closes it and returns its texts.
    static QStringList takeBox(const QString& name) {
        QMessageBox* found = nullptr;
        QTest::qWaitFor(
            [&] {
                // Searches every top-level widget on each poll, for up to 10 s; qobject_cast gives
                // null for a widget of that name that is not a message box, so the wait goes on.
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (w->objectName() == name && w->isVisible()) {
                        found = qobject_cast<QMessageBox*>(w);
                    }
                }
                return found != nullptr;
            },
            10000);
        if (!found) {
            return {};
        }
        // Title, main text and informative text, in that order, read before the box is closed.
        const QStringList texts = {found->windowTitle(), found->text(), found->informativeText()};
        found->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

private slots:
    void initTestCase() {
        // No desktop session here: the secret store is unavailable, whatever this machine has.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("XDG_RUNTIME_DIR", config_.path().toUtf8());
        SettingsStore::setFolder(config_.path());
        qputenv("MORVIK_HOME", home_.path().toUtf8());
        ProgramFolder::resetCache();
        map_ = randomBytes(5000);
        // uuencode carries 45 bytes a line: 4500 fills 100 lines exactly, while 5000 is 111 full
        // lines and a 5-byte one, so both endings are exercised.
        capture_ = randomBytes(4500);  // a multiple of 45
    }
    void init() {
        QVERIFY(writeFile("MapFiles/OZ1ABC.jpg", map_));
        QVERIFY(writeFile("Captures/OZ1ABC-Screen.jpg", capture_));
    }

    void composedQslReachesTheServerWithBothPictures() {
        QTemporaryDir out;
        SmtpPeer server(out.path());
        QVERIFY(server.port());
        auto* w = new frmSendMail(record(), 7, station(server.address()));
        QPointer<frmSendMail> guard(w);
        // Deleted on close; the QPointer turns null once that happens, which the test waits for
        // after the send.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy closed(w, &frmSendMail::closed);
        QCOMPARE(w->windowTitle(), QStringLiteral("Simple Mail Sender"));
        QCOMPARE(w->txtHost->text(), server.address());
        QCOMPARE(w->txtRecipient->text(), QStringLiteral("bo@example.net"));
        QCOMPARE(w->txtSubject->text(), QStringLiteral("PSK31 QSL"));
        QCOMPARE(w->cmdSend->text(), QStringLiteral("&Send message"));
        // QSO number 7 appears in the body padded to four digits, as 0007.
        QVERIFY(w->txtMessage->toPlainText().contains("logged as his digi QSO # 0007"));
        QCOMPARE(w->lstAttachments->count(), 2);
        QVERIFY(w->lstAttachments->item(0)->text().endsWith("MapFiles/OZ1ABC.jpg"));
        w->show();

        QTest::mouseClick(w->cmdSend, Qt::LeftButton);
        QVERIFY(!w->cmdSend->isEnabled());  // one dialogue at a time
        const QStringList box = takeBox("SentBox");
        QCOMPARE(box.value(0), QStringLiteral("Morvik"));
        QCOMPARE(box.value(1), QStringLiteral("Message sent successfuly."));
        // After the sent box, the window emits closed once and is then deleted.
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(guard.isNull());

        // The envelope sender is the station's address and the recipient is the logged contact's.
        QCOMPARE(server.envelope(1), (QStringList{"xy1ab@example.org", "bo@example.net"}));
        const QByteArray stored = server.message(1);
        for (const char* header : {"Subject:PSK31 QSL\r\n", "\r\nDate: ", "\r\nFrom: xy1ab@example.org\r\n",
                                   "\r\nTo: bo@example.net\r\n", "\r\nMessage-ID: <"}) {
            QVERIFY2(stored.contains(header), header);
        }
        QVERIFY(stored.contains("\r\nHello Dr Om Bo"));
        const QList<QByteArray> blocks = uuBlocks(stored);
        QCOMPARE(blocks.size(), 2);
        // Each block starts with mode 664 and the file's base name, map first, then capture, in
        // the attachment list's order.
        QVERIFY(blocks[0].startsWith("begin 664 OZ1ABC.jpg\n"));
        QVERIFY(blocks[1].startsWith("begin 664 OZ1ABC-Screen.jpg\n"));
        QCOMPARE(uudecode(blocks[0], out.path()), map_);
        QCOMPARE(uudecode(blocks[1], out.path()), capture_);
    }

    void refusalKeepsTheWindowAndRetryDoesNotDoubleAttachments() {
        QTemporaryDir out;
        // The server refuses this recipient; the capture is removed so only the map can be
        // attached.
        SmtpPeer server(out.path(), {"--reject", "bo@example.net"});
        QVERIFY(server.port());
        QFile::remove(home_.filePath("Captures/OZ1ABC-Screen.jpg"));
        frmSendMail w(record(), 7, station(server.address()));
        w.show();
        w.txtMessage->appendPlainText("edited by hand");
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        const QStringList box = takeBox("SmtpErrorBox");
        QCOMPARE(box.value(0), QStringLiteral("SMTP Error"));
        // The server's 550 reply is shown in the box.
        QVERIFY2(box.value(1).startsWith("SMTP Error: 550 No such user here"), qPrintable(box.value(1)));
        QVERIFY(w.isVisible());
        QVERIFY(w.txtMessage->toPlainText().endsWith("edited by hand"));
        QVERIFY(w.cmdSend->isEnabled());
        // The status names the capture file that could not be found.
        QVERIFY(w.lblStatus->text().contains("Captures/OZ1ABC-Screen.jpg"));

        w.txtRecipient->setText("oz1abc@example.net");
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        QCOMPARE(takeBox("SentBox").value(1), QStringLiteral("Message sent successfuly."));
        // One stored message: the refused attempt left nothing on the server.
        QCOMPARE(server.count(), 1);
        const QList<QByteArray> blocks = uuBlocks(server.message(1));
        QCOMPARE(blocks.size(), 1);  // the map; the missing capture left out, nothing doubled
        QCOMPARE(uudecode(blocks[0], out.path()), map_);
    }

    void connectionErrorKeepsTheWindow() {
        // Port 1 on loopback is expected to refuse the connection.
        frmSendMail w(record(), 7, station("127.0.0.1:1"));
        w.show();
        QTest::mouseClick(w.cmdSend, Qt::LeftButton);
        const QStringList box = takeBox("WinsockErrorBox");
        QCOMPARE(box.value(0), QStringLiteral("Winsock Error"));
        // The box reports error number 0 for the refused connection.
        QVERIFY(box.value(1).startsWith("Winsock Error number 0\n"));
        QVERIFY(w.isVisible());
        QVERIFY(w.cmdSend->isEnabled());
    }

    void newMessageAndRemove() {
        frmSendMail w(record(), 7, station("mail.example.org"));
        QTest::mouseClick(w.cmdRemove, Qt::LeftButton);  // nothing selected
        QCOMPARE(w.lstAttachments->count(), 2);
        w.lstAttachments->setCurrentRow(1);
        QTest::mouseClick(w.cmdRemove, Qt::LeftButton);
        QCOMPARE(w.lstAttachments->count(), 1);
        // New clears recipient, subject and text but keeps the host and the remaining attachment.
        QTest::mouseClick(w.cmdNew, Qt::LeftButton);
        QVERIFY(w.txtRecipient->text().isEmpty());
        QVERIFY(w.txtSubject->text().isEmpty());
        QVERIFY(w.txtMessage->toPlainText().isEmpty());
        QCOMPARE(w.lstAttachments->count(), 1);
        QCOMPARE(w.txtHost->text(), QStringLiteral("mail.example.org"));
    }

    // STARTTLS and AUTH against the server; with no secret store the password typed is kept
    // for the session only, and never written to the settings file.
    void startTlsAuthAndSessionPassword() {
        QTemporaryDir out;
        const QStringList options = tlsLoginOptions(out.path());
        // An empty option list fails the test before any server starts.
        QVERIFY(!options.isEmpty());
        SmtpPeer server(out.path(), options);
        QVERIFY(server.port());
        {
            frmSendMail w(record(), 7, station(server.address()));
            w.show();
            w.txtUser->setText("op");
            QTest::mouseClick(w.cmdSend, Qt::LeftButton);
            // With a user and no password, the first click asks for the password in the status
            // line and leaves Send enabled.
            QTRY_VERIFY(w.lblStatus->text().startsWith("Enter the password of op"));
            QVERIFY(w.cmdSend->isEnabled());
            w.txtPassword->setText("s3cret");
            QTest::mouseClick(w.cmdSend, Qt::LeftButton);
            const QStringList box = takeBox("SentBox");
            QCOMPARE(box.value(1), QStringLiteral("Message sent successfuly."));
            QVERIFY2(box.value(2).contains("session only"), qPrintable(box.value(2)));
        }
        QFile ini(SettingsStore::filePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray settings = ini.readAll();
        QVERIFY(settings.contains("SmtpUser=op"));
        QVERIFY(!settings.contains("s3cret"));

        // A new window for QSO 8 takes the user from the settings and sends without a password
        // prompt, using the password kept for the session.
        frmSendMail again(record(), 8, station(server.address()));
        QCOMPARE(again.txtUser->text(), QStringLiteral("op"));  // remembered
        QVERIFY(again.txtPassword->text().isEmpty());
        again.show();
        QTest::mouseClick(again.cmdSend, Qt::LeftButton);
        QCOMPARE(takeBox("SentBox").value(1), QStringLiteral("Message sent successfuly."));
        // Two messages stored, one for each window.
        QCOMPARE(server.count(), 2);
    }
};

// Widgets and message boxes need a full QApplication.
QTEST_MAIN(TestNetMailWindow)
#include "test_net_mail_window.moc"
