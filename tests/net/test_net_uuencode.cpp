#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include "net/UUencode.h"

// The UUencode block of an attachment: the layout's own examples, and a real decoder
// (sharutils' uudecode) giving back every byte of files of many lengths.
class TestNetUuencode : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
        return path;
    }

private slots:
    void examples_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("dataLines");
        QTest::newRow("45 bytes: a full line, then a line of length zero")
            << QByteArray(45, 'A')
            << QByteArray("M" + QByteArray("04%!").repeated(15) + "\n`\n");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("#86)C\n");
        QTest::newRow("one zero byte, padded with blanks")
            << QByteArray(1, '\0') << QByteArray("!`\"`@\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray("`\n");
    }
    void examples() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, dataLines);
        const QString path = write(QStringLiteral("pic.jpg"), content);
        QVERIFY(!path.isEmpty());
        const auto block = UUencode(path);
        QVERIFY(block);
        QCOMPARE(*block, "begin 664 pic.jpg\n" + dataLines + "`\nend\n");
    }

    void headerNameIsTheLastPathPart() {
        QCOMPARE(uuencodeName(QStringLiteral("/home/op/MapFiles/XY1AB.jpg")),
                 QStringLiteral("XY1AB.jpg"));
        QCOMPARE(uuencodeName(QStringLiteral("C:\\Captures\\XY1AB-Screen.jpg")),
                 QStringLiteral("XY1AB-Screen.jpg"));
        QCOMPARE(uuencodeName(QStringLiteral("plain.jpg")), QStringLiteral("plain.jpg"));
    }

    void unreadableFileGivesNothing() {
        QVERIFY(!UUencode(dir_.filePath(QStringLiteral("missing.jpg"))));
    }

    void linesUseOnlyTheUuAlphabet() {
        QByteArray all;
        for (int i = 0; i < 256; ++i) {
            all.append(char(i));
        }
        const QByteArray block = uuencodeBytes(all.repeated(3), QStringLiteral("x"));
        const QList<QByteArray> lines = block.split('\n');
        for (qsizetype i = 1; i < lines.size() - 2; ++i) {
            for (const char c : lines[i]) {
                QVERIFY2(c > 32 && c <= 96, lines[i].constData());
            }
        }
    }

    void uudecodeGivesEveryByteBack_data() {
        QTest::addColumn<int>("length");
        for (int length : {0, 1, 2, 3, 4, 44, 45, 46, 89, 90, 91, 134, 135, 1000, 4096, 65537}) {
            QTest::newRow(qPrintable(QString::number(length))) << length;
        }
    }
    void uudecodeGivesEveryByteBack() {
        QFETCH(int, length);
        if (QStandardPaths::findExecutable(QStringLiteral("uudecode")).isEmpty()) {
            QFAIL("uudecode (Debian package sharutils) is not installed");
        }
        QByteArray content(length, '\0');
        auto* random = QRandomGenerator::global();
        for (char& c : content) {
            c = char(random->bounded(256));
        }
        const QString name = QStringLiteral("in%1.bin").arg(length);
        const auto block = UUencode(write(name, content));
        QVERIFY(block);
        QDir out(dir_.filePath(QStringLiteral("out%1").arg(length)));
        QVERIFY(out.mkpath(QStringLiteral(".")));
        QProcess decode;
        decode.setWorkingDirectory(out.path());
        decode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), out.filePath(name)});
        QVERIFY(decode.waitForStarted());
        decode.write(*block);
        decode.closeWriteChannel();
        QVERIFY(decode.waitForFinished());
        if (length % 45 == 0) {
            // The block ends with two lines of length zero here (the data's own last line and
            // the closing one); uudecode takes the first as the end of the data, writes every
            // byte and then complains that "end" does not follow at once.
            QCOMPARE(decode.exitCode(), 2);
            QVERIFY(decode.readAllStandardError().contains("No `end' line"));
        } else {
            QCOMPARE(decode.exitCode(), 0);
        }
        QFile decoded(out.filePath(name));
        QVERIFY(decoded.open(QIODevice::ReadOnly));
        QCOMPARE(decoded.readAll(), content);
    }
};

QTEST_GUILESS_MAIN(TestNetUuencode)
#include "test_net_uuencode.moc"
