#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/SettingsStore.h"
#include "macros/MacroBank.h"
#include "radio/EngineStation.h"
#include "radio/engine/WaveFile.h"
#include "radio/engine/WinPSKX.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/WaterfallView.h"
#include "support/MainWindowFixture.h"
#include "tools/ui/Palform.h"
#include "tools/ui/WaveRecorder.h"

namespace {
const QString kCall = QStringLiteral("XY1AB");
const QString kText = QStringLiteral("de xy1ab wave test k");
}  // namespace

// The station utilities on the real main window and its engine: a palette shown from the
// palette maker, and a wave recording and its playback.
class TestToolsOnAir : public MainWindowTest {
    Q_OBJECT

    // The colour of the waterfall's newest row, away from the markers.
    QRgb newestRow() {
        auto* view = child<WaterfallView>("WinPSKX1");
        const int top = child<WinPSKX>("WinPSKX1")->DisplayOptions() & 2 ? view->height() / 4 : 0;
        return view->grab().toImage().pixel(2, top);
    }

private slots:
    void init() {
        folder_ = operatorProgramFolder(kCall);
        SettingsStore::write(operatorApplicationName(kCall), "Settings", "MyCall", kCall);
        // Away from the frequencies of the other tests on the sound server.
        SettingsStore::write(operatorApplicationName(kCall), "Setup", "Freq-0", "2700");
        MacroBank(operatorApplicationName(kCall))
            .setMacro(0, {"Test", "<start>" + kText + "<stop>"});
        QVERIFY(QDir(folder_->path()).mkpath("Wave"));
        QVERIFY(openWindow());
    }
    void cleanup() { closeWindow(); }

    // "Show" in the palette maker: the waterfall's next row is drawn in the new colours.
    void aShownPaletteColoursTheWaterfallAtOnce() {
        QTest::mouseClick(child<SwitchButton>("SwitchButton2"), Qt::LeftButton);
        child<QRadioButton>("StyleWaterfall")->click();
        QVERIFY(QTest::qWaitForWindowExposed(child<WaterfallView>("WinPSKX1")));
        child<QPushButton>("PalFileMaker")->click();
        auto* maker = main_->findChild<Palform*>();
        QVERIFY(maker);
        const QColor colour(200, 30, 60);  // every level: whatever the waterfall hears
        for (int i = 0; i < Palform::kEntries; ++i) {
            maker->pickForSwatch(i, colour);
        }
        QVERIFY(newestRow() != colour.rgb());
        windowControl<QPushButton>(maker, "Show")->click();
        QVERIFY(child<WinPSKX>("WinPSKX1")->paletteFile().endsWith("/Paltest.tmp"));
        QTRY_COMPARE(newestRow(), colour.rgb());
    }

    // A recording's time is the sound recorded: with no capture device the engine keeps time
    // on its manual clock, and a minute of it stops the recording at "00:01:00".
    void aRecordingsTimeIsTheSoundRecorded() {
        auto* engine = child<WinPSKX>("WinPSKX1");
        auto* time = child<QLabel>("Label9");
        main_->session().station.soundcardRX = 99;  // no such device
        engine->useManualClock(true);
        child("Text8")->setText("1");
        auto* recorder = main_->findChild<WaveRecorder*>();
        QVERIFY(recorder);
        QVERIFY(recorder->startRecording(QStringLiteral("silence.wav")));
        const auto run = [engine](int ms) {
            for (int done = 0; done < ms; done += 200) {
                engine->advanceClock(200);
                QCoreApplication::processEvents();
            }
        };
        run(59800);
        QTRY_COMPARE(time->text(), QStringLiteral("00:00:59"));
        QVERIFY(recorder->isRecording());
        run(400);
        QTRY_VERIFY(!recorder->isRecording());
        QCOMPARE(time->text(), QStringLiteral("00:01:00"));
        const double seconds = WaveReader::fileLengthSeconds(
            QDir(folder_->path()).filePath("Wave/BPSK - silence.wav"));
        QVERIFY2(seconds >= 60.0 && seconds < 60.5, qPrintable(QString::number(seconds)));
    }

    // A recording limited to a minute of what the receiver hears while the station transmits
    // stops by itself at "00:01:00"; the file written plays back and decodes.
    void aMinuteRecordingStopsAtItsLimitAndPlaysBack() {
        if (!engine_test::audioServer()) {
            QSKIP("needs the test run's sound server (MORVIK_TEST_AUDIO=1, scripts/test.sh)");
        }
        auto* record = child<QPushButton>("Command12");
        auto* play = child<QPushButton>("Command13");
        auto* time = child<QLabel>("Label9");
        auto* state = child<QLabel>("Label11");
        auto* pane = child<RXControl>("RXControl1");
        auto* engine = child<WinPSKX>("WinPSKX1");
        child("Text8")->setText("1");
        // The program's recorder, with the name chosen in its file dialog.
        auto* recorder = main_->findChild<WaveRecorder*>();
        QVERIFY(recorder);
        QVERIFY(recorder->startRecording(QStringLiteral("/elsewhere/qso.wav")));
        QCOMPARE(state->text(), QStringLiteral("Recording"));
        QCOMPARE(record->text(), QStringLiteral("Stop Wave Recording"));
        // The transmitter follows the receiver's stored frequency from the next status tick.
        QTRY_COMPARE(engine->TxFrequency(), 2700);
        child("Sendtext")->setFocus();
        QTest::keyClick(child("Sendtext"), Qt::Key_F5);
        QTRY_VERIFY(engine->IsTransmitting() != 0);
        QTRY_VERIFY_WITH_TIMEOUT(engine->IsTransmitting() == 0, 30000);
        QCOMPARE(record->text(), QStringLiteral("Stop Wave Recording"));  // still recording
        QTRY_COMPARE_WITH_TIMEOUT(record->text(), QStringLiteral("Start Wave Recording"), 75000);
        QCOMPARE(time->text(), QStringLiteral("00:01:00"));
        QCOMPARE(state->text(), QString());

        const QString file = QDir(folder_->path()).filePath("Wave/BPSK - qso.wav");
        const double seconds = WaveReader::fileLengthSeconds(file);
        QVERIFY2(seconds > 59.5 && seconds < 61.5, qPrintable(QString::number(seconds)));
        pane->ClearPane();
        recorder->startPlayback(file);
        QCOMPARE(state->text(), QStringLiteral("PlayBack"));
        QCOMPARE(time->text(), QStringLiteral("00:01:00"));
        QTRY_VERIFY_WITH_TIMEOUT(pane->toPlainText().contains(kText), 30000);
        QTest::mouseClick(play, Qt::LeftButton);
        QCOMPARE(play->text(), QStringLiteral("PlayBack Wave File"));
    }
};

QTEST_MAIN(TestToolsOnAir)
#include "test_tools_on_air.moc"
