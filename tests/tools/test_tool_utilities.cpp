#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "tools/Launchers.h"
#include "tools/Mixer.h"
#include "tools/ui/Capture.h"
#include "tools/ui/MixerControls.h"
#include "tools/ui/ToolsPage.h"
#include "tools/ui/WaveRecorder.h"

namespace {
// Answers every message box that comes up with `button`, counting them.
struct MessageAnswers {
    int seen = 0;
    QTimer poll;
    explicit MessageAnswers(QMessageBox::StandardButton button) {
        QObject::connect(&poll, &QTimer::timeout, [this, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++seen;
                box->done(button);
            }
        });
        poll.start(10);
    }
};
}  // namespace

class ToolUtilitiesTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void captureNamesStayInTheirFolder_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::newRow("callsign") << "OZ1ABC" << "OZ1ABC-Screen.jpg";
        QTest::newRow("empty") << "" << "-Screen.jpg";
        QTest::newRow("climbing") << "../../etc/x" << "-..-etc-x-Screen.jpg";
        QTest::newRow("control") << QString("A\nB") << "AB-Screen.jpg";
    }
    void captureNamesStayInTheirFolder() {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QCOMPARE(Launchers::captureFileName(raw), name);
    }

    void captureWritesAJpegThatOpens() {
        ToolsPage page;
        page.resize(400, 200);
        page.show();
        const QString first = captureWindow(&page, dir_.filePath("Captures"), "OZ1ABC/P");
        QCOMPARE(first, dir_.filePath("Captures/OZ1ABC-P-Screen.jpg"));
        QImage image(first);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 400);
        QVERIFY(!captureWindow(&page, dir_.filePath("Captures"), "OZ1ABC/P").isEmpty());  // replaced
        QCOMPARE(QDir(dir_.filePath("Captures")).entryList(QDir::Files).size(), 1);
    }

    void programArgumentsAreSingleArguments() {
        QCOMPARE(Launchers::rostamArguments("OZ1ABC", "JO65HP -> JO55WM - 64 Km 250\u00B0"),
                 QStringList{"OZ1ABC,JO55WM"});
        QCOMPARE(Launchers::rostamArguments("x; rm -rf ~", "").size(), 1);
        QCOMPARE(Launchers::multiRxArguments(1, "/p/Pal/Fire.pal"), QStringList{"1;/p/Pal/Fire.pal"});
    }

    void sliderText_data() {
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("text");
        QTest::newRow("loud end") << 0 << "10.0";
        QTest::newRow("silent end") << 65535 << "0.0";
        QTest::newRow("middle") << 32767 << "5.0";
    }
    void sliderText() {
        QFETCH(int, slider);
        QFETCH(QString, text);
        QCOMPARE(Mixer::levelText(slider), text);
    }

    void aMissingMixerSwitchesTheSlidersOffOnce() {
        ToolsPage page;
        MixerControls controls(&page, makeAlsaMixer(dir_.filePath("Err.Log")), nullptr);
        MessageAnswers answers(QMessageBox::Ok);
        QVERIFY(!controls.setUp("hw:97"));
        QVERIFY(!controls.setUp("hw:97"));  // activated again
        QCOMPARE(answers.seen, 0);           // no box stops the operator
        QVERIFY(page.lineName[0]->text().startsWith("Unable to open mixer."));
        for (int i = 0; i < 2; ++i) {
            QVERIFY(!page.volume[i]->isEnabled());
            QVERIFY(!page.mute[i]->isEnabled());
        }
    }

    void theSoundServersMixerFollowsTheSlider() {
        if (qEnvironmentVariableIsEmpty("MORVIK_TEST_AUDIO")) {
            QSKIP("needs the test run's sound server");
        }
        ToolsPage page;
        MixerControls controls(&page, makeAlsaMixer(dir_.filePath("Err.Log")), nullptr);
        if (!controls.setUp("default") || !controls.mixer()->lines()[0].present) {
            QSKIP("the sound server offers no master control through ALSA");
        }
        QVERIFY(page.volume[0]->isEnabled());
        page.volume[0]->setValue(65535 / 2);
        auto check = makeAlsaMixer(dir_.filePath("Err.Log"));
        QVERIFY(check->open("default", nullptr));
        if (check->lines()[0].channels == 2) {
            QVERIFY(qAbs(check->lines()[0].volume - 65535 / 2) < 1500);
        }
    }

    void waveTimes() {
        QCOMPARE(WaveRecorder::timeText(3725), QStringLiteral("01:02:05"));
        QCOMPARE(WaveRecorder::timeText(60), QStringLiteral("00:01:00"));
    }

    void recordingStopsAtItsLimitAndPlaysBack() {
        ToolsPage page;
        QPushButton record("Start Wave Recording"), play("PlayBack Wave File"), switch1("Sound");
        QStringList calls;
        WaveRecorder::Engine engine{
            [&] { calls << "stop"; },
            [&](bool tx, int mode) { calls << QStringLiteral("start %1 %2").arg(tx).arg(mode); },
            [&](const QString& p) { calls << "record " + QFileInfo(p).fileName(); },
            [&](const QString& p) { calls << "play " + QFileInfo(p).fileName(); },
            [] { return 3725.0; },
            [&] { calls << "frequencies"; },
            [] { return QStringLiteral("BPSK"); }};
        WaveRecorder recorder({&record, &play, {&switch1}, page.sourceTx, page.recordLimit,
                               page.waveTime, page.waveState},
                              engine, dir_.path(), [] {}, nullptr);
        page.sourceTx->setChecked(true);
        page.recordLimit->setText("1");
        QVERIFY(recorder.startRecording("/elsewhere/qso.wav"));
        QCOMPARE(calls, (QStringList{"record BPSK - qso.wav", "start 0 4", "frequencies"}));
        QCOMPARE(page.waveState->text(), QStringLiteral("Recording"));
        QVERIFY(!play.isEnabled() && !switch1.isEnabled());
        // The time is the sound recorded: 234 status ticks are 59.904 s, the next one 60.16 s.
        for (int t = 0; t < 234; ++t) {
            recorder.statusTick();
        }
        QCOMPARE(page.waveTime->text(), QStringLiteral("00:00:59"));
        QVERIFY(recorder.isRecording());
        recorder.statusTick();
        QCOMPARE(page.waveTime->text(), QStringLiteral("00:01:00"));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(calls.last(), QStringLiteral("stop"));

        // A limit lowered below the time already recorded stops at the next second.
        page.recordLimit->clear();
        QVERIFY(recorder.startRecording("long.wav"));
        for (int t = 0; t < 600; ++t) {
            recorder.statusTick();  // 153.6 s
        }
        QVERIFY(recorder.isRecording());
        page.recordLimit->setText("2");
        recorder.statusTick();
        QVERIFY(!recorder.isRecording());

        recorder.startPlayback(dir_.filePath("BPSK - qso.wav"));
        QCOMPARE(page.waveTime->text(), QStringLiteral("01:02:05"));
        QCOMPARE(play.text(), QStringLiteral("Stop PlayBack"));
        QCOMPARE(calls.last(), QStringLiteral("start 1 1"));
        for (int t = 0; t < 40; ++t) {
            recorder.statusTick();  // 10.24 s
        }
        QCOMPARE(page.waveTime->text(), QStringLiteral("01:01:55"));
        recorder.stopPlayback();
        QCOMPARE(page.waveState->text(), QString());
        QVERIFY(record.isEnabled());
    }

    void theOverwriteQuestionNamesTheFileWritten() {
        ToolsPage page;
        QPushButton record("Start Wave Recording"), play("PlayBack Wave File");
        int started = 0;
        WaveRecorder::Engine engine{[] {}, [&](bool, int) { ++started; }, [](const QString&) {},
                                    [](const QString&) {}, [] { return 0.0; }, [] {},
                                    [] { return QStringLiteral("QPSK"); }};
        WaveRecorder recorder({&record, &play, {}, page.sourceTx, page.recordLimit, page.waveTime,
                               page.waveState},
                              engine, dir_.path(), [] {}, nullptr);
        QFile existing(dir_.filePath("QPSK - old.wav"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QVERIFY(recorder.startRecording("new.wav"));  // nothing to replace: no question
        recorder.stopRecording();
        MessageAnswers no(QMessageBox::No);
        QVERIFY(!recorder.startRecording("old.wav"));
        QCOMPARE(no.seen, 1);
        QCOMPARE(started, 1);
    }
};

QTEST_MAIN(ToolUtilitiesTest)
#include "test_tool_utilities.moc"
