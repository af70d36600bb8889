#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "OperatorWindowFixture.h"
#include "app/Main.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "radio/engine/WinPSKX.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"

// The real main window with the real engine in test mode: what is typed and sent is decoded
// by the window's own receiver and shown in the TRX Window pane.
class OperatingOnAirTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    Main* main_ = nullptr;
    WinPSKX* engine_ = nullptr;
    RXControl* pane1_ = nullptr;
    TXControl* txPane_ = nullptr;
    QLineEdit* sendtext_ = nullptr;

    template <typename T>
    T* child(const char* name) {
        return windowControl<T>(main_, name);
    }

    // Lets the engine run for `ticks` status ticks (a quarter second of sound each), however
    // long the machine takes for them.
    void runEngineFor(int ticks) {
        QSignalSpy spy(engine_, &WinPSKX::statusTick);
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= ticks, 20000 + ticks * 1000);
    }

private slots:
    void init() {
        folder_ = operatorProgramFolder(QStringLiteral("XY1AB"));
        // the band list delivered with the program
        QDir(folder_->path()).mkpath("Lister");
        QVERIFY(QFile::copy(MORVIK_SOURCE_DIR "/data/Lister/Band.lst",
                            folder_->filePath("Lister/Band.lst")));
        main_ = new Main;
        main_->load();
        engine_ = child<WinPSKX>("WinPSKX1");
        pane1_ = child<RXControl>("RXControl1");
        txPane_ = child<TXControl>("TXControl1");
        sendtext_ = child<QLineEdit>("Sendtext");
        main_->show();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        sendtext_->setFocus();
        QTest::mouseClick(child<SwitchButton>("SwitchButton2"), Qt::LeftButton);
        QCOMPARE(engine_->soundcardMode(), 8);
    }
    void cleanup() {
        engine_->StopSoundcard();
        delete main_;
        folder_.reset();
    }

    void typedTextIsSentAndDecodedThenThePollEndsIt() {
        QTest::keyClick(sendtext_, Qt::Key_F1);
        QVERIFY(pane1_->TransmitFlag());
        QTest::keyClicks(sendtext_, "cq de xy1ab pse k");
        QTest::keyClick(sendtext_, Qt::Key_F2);
        QVERIFY(sendtext_->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(pane1_->toPlainText().contains("cq de xy1ab pse k"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!pane1_->TransmitFlag(), 10000);
        QCOMPARE(engine_->IsTransmitting(), 0);
        QVERIFY(!child<QTimer>("Timer1")->isActive());
        QVERIFY(txPane_->toPlainText().isEmpty());

        // the delivered band list loaded and the first band chosen at start-up
        QVERIFY(child<QComboBox>("BandCombo")->count() > 0);
        QVERIFY(!child<QLineEdit>("QSOFrequency")->text().isEmpty());

        const QByteArray shots = qgetenv("MORVIK_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            main_->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("receiving.png"));
        }
    }

    void textTypedInReceiveGoesOutAtTheNextStart() {
        QTest::keyClicks(sendtext_, "qrz qrz");
        runEngineFor(2);  // the engine has had the time to send it, were it transmitting
        QVERIFY(!pane1_->toPlainText().contains("qrz"));
        QTest::keyClick(sendtext_, Qt::Key_F1);
        QTest::keyClick(sendtext_, Qt::Key_F2);
        QTRY_VERIFY_WITH_TIMEOUT(pane1_->toPlainText().contains("qrz qrz"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!pane1_->TransmitFlag(), 10000);
    }

    void capturedCallsignNeverGoesOut() {
        QTest::keyClicks(sendtext_, "dl1xyz");
        QTest::keyClick(sendtext_, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(child<QLineEdit>("Callsign")->text(), QStringLiteral("DL1XYZ"));
        QTest::keyClicks(sendtext_, "tu");
        QTest::keyClick(sendtext_, Qt::Key_F1);
        QTest::keyClick(sendtext_, Qt::Key_F2);
        QTRY_VERIFY_WITH_TIMEOUT(!pane1_->TransmitFlag(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pane1_->toPlainText().contains("tu"), 5000);
        QVERIFY2(!pane1_->toPlainText().contains("dl1xyz"), qPrintable(pane1_->toPlainText()));
    }

    void escapeAbortsAtOnce() {
        QTest::keyClick(sendtext_, Qt::Key_F1);
        QTest::keyClicks(sendtext_, "a long text that will never be sent in full");
        // abort once the text has started to go out
        QTRY_VERIFY_WITH_TIMEOUT(pane1_->toPlainText().contains("a lo"), 20000);
        QTest::keyClick(sendtext_, Qt::Key_Escape);
        QVERIFY(!pane1_->TransmitFlag());
        QVERIFY(sendtext_->text().isEmpty());
        // the engine drops its output at once; its sound thread confirms within a block or two
        QTRY_COMPARE_WITH_TIMEOUT(engine_->IsTransmitting(), 0, 500);
        runEngineFor(12);  // three seconds of sound: the rest of the text would have gone out
        QVERIFY2(!pane1_->toPlainText().contains("never be sent"),
                 qPrintable(pane1_->toPlainText()));
    }
};

QTEST_MAIN(OperatingOnAirTest)
#include "test_operating_on_air.moc"
