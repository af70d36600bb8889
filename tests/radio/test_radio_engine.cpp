// The modem engine's display, wave runs, PTT and bad input, and the real sound server's
// null sink when the test run provides one (MORVIK_TEST_AUDIO=1).
#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <pty.h>
#include <unistd.h>
#include <csignal>

#include <sndfile.h>

#include <limits>

#include "EngineStation.h"
#include "radio/engine/ComPorts.h"
#include "radio/engine/PttLine.h"

using namespace engine_test;

// The display tests run the test mode on silence (an input index that does not exist), so
// that sound played by other tests cannot reach them.
constexpr int kNoCapture = 99;

namespace {
// Transmits through the sound server and checks channel 0 read the text. The server shares
// this machine with other work and can drop a block when it is starved; one such loss is
// forgiven (and reported) by sending once more.
bool sendOverTheAir(Station& s, const QString& text, const QString& expected) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qsizetype from = s.decoded[1].size();
        if (!s.transmit(text, 12000))
            return false;
        // The capture runs behind the output.
        if (s.runUntil([&] { return s.decoded[1].mid(from).contains(expected); }, 3000))
            return true;
        qWarning("lost on the air once, sending again: %s", qPrintable(s.decoded[1].mid(from)));
    }
    return false;
}
}  // namespace

class TestRadioEngine : public QObject {
    Q_OBJECT
private slots:
    void displayClickRetunesAndSnapsToTheSignal();
    void displayStylesDrawTheSignal();
    void waveRecordingAndPlayback();
    void ticksOfAStoppedRunAreDropped();
    void playbackRecoversFromSamplesThatAreNotNumbers();
    void badInputIsReportedAndNothingKeys();
    void pttLineLogicOnAPseudoTerminal();
    void recordingTheTransmitOutput();
    void terminationSignalEndsTheProgramCleanly();
    void comPortNumbersFollowTheDeviceOrder_data();
    void comPortNumbersFollowTheDeviceOrder();
    void nullSinkTransmissionDecodes();
};

void TestRadioEngine::displayClickRetunesAndSnapsToTheSignal() {
    Station s(3);  // TUNE: a steady carrier to click on
    s.manualClock();
    s.engine.setTxFrequency(1200);
    s.view.resize(700, 200);
    s.engine.setDisplayStyle(1);
    s.engine.show();
    QVERIFY(s.view.isVisible());  // the view follows the engine's visibility
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    QVERIFY(s.view.toolTip().contains("Left click"));
    QSignalSpy zero(&s.engine, &WinPSKX::channel0Retuned);
    QSignalSpy one(&s.engine, &WinPSKX::channel1Retuned);
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    s.engine.StartTransmit(3);
    s.run(1500);
    // Near the carrier: pulled onto it. Far from any signal: exactly where clicked.
    QTest::mouseClick(&s.view, Qt::LeftButton, {}, QPoint(s.view.xOfFrequency(1208), 100));
    QTest::mouseClick(&s.view, Qt::RightButton, {}, QPoint(s.view.xOfFrequency(2500), 100));
    QCOMPARE(zero.count(), 1);
    QCOMPARE(one.count(), 1);
    const int tuned = zero.at(0).at(0).toInt();
    QVERIFY2(std::abs(tuned - 1200) <= 4, qPrintable(QString::number(tuned)));
    QVERIFY(std::abs(one.at(0).at(0).toInt() - 2500) <= 6);
    QCOMPARE(s.engine.RxFrequency(0), tuned);  // readable at once
    QCOMPARE(s.engine.RxFrequency(1), one.at(0).at(0).toInt());
    s.engine.StopTransmit();
    s.engine.StopSoundcard();
    s.engine.hide();
    QVERIFY(!s.view.isVisible());
}

void TestRadioEngine::displayStylesDrawTheSignal() {
    Station s(3);
    s.manualClock();
    s.engine.setTxFrequency(1000);
    s.view.resize(700, 200);
    s.engine.setDisplayOptions(25 | 2 | 4);
    s.engine.SetMarker(0, 0, 3, QColor(255, 255, 0));
    s.engine.AssignMarker(0, 0);
    s.engine.SetLabel(1, "Morvik", -12, false, false, QColor(255, 255, 0));
    s.engine.setRxFrequency(0, 2000);
    QVERIFY(s.engine.LoadPalette(MORVIK_SOURCE_DIR "/data/Pal/Grey.pal"));
    s.engine.setDisplayStyle(1);
    s.engine.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s.view));
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    s.engine.StartTransmit(3);
    s.run(2500);
    QImage shot;
    const int y = 80;               // inside the waterfall, below the spectrum trace
    auto brightest = [&](int hz) {  // a pure tone is a line a pixel or two wide
        int best = 0;
        for (int dx = -3; dx <= 3; ++dx)
            best = std::max(best, shot.pixelColor(s.view.xOfFrequency(hz) + dx, y).lightness());
        return best;
    };
    // The rows are shown at their own pace: wait until the waterfall has scrolled past y.
    QTRY_VERIFY2((shot = s.view.grab().toImage(), brightest(1000) > brightest(2800) + 60),
                 qPrintable(QString("%1 vs %2").arg(brightest(1000)).arg(brightest(2800))));
    const QColor marker = shot.pixelColor(s.view.xOfFrequency(2000 - 16), y);
    QCOMPARE(marker, QColor(255, 255, 0));
    for (int style : {0, 2, 3}) {
        s.engine.setDisplayStyle(style);
        s.run(400);
        QVERIFY(!s.view.grab().isNull());
        QCOMPARE(s.engine.DisplayStyle(), style);
    }
    s.engine.StopSoundcard();
}

void TestRadioEngine::waveRecordingAndPlayback() {
    QTemporaryDir dir;
    const QString signal = dir.filePath("signal.wav");
    writeTransmission(signal, "de dl1xyz", Station::kHz);
    Station s(0);
    s.engine.setRxFrequency(0, Station::kHz);
    s.engine.SetPlaybackFile(signal, 0);
    QVERIFY(s.engine.PlaybackLength() >= 3 && s.engine.PlaybackLength() <= 6);
    s.engine.StartSoundcardTest(-1, 2, 1);
    QCOMPARE(s.engine.soundcardMode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(s.decoded[1].contains("dl1xyz"), 9000);
    s.engine.StopSoundcard();

    // Recording the receive input writes a wave file as long as the sound received: five
    // status ticks (0.256 s each), and less than a tick and a sound block more.
    const QString recording = dir.filePath("rx.wav");
    s.engine.SetRecordFile(recording, -1, false);
    s.engine.StartSoundcardTest(-1, 2, 2);
    const int ticks = s.ticks;
    QVERIFY(s.runUntil([&] { return s.ticks - ticks >= 5; }, 10000));
    s.engine.StopSoundcard();
    QCoreApplication::sendPostedEvents();  // the ticks of the sound before the stop
    const double seconds = WaveReader::fileLengthSeconds(recording);
    const double received = (s.ticks - ticks) * 0.256;
    QVERIFY2(seconds >= received && seconds < received + 0.256 + 0.2,
             qPrintable(QString("%1 s recorded, %2 s received").arg(seconds).arg(received)));
}

void TestRadioEngine::ticksOfAStoppedRunAreDropped() {
    // Ticks still on their way when a run stops carry its old levels and would count as sound
    // of the next run (the recording clock): they never reach the window.
    Station s(0);
    s.manualClock();
    s.engine.StartSoundcardTest(-1, 2, 8);
    s.run(512);
    QVERIFY(s.ticks > 0);
    s.engine.advanceClock(1024);  // four ticks queued, not yet delivered
    const int delivered = s.ticks;
    s.engine.StopSoundcard();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(s.ticks, delivered);
    s.engine.StartSoundcardTest(-1, 2, 8);
    s.run(512);
    QVERIFY(s.ticks > delivered);  // the next run's ticks come through
    s.engine.StopSoundcard();
}

void TestRadioEngine::playbackRecoversFromSamplesThatAreNotNumbers() {
    // A float wave file with a burst of NaN and infinity between two transmissions: the
    // receiver treats them as silence and reads the second one.
    QTemporaryDir dir;
    std::vector<float> samples = transmission("first", Station::kHz);
    for (int i = 0; i < 400; ++i)
        samples.push_back(i % 2 ? std::numeric_limits<float>::quiet_NaN()
                                : -std::numeric_limits<float>::infinity());
    const std::vector<float> second = transmission("second", Station::kHz);
    samples.insert(samples.end(), second.begin(), second.end());
    const QString path = dir.filePath("nan.wav");
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    QVERIFY(file);
    sf_writef_float(file, samples.data(), sf_count_t(samples.size()));
    sf_close(file);

    Station s(0);  // played in real time: on the sound server's output, or the engine's clock
    s.engine.SetPlaybackFile(path, 0);
    s.engine.StartSoundcardTest(-1, 2, 1);
    QVERIFY2(s.runUntil([&] { return s.decoded[1].contains("second"); }, 20000),
             qPrintable(s.decoded[1]));
    QVERIFY(s.decoded[1].contains("first"));
    s.engine.StopSoundcard();
}

void TestRadioEngine::badInputIsReportedAndNothingKeys() {
    QTemporaryDir dir;
    Station s(0);
    // Palette: missing file, malformed line; the palette in use stays.
    QVERIFY(s.engine.LoadPalette(MORVIK_SOURCE_DIR "/data/Pal/Grey.pal"));
    QVERIFY(!s.engine.LoadPalette(dir.filePath("none.pal")));
    QFile bad(dir.filePath("bad.pal"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("000 000 000\r\n255 255\r\n");
    bad.close();
    QVERIFY(!s.engine.LoadPalette(bad.fileName()));
    // A file that is one 5 MB line is refused at its first 66 bytes, and quoted shortly.
    QFile huge(dir.filePath("huge.pal"));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray(5 * 1024 * 1024, '7'));
    huge.close();
    QVERIFY(!s.engine.LoadPalette(huge.fileName()));
    // Five thousand good lines are not a palette either.
    QFile endless(dir.filePath("endless.pal"));
    QVERIFY(endless.open(QIODevice::WriteOnly));
    endless.write(QByteArray("000 000 000\r\n").repeated(5000));
    endless.close();
    QVERIFY(!s.engine.LoadPalette(endless.fileName()));
    QVERIFY(s.engine.paletteFile().endsWith("Grey.pal"));
    QTRY_COMPARE(s.errors.size(), 4);
    QVERIFY(s.errors.at(0).contains("none.pal"));
    QVERIFY(s.errors.at(1).contains("line 2"));
    QVERIFY(s.errors.at(2).contains("huge.pal, line 1"));
    QVERIFY2(s.errors.at(2).size() < 200, qPrintable(QString::number(s.errors.at(2).size())));
    QVERIFY(s.errors.at(3).contains("more than 4096 lines"));
    // Serial port that cannot be opened.
    s.errors.clear();
    QVERIFY(!s.engine.SetupPttDevice(dir.filePath("ttyNone"), 1));
    QTRY_COMPARE(s.errors.size(), 1);
    QVERIFY(s.errors.at(0).contains("ttyNone"));
    // Unreadable wave file and unwritable recording: the run goes on without them.
    s.errors.clear();
    s.engine.SetPlaybackFile(dir.filePath("missing.wav"), 0);
    QCOMPARE(s.engine.PlaybackLength(), 0);
    s.engine.StartSoundcardTest(-1, 2, 1);
    QTRY_VERIFY(s.errors.join('\n').contains("missing.wav"));
    s.engine.StopSoundcard();
    s.errors.clear();
    s.engine.SetRecordFile(dir.filePath("no/such/folder/rec.wav"), -1, false);
    s.engine.StartSoundcardTest(-1, 2, 2);
    QTRY_VERIFY(s.errors.join('\n').contains("rec.wav"));
    s.engine.StopSoundcard();
    // A missing sound device and a transmit request with the sound card off.
    s.errors.clear();
    s.engine.setTransmitDevice(57);
    s.engine.StartSoundcard(42, 2);
    // Stopping waits for the engine's thread, which has tried the devices by then.
    s.engine.StopSoundcard();
    QCoreApplication::sendPostedEvents();
    QVERIFY(s.errors.join('\n').contains("42"));
    QVERIFY(s.errors.join('\n').contains("57"));
    QVERIFY2(s.errors.size() == 2, qPrintable(s.errors.join('\n')));  // once each
    s.errors.clear();
    s.engine.StartTransmit(0);
    QTRY_COMPARE_WITH_TIMEOUT(s.engine.IsTransmitting(), 0, 1000);
    QTRY_VERIFY(!s.errors.isEmpty());
    QVERIFY(!s.engine.pttKeyed());
    // Unknown modes are refused.
    s.errors.clear();
    s.engine.StartSoundcardTest(-1, 2, 5);
    QVERIFY(!s.engine.soundcardRunning());
    QCOMPARE(s.errors.size(), 1);
}

void TestRadioEngine::pttLineLogicOnAPseudoTerminal() {
    int master = -1, slave = -1;
    char name[256] = {};
    QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
    const QString device = QString::fromLatin1(name);
    {
        PttLine ptt;
        QString error;
        QVERIFY(ptt.open(device, PttLine::RtsAndDtr, &error));
        QVERIFY(ptt.isOpen());
        QVERIFY(!ptt.keyed());  // opening never keys
        // A pseudo terminal has no modem lines: the refusal is reported, the logic holds.
        if (!ptt.linesFollow())
            QVERIFY(error.contains("RTS/DTR"));
        ptt.setKeyed(true);
        QVERIFY(ptt.keyed());
        ptt.close();
        QVERIFY(!ptt.keyed());
        QVERIFY(!ptt.isOpen());
        QVERIFY(ptt.open(device, PttLine::None, &error));  // line 0: no port opened at all
        QVERIFY(!ptt.isOpen());
        ptt.setKeyed(true);
        QVERIFY(!ptt.keyed());
    }
    // Through the engine: the port opens, the test mode never keys it.
    Station s(0);
    s.manualClock();
    QVERIFY(s.engine.SetupPttDevice(device, 1));
    QCOMPARE(s.engine.pttDevice(), device);
    s.engine.StartSoundcardTest(kNoCapture, 2, 8);
    s.engine.StartTransmit(0);
    s.run(500);
    QCOMPARE(s.engine.IsTransmitting(), 1);
    QVERIFY(!s.engine.pttKeyed());
    s.engine.StopSoundcard();
    QCOMPARE(s.engine.IsTransmitting(), 0);
    ::close(master);
    ::close(slave);
}

void TestRadioEngine::nullSinkTransmissionDecodes() {
    if (!audioServer())
        QSKIP("no private sound server (MORVIK_TEST_AUDIO=1 is set by scripts/test.sh)");
    QVERIFY(!QMediaDevices::audioOutputs().isEmpty());
    QVERIFY(!QMediaDevices::audioInputs().isEmpty());
    int master = -1, slave = -1;
    char name[256] = {};
    QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
    Station s(0);
    s.engine.SetupPttDevice(QString::fromLatin1(name), 3);
    s.engine.setTransmitDevice(-1);
    s.engine.StartSoundcard(-1, 2);
    QVERIFY(s.runUntil([&s] { return s.ticks > 0; }, 5000));  // sound is flowing
    bool keyedWhileSending = false;
    QObject::connect(&s.engine, &WinPSKX::statusTick, [&](const EngineStatus& status) {
        keyedWhileSending = keyedWhileSending || status.pttKeyed;
    });
    QVERIFY2(sendOverTheAir(s, "cq de dl1xyz k", "dl1xyz"),
             qPrintable("channel 0 read: " + s.decoded[1]));
    QVERIFY2(s.decoded[0].contains("cq de dl1xyz k"), qPrintable("echo: " + s.decoded[0]));
    QVERIFY(keyedWhileSending);
    QVERIFY(!s.engine.pttKeyed());
    QVERIFY(s.bestLevel > 25);
    s.engine.StopSoundcard();
    ::close(master);
    ::close(slave);
}

void TestRadioEngine::recordingTheTransmitOutput() {
    if (!audioServer())
        QSKIP("no private sound server (MORVIK_TEST_AUDIO=1 is set by scripts/test.sh)");
    QTemporaryDir dir;
    const QString recording = dir.filePath("tx.wav");
    Station s(0);
    s.engine.setRxFrequency(0, Station::kHz);
    s.engine.SetRecordFile(recording, -1, false);
    s.engine.StartSoundcardTest(-1, 2, 4);
    QVERIFY(s.runUntil([&s] { return s.ticks > 0; }, 5000));  // sound is flowing
    // Heard on the air, and recorded.
    QVERIFY2(sendOverTheAir(s, "de dl1xyz", "dl1xyz"), qPrintable(s.decoded[1]));
    s.engine.StopSoundcard();
    // The file holds the transmission itself: decode it again by playing it back.
    QVERIFY(WaveReader::fileLengthSeconds(recording) > 2.0);
    Station replay(0);
    replay.engine.setRxFrequency(0, Station::kHz);
    replay.engine.SetPlaybackFile(recording, 0);
    replay.engine.StartSoundcardTest(-1, 2, 1);
    QTRY_VERIFY_WITH_TIMEOUT(replay.decoded[1].contains("dl1xyz"), 10000);
    replay.engine.StopSoundcard();
}

void TestRadioEngine::terminationSignalEndsTheProgramCleanly() {
    // A child process holds a keyed PTT port and is sent SIGTERM: it must leave its event
    // loop and end normally (closing the port releases the lines), not die of the signal.
    int master = -1, slave = -1;
    char name[256] = {};
    QVERIFY(openpty(&master, &slave, name, nullptr, nullptr) == 0);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORVIK_PTT_CHILD", QString::fromLatin1(name));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("keyed"), 5000);
    ::kill(pid_t(child.processId()), SIGTERM);
    QVERIFY(child.waitForFinished(5000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    said += child.readAllStandardOutput();
    QVERIFY2(said.contains("released 0"), said.constData());
    ::close(master);
    ::close(slave);
}

void TestRadioEngine::comPortNumbersFollowTheDeviceOrder_data() {
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("ordered");
    QTest::newRow("adapters first") << QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"}
                                    << QStringList{"/dev/ttyUSB0", "/dev/ttyACM0", "/dev/ttyS0"};
    QTest::newRow("numbers as numbers")
        << QStringList{"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB11", "/dev/ttyUSB1"}
        << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB11", "/dev/ttyS2", "/dev/ttyS10"};
}

void TestRadioEngine::comPortNumbersFollowTheDeviceOrder() {
    QFETCH(QStringList, found);
    QFETCH(QStringList, ordered);
    QCOMPARE(orderSerialDevices(found), ordered);
    QVERIFY(serialDeviceForComPort(0).isEmpty());
    QCOMPARE(serialDeviceForComPort(40), QString("/dev/ttyS39"));  // beyond the devices found
}

// The child of terminationSignalEndsTheProgramCleanly.
static int pttChild(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PttLine ptt;
    QString error;
    if (!ptt.open(qEnvironmentVariable("MORVIK_PTT_CHILD"), PttLine::RtsAndDtr, &error))
        return 2;
    PttLine::installTerminationGuard();
    ptt.setKeyed(true);
    std::printf("keyed\n");
    std::fflush(stdout);
    app.exec();
    ptt.close();
    std::printf("released %d\n", int(ptt.keyed()));
    return 0;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("MORVIK_PTT_CHILD"))
        return pttChild(argc, argv);
    QApplication app(argc, argv);
    TestRadioEngine test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_radio_engine.moc"
