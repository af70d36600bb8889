// The morvik-psk command-line tool as scripts use it: encode, decode, and its error exits.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestMorvikPskCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void encodeThenDecode_data();
    void encodeThenDecode();
    void textFromStandardInput();
    void errorExits_data();
    void errorExits();

private:
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList& args, const QByteArray& input = {});
    QString tool_;
    QTemporaryDir dir_;
};

void TestMorvikPskCli::initTestCase() {
    QByteArray build = qgetenv("MORVIK_BUILD_DIR");
    if (build.isEmpty())
        build = MORVIK_BUILD_DIR;
    tool_ = QString::fromLocal8Bit(build) + "/morvik-psk";
    QVERIFY2(QFile::exists(tool_), qPrintable(tool_));
    QVERIFY(dir_.isValid());
}

TestMorvikPskCli::Result TestMorvikPskCli::run(const QStringList& args, const QByteArray& input) {
    QProcess p;
    p.start(tool_, args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

void TestMorvikPskCli::encodeThenDecode_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("detect");  // empty: the default
    QTest::newRow("bpsk31 8000") << "bpsk31"
                                 << "8000"
                                 << "";
    QTest::newRow("bpsk31 coherent") << "bpsk31"
                                     << "8000"
                                     << "coherent";
    QTest::newRow("bpsk31 differential") << "bpsk31"
                                         << "11025"
                                         << "differential";
    QTest::newRow("qpsk31usb 11025") << "qpsk31usb"
                                     << "11025"
                                     << "";
    QTest::newRow("qpsk31lsb 8000") << "qpsk31lsb"
                                    << "8000"
                                    << "";
    QTest::newRow("psk63 48000 auto") << "psk63"
                                      << "48000"
                                      << "auto";
}

void TestMorvikPskCli::encodeThenDecode() {
    QFETCH(QString, mode);
    QFETCH(QString, rate);
    QFETCH(QString, detect);
    const QByteArray text = "CQ CQ de DL2XYZ DL2XYZ pse k\n";
    const QString textFile = dir_.filePath(mode + ".txt");
    const QString wav = dir_.filePath(mode + rate + ".wav");
    QFile f(textFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    auto enc = run({"encode", "--mode", mode, "--freq", "1200", "--rate", rate, "--level", "-10",
                    textFile, wav});
    QVERIFY2(enc.exitCode == 0, enc.err.constData());
    QVERIFY(QFile(wav).size() > 44);
    QStringList args = {"decode", "--mode", mode, "--freq", "1200", wav};
    if (!detect.isEmpty())
        args << "--detect" << detect;
    auto dec = run(args);
    QVERIFY2(dec.exitCode == 0, dec.err.constData());
    QCOMPARE(dec.out, text);
}

void TestMorvikPskCli::textFromStandardInput() {
    const QString wav = dir_.filePath("stdin.wav");
    auto enc = run({"encode", "--mode", "bpsk31", "--freq", "1000", "-", wav}, "hello\n");
    QCOMPARE(enc.exitCode, 0);
    QCOMPARE(run({"decode", "--mode", "bpsk31", "--freq", "1000", "--afc", "off", "--squelch", "20",
                  wav})
                 .out,
             QByteArray("hello\n"));
}

void TestMorvikPskCli::errorExits_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString missing = "/nonexistent/none.wav";
    QTest::newRow("missing wav") << QStringList{"decode", "--mode", "bpsk31",
                                                "--freq", "1000",   missing}
                                 << "no such file";
    QTest::newRow("missing text") << QStringList{"encode",    "--mode", "bpsk31",
                                                 "--freq",    "1000",   "/nonexistent/t.txt",
                                                 "/tmp/x.wav"}
                                  << "cannot read";
    QTest::newRow("unknown mode") << QStringList{"encode", "--mode", "rtty", "--freq",
                                                 "1000",   "-",      "x.wav"}
                                  << "unknown mode";
    QTest::newRow("carrier above band")
        << QStringList{"encode", "--mode", "bpsk31", "--freq", "3990", "-", "x.wav"}
        << "outside the audio band";
    QTest::newRow("carrier negative")
        << QStringList{"encode", "--mode", "psk63", "--freq", "-5", "-", "x.wav"}
        << "outside the audio band";
    QTest::newRow("no freq") << QStringList{"decode", "--mode", "bpsk31", "x.wav"} << "--freq";
    QTest::newRow("bad detect") << QStringList{"decode", "--mode",   "bpsk31", "--freq",
                                               "1000",   "--detect", "both",   "x.wav"}
                                << "--detect must be auto, coherent or differential";
    QTest::newRow("unknown command") << QStringList{"transmit"} << "unknown command";
    QTest::newRow("not audio") << QStringList{"decode", "--mode", "bpsk31",
                                              "--freq", "1000",   "TEXTFILE"}
                               << "unsupported";
}

void TestMorvikPskCli::errorExits() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString textFile = dir_.filePath("plain.txt");
    QFile f(textFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a sound file\n");
    f.close();
    args.replaceInStrings("TEXTFILE", textFile);
    args.replaceInStrings("x.wav", dir_.filePath("x.wav"));
    const auto r = run(args, "text\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(dir_.filePath("x.wav")));
}

QTEST_GUILESS_MAIN(TestMorvikPskCli)
#include "test_morvik_psk_cli.moc"
