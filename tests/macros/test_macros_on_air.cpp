#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/SettingsStore.h"
#include "logbook/Logbook.h"
#include "logbook/QsoInProgress.h"
#include "macros/MacroBank.h"
#include "macros/ui/AutoCqController.h"
#include "radio/EngineStation.h"
#include "radio/engine/WinPSKX.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"
#include "support/MainWindowFixture.h"

namespace {
const QString kCall = QStringLiteral("XY1AB");
void answerAutoCqQuestions(const QString& key) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, key] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            input->setTextValue(key);
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}
}

// The macros on the real main window: keys, banks, tags that act, and a macro on the air in
// test mode.
class TestMacrosOnAir : public MainWindowTest {
    Q_OBJECT

private slots:
    void init() {
        folder_ = operatorProgramFolder(kCall);
        SettingsStore::write(operatorApplicationName(kCall), "Settings", "MyCall", kCall);
        MacroBank bank(operatorApplicationName(kCall));
        bank.setMacro(0, {"CQ", "<start>cq cq de <mycall> <mycall> k<stop>"});
        bank.setMacro(1, {"Log", "<log_qso>"});
        bank.setMacro(8, {"Clear", "<clear_qso>"});
        bank.setMacro(2, {"Short CQ", "<start>cq ac<enter><stop>"});
        QVERIFY(openWindow());
    }
    void cleanup() { closeWindow(); }

    void buttonsShowTheNormalBank() {
        QCOMPARE(child<QPushButton>("MacroButton0")->text(), QStringLiteral("CQ"));
        QCOMPARE(child<QPushButton>("MacroButton1")->accessibleName(), QStringLiteral("Log"));
    }

    void shiftF5SendsMacroEight() {
        main_->qso(1).setText(QsoField::Callsign, "OZ1ABC");
        QLineEdit* sendtext = child("Sendtext");
        sendtext->setFocus();
        QTest::keyClick(sendtext, Qt::Key_F5, Qt::ShiftModifier);
        QTRY_VERIFY(main_->qso(1).value().callsign.isEmpty());
        QCOMPARE(Logbook(main_->logbookPath()).count(), 0);
    }

    void aLoggingMacroAppendsOneRecordWithThePanelsFields() {
        main_->qso(1).setText(QsoField::Callsign, "OZ1ABC");
        main_->qso(1).setText(QsoField::Name, "Jens");
        QLineEdit* sendtext = child("Sendtext");
        sendtext->setFocus();
        QTest::keyClick(sendtext, Qt::Key_F6);
        QTRY_COMPARE(Logbook(main_->logbookPath()).count(), 1);
        const LogRecord r = *Logbook(main_->logbookPath()).read(1);
        QCOMPARE(r.trimmed(LogField::Callsign), QStringLiteral("OZ1ABC"));
        QCOMPARE(r.trimmed(LogField::Name), QStringLiteral("Jens"));
        QVERIFY(main_->qso(1).value().callsign.isEmpty());
        QCOMPARE(QFileInfo(main_->logbookPath()).size(), qint64(LogRecord::kSize));
    }

    void aCqMacroGoesOnTheAirAndEndsByItself() {
        QTest::mouseClick(child<SwitchButton>("SwitchButton2"), Qt::LeftButton);
        RXControl* pane1 = child<RXControl>("RXControl1");
        QLineEdit* sendtext = child("Sendtext");
        sendtext->setFocus();
        QTest::keyClick(sendtext, Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(pane1->toPlainText().contains("cq cq de XY1AB XY1AB k"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!pane1->TransmitFlag(), 10000);
    }

    // Auto CQ on F7: arm it with the F# question answered, the window active again after it.
    void armAutoCq(const QString& count) {
        QTest::mouseClick(child<SwitchButton>("SwitchButton2"), Qt::LeftButton);
        child("AutoCQCounter")->setText(count);
        child("AutoSec")->setText("5");
        answerAutoCqQuestions("7");
        child<QCheckBox>("AutoCQOn")->click();
        QVERIFY(child<QCheckBox>("AutoCQOn")->isChecked());
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
        child("Sendtext")->setFocus();
        QTest::keyClick(child("Sendtext"), Qt::Key_F7);
    }
    int callsDecoded() { return int(child<RXControl>("RXControl1")->toPlainText().count("cq ac")); }

    // Count 3, pause 5: the manual call and two more, then the run stops.
    void autoCqSendsTheSetNumberOfCalls() {
        armAutoCq("3");
        QTRY_COMPARE_WITH_TIMEOUT(callsDecoded(), 3, 45000);
        // The pause after the third call runs out and ends the run: with the pause timer
        // stopped and nothing going out, no fourth call can come.
        const AutoCqController* autoCq = main_->findChild<AutoCqController*>();
        auto* pause = windowControl<QTimer>(main_, "Timer2");
        QTRY_VERIFY_WITH_TIMEOUT(pause->isActive(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!pause->isActive(), 10000);
        QVERIFY(!autoCq->state().isPausing());
        QCOMPARE(autoCq->state().callCount(), 1);
        QCOMPARE(child<WinPSKX>("WinPSKX1")->IsTransmitting(), 0);
        QCOMPARE(callsDecoded(), 3);
    }

    // A station heard during the pause ends the run: its signal (a wave file the engine plays
    // into the receivers) is above the squelch when the pause runs out, so no call follows.
    void aStationHeardInThePauseEndsTheRun() {
        const QString caller = folder_->filePath("caller.wav");
        auto* engine = child<WinPSKX>("WinPSKX1");
        armAutoCq("5");
        QTRY_COMPARE_WITH_TIMEOUT(callsDecoded(), 1, 20000);
        const AutoCqController* autoCq = main_->findChild<AutoCqController*>();
        QVERIFY(autoCq);
        QTRY_VERIFY_WITH_TIMEOUT(autoCq->state().isPausing(), 10000);
        engine_test::writeTransmission(caller, "xy1ab xy1ab de oz1abc oz1abc oz1abc pse kn",
                                       engine->RxFrequency(0));
        QSignalSpy calls(child<TXControl>("TXControl1"), &TXControl::startMarkerReached);
        engine->SetPlaybackFile(caller, 0);
        engine->StartSoundcardTest(99, 2, 1);  // no such output: played to the receivers only
        auto* pause = windowControl<QTimer>(main_, "Timer2");
        QTRY_VERIFY_WITH_TIMEOUT(!pause->isActive(), 10000);
        QVERIFY2(engine->SignalLevel(0) > engine->squelch(0),
                 qPrintable(QString::number(engine->SignalLevel(0))));
        QVERIFY(!autoCq->state().isPausing());
        QCOMPARE(autoCq->state().callCount(), 1);
        QTest::qWait(7000);  // longer than a pause
        QCOMPARE(calls.count(), 0);
        QVERIFY(!pause->isActive());
    }

    // Esc while an automatic call goes out ends the run: no call follows.
    void escDuringACallEndsTheRun() {
        armAutoCq("5");
        auto* engine = child<WinPSKX>("WinPSKX1");
        QTRY_COMPARE_WITH_TIMEOUT(callsDecoded(), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->IsTransmitting() != 0, 20000);  // the second call
        QTest::keyClick(child("Sendtext"), Qt::Key_Escape);
        QTRY_VERIFY(engine->IsTransmitting() == 0);
        QTest::qWait(2000);  // what was already sent is decoded
        const int calls = callsDecoded();
        QTest::qWait(8000);  // longer than a pause
        QCOMPARE(callsDecoded(), calls);
    }
};

QTEST_MAIN(TestMacrosOnAir)
#include "test_macros_on_air.moc"
