// The morvik-psk command-line tool as scripts use it: encode, decode, and its error exits.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <limits>

namespace {
// The samples of a 16-bit PCM wave file as written by the tool (found by its "data" chunk).
QVector<qint16> pcm16Samples(const QString& path) {
    // Returns an empty vector when the file cannot be opened or has no "data" tag, so callers get
    // no samples rather than an error.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Only the first 256 bytes are searched for the tag.
    const QByteArray head = file.read(256);
    const qsizetype data = head.indexOf("data");
    if (data < 0)
        return {};
    // Skipping 8 bytes passes the four-letter tag and its 32-bit length. With the plain 44-byte
    // header the tag sits at 36, so samples start at 44. The stated length is ignored and
    // everything to the end of the file is read.
    file.seek(data + 8);
    const QByteArray bytes = file.readAll();
    // An odd trailing byte is dropped by the integer division.
    QVector<qint16> samples(bytes.size() / 2);
    for (qsizetype i = 0; i < samples.size(); ++i)
        samples[i] = qFromLittleEndian<qint16>(bytes.constData() + 2 * i);
    return samples;
}

// A mono 8000 Hz wave file: 16-bit PCM, or 32-bit float when `asFloat`. `statedBytes`, when
// given, is the data length the header claims.
QByteArray waveFile(const QVector<float>& samples, bool asFloat, quint32 statedBytes = 0) {
    const quint16 bytesPerSample = asFloat ? 4 : 2;
    // When statedBytes is zero the true length is used: 100 samples give 400 bytes as float or 200
    // bytes as PCM.
    const quint32 dataBytes =
        statedBytes ? statedBytes : quint32(samples.size()) * bytesPerSample;
    QByteArray out;
    // u32 and u16 append the raw bytes of a 32-bit or 16-bit value, the widths of the RIFF header
    // fields.
    auto u32 = [&out](quint32 v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](quint16 v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size is the 36 header bytes that follow it plus the data. When a length is stated,
    // a near-maximum size is written here too, so both sizes overstate the file.
    u32(statedBytes ? 0xFFFFFFF0u : 36 + dataBytes);
    out += "WAVEfmt ";
    // The fmt chunk is 16 bytes: format tag 3 (IEEE float) or 1 (PCM), one channel, 8000 Hz, a
    // byte rate of 8000 times the bytes per sample, then block align and bits per sample.
    u32(16);
    u16(asFloat ? 3 : 1);
    u16(1);
    u32(8000);
    u32(8000 * bytesPerSample);
    u16(bytesPerSample);
    u16(bytesPerSample * 8);
    out += "data";
    u32(dataBytes);
    // Only the real samples follow the header, whatever statedBytes claims.
    for (float v : samples) {
        if (asFloat) {
            out.append(reinterpret_cast<const char*>(&v), 4);
        } else {
            // Each PCM value is clamped to [-1, 1], scaled by 32767 and rounded half away from
            // zero: 0.5 gives 16383.5, which becomes 16384.
            u16(quint16(qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
        }
    }
    return out;
}

// Divides by 32768, so -32768 becomes exactly -1.0 and 32767 becomes just under 1.0. Writing such
// a value back through waveFile's scale of 32767 gives 32766.
QVector<float> asFloats(const QVector<qint16>& samples) {
    QVector<float> out(samples.size());
    for (qsizetype i = 0; i < samples.size(); ++i) out[i] = samples[i] / 32768.0f;
    return out;
}
}  // namespace

// Runs the tool as a child process. initTestCase sets tool_ once, every test calls it through
// run(), and all files live in dir_ for the whole test case.
class TestMorvikPskCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void encodeThenDecode_data();
    void encodeThenDecode();
    void textFromStandardInput();
    void errorExits_data();
    void errorExits();
    void everyByteValueIsSent();
    void longTextIsSentWholeWithItsCwIdentification();
    void pipedWaveThatOverstatesItsLength_data();
    void pipedWaveThatOverstatesItsLength();
    void samplesThatAreNotNumbersReadAsSilence();

private:
    // exitCode is -1 when the process crashed or was killed, so a crash never passes an exitCode
    // == 0 check.
    struct Result {
        int exitCode;
        QByteArray out, err;
    };
    Result run(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 60000);
    QVector<float> encoded(const QByteArray& text, const QString& name);
    QString tool_;
    // A single temporary folder is shared by all tests, so tests must not reuse file names;
    // errorExits also requires that no test ever leaves x.wav in it.
    QTemporaryDir dir_;
};

// The environment variable takes precedence over the compiled-in MORVIK_BUILD_DIR. If initTestCase
// fails, QtTest skips the remaining tests.
void TestMorvikPskCli::initTestCase() {
    QByteArray build = qgetenv("MORVIK_BUILD_DIR");
    if (build.isEmpty())
        build = MORVIK_BUILD_DIR;
    tool_ = QString::fromLocal8Bit(build) + "/morvik-psk";
    QVERIFY2(QFile::exists(tool_), qPrintable(tool_));
    QVERIFY(dir_.isValid());
}

TestMorvikPskCli::Result TestMorvikPskCli::run(const QStringList& args, const QByteArray& input,
                                               int timeoutMs) {
    QProcess p;
    p.start(tool_, args);
    p.waitForStarted();
    if (!input.isEmpty())
        p.write(input);
    // The write channel is closed even when there is no input, so a tool reading text from "-"
    // sees end of input instead of waiting until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(timeoutMs);
    // Output and error are read only after the wait. A process still running when p goes out of
    // scope is killed by QProcess's destructor.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The rows cover the three sample rates, both QPSK sidebands and each --detect choice. An empty
// detect leaves the option off the command line, so the tool's default is used.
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
    // The trailing newline is part of the expected output, because the decoded text is compared
    // byte for byte.
    const QByteArray text = "CQ CQ de DL2XYZ DL2XYZ pse k\n";
    const QString textFile = dir_.filePath(mode + ".txt");
    // Each row encodes before it decodes, so rows that share a mode and rate reuse one wav path
    // without depending on each other.
    const QString wav = dir_.filePath(mode + rate + ".wav");
    QFile f(textFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    auto enc = run({"encode", "--mode", mode, "--freq", "1200", "--rate", rate, "--level", "-10",
                    textFile, wav});
    QVERIFY2(enc.exitCode == 0, enc.err.constData());
    // Anything over 44 bytes means more than a bare header was written.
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
    // "-" as the text path makes the tool read its text from standard input; the rate and level
    // are left at their defaults.
    auto enc = run({"encode", "--mode", "bpsk31", "--freq", "1000", "-", wav}, "hello\n");
    QCOMPARE(enc.exitCode, 0);
    // Only the output is compared here; the exit code of the decode is not checked.
    QCOMPARE(run({"decode", "--mode", "bpsk31", "--freq", "1000", "--afc", "off", "--squelch", "20",
                  wav})
                 .out,
             QByteArray("hello\n"));
}

// Each row pairs an argument list with a piece of text that the error output must contain.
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
    // A carrier above the band and a negative carrier are both refused with the same message.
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

// Every row must exit non-zero, report on standard error, write nothing to standard output and
// leave no x.wav behind.
void TestMorvikPskCli::errorExits() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString textFile = dir_.filePath("plain.txt");
    QFile f(textFile);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not a sound file\n");
    f.close();
    // replaceInStrings replaces matching substrings in every argument: TEXTFILE becomes the plain
    // text file written just above, and x.wav becomes a path in the temporary folder.
    args.replaceInStrings("TEXTFILE", textFile);
    args.replaceInStrings("x.wav", dir_.filePath("x.wav"));
    // "text\n" is given on standard input, so rows whose text path is "-" still have text to read.
    const auto r = run(args, "text\n");
    QVERIFY(r.exitCode != 0);
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(dir_.filePath("x.wav")));
}

// Encodes text as BPSK31 at 1000 Hz through standard input and returns the samples as floats in
// [-1, 1). It returns an empty vector when encoding fails, which callers check before using it.
QVector<float> TestMorvikPskCli::encoded(const QByteArray& text, const QString& name) {
    const QString wav = dir_.filePath(name);
    const auto enc = run({"encode", "--mode", "bpsk31", "--freq", "1000", "-", wav}, text);
    if (enc.exitCode != 0)
        return {};
    return asFloats(pcm16Samples(wav));
}

void TestMorvikPskCli::everyByteValueIsSent() {
    // 18 included: the CW identification is asked for with --cwid, never by a character.
    QByteArray all;
    // All 256 byte values, 0 included, must come back byte for byte.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString wav = dir_.filePath("bytes.wav");
    const auto enc = run({"encode", "--mode", "psk63", "--freq", "1000", "-", wav}, all);
    QVERIFY2(enc.exitCode == 0, enc.err.constData());
    const auto dec = run({"decode", "--mode", "psk63", "--freq", "1000", wav});
    QCOMPARE(dec.out, all);
}

void TestMorvikPskCli::longTextIsSentWholeWithItsCwIdentification() {
    // Beyond the transmitter's first 16,384 characters and past an hour on the air.
    const QByteArray ending = "\nend of the long text k\n";
    // The 30,000 characters go well past the first 16,384 mentioned above.
    const QByteArray text = QByteArray(30000, 'e') + ending;
    const QString wav = dir_.filePath("long.wav");
    const auto enc = run({"encode", "--mode", "bpsk31", "--freq", "1000", "--cwid", "DL1XYZ", "-",
                          wav},
                         text, 120000);
    QVERIFY2(enc.exitCode == 0, enc.err.constData());
    const QVector<qint16> all = pcm16Samples(wav);
    // 'e' is four bits with its gap: 30,000 of them take 3,840 s at 31.25 bits a second.
    QVERIFY2(all.size() > 3840 * 8000, qPrintable(QString::number(all.size() / 8000.0)));
    // The text's end decodes from the last half minute of the file.
    const QString tail = dir_.filePath("tail.wav");
    // The last 30 s, 240,000 samples at 8000 Hz, are rewritten as a new PCM file, so decoding
    // starts partway through the run of 'e' characters. For that reason only containment of the
    // ending is checked.
    QFile out(tail);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(waveFile(asFloats(all.mid(all.size() - 30 * 8000)), false));
    out.close();
    const auto dec = run({"decode", "--mode", "bpsk31", "--freq", "1000", tail});
    QVERIFY2(dec.out.contains(ending), dec.out.right(80).constData());
    // The CW identification follows: key-up gaps of a Morse element (60 ms at 20 wpm) in the
    // last two seconds; a PSK signal has none so long.
    qsizetype end = all.size();
    while (end > 0 && std::abs(all[end - 1]) < 200) --end;
    // Trailing samples quieter than 200 are trimmed first, so the 16,000-sample window ends at the
    // last keyed sound. Within it, a quiet run counts once, at the moment it reaches 320 samples.
    // A 60 ms key-up of 480 samples therefore adds one gap, however long it continues.
    int gaps = 0, quiet = 0;
    for (qsizetype i = end - 2 * 8000; i < end; ++i) {
        quiet = std::abs(all[i]) < 200 ? quiet + 1 : 0;
        if (quiet == 320)  // 40 ms of silence
            ++gaps;
    }
    // At least three such gaps are required, which a PSK tail alone would not give.
    QVERIFY2(gaps >= 3, qPrintable(QString::number(gaps)));
}

void TestMorvikPskCli::pipedWaveThatOverstatesItsLength_data() {
    QTest::addColumn<QString>("path");
    // Two ways of naming standard input are tested: the device path and "-".
    QTest::newRow("/dev/stdin") << "/dev/stdin";
    QTest::newRow("-") << "-";
}

void TestMorvikPskCli::pipedWaveThatOverstatesItsLength() {
    // A header that claims 4 GB of samples in front of a few seconds of them, through a pipe.
    QFETCH(QString, path);
    const QVector<float> signal = encoded("piped\n", "piped.wav");
    QVERIFY(!signal.isEmpty());
    // The data length is overstated; the samples pass through asFloats and back to PCM. The tool
    // must take the end of the pipe as the end of data, exit with 0 and give the whole text.
    const QByteArray input = waveFile(signal, false, 0xFFFFFFF0u);
    const auto dec = run({"decode", "--mode", "bpsk31", "--freq", "1000", path}, input);
    QVERIFY2(dec.exitCode == 0, dec.err.constData());
    QCOMPARE(dec.out, QByteArray("piped\n"));
}

void TestMorvikPskCli::samplesThatAreNotNumbersReadAsSilence() {
    // A float recording with a burst of NaN and infinity between two transmissions: the
    // second one still decodes.
    QVector<float> samples = encoded("first\n", "first.wav");
    QVERIFY(!samples.isEmpty());
    // 400 samples alternate between infinity and NaN, 200 of each; only the float format can hold
    // them as written.
    for (int i = 0; i < 400; ++i) {
        samples << (i % 2 ? std::numeric_limits<float>::quiet_NaN()
                          : std::numeric_limits<float>::infinity());
    }
    samples << encoded("second\n", "second.wav");
    const QString wav = dir_.filePath("nan.wav");
    QFile out(wav);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(waveFile(samples, true));
    out.close();
    const auto dec = run({"decode", "--mode", "bpsk31", "--freq", "1000", wav});
    QCOMPARE(dec.exitCode, 0);
    // Checking only the start and the end leaves room for anything decoded from the burst in
    // between.
    QVERIFY2(dec.out.startsWith("first\n") && dec.out.endsWith("second\n"), dec.out.constData());
    // The error output must report how many such samples were read, here 400.
    QVERIFY2(dec.err.contains("400 samples"), dec.err.constData());
}

// No GUI is needed; the tests only start processes and work on files.
QTEST_GUILESS_MAIN(TestMorvikPskCli)
#include "test_morvik_psk_cli.moc"
