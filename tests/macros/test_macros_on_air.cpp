#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "app/Main.h"
#include "core/SettingsStore.h"
#include "logbook/Logbook.h"
#include "logbook/QsoInProgress.h"
#include "macros/MacroBank.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatorWindowFixture.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SwitchButton.h"

namespace {
const QString kCall = QStringLiteral("XY1AB");
}

// The macros on the real main window: keys, banks, tags that act, and a macro on the air in
// test mode.
class TestMacrosOnAir : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    Main* main_ = nullptr;

    template <typename T = QLineEdit>
    T* child(const char* name) {
        return windowControl<T>(main_, name);
    }

private slots:
    void init() {
        folder_ = operatorProgramFolder(kCall);
        SettingsStore::write(operatorApplicationName(kCall), "Settings", "MyCall", kCall);
        MacroBank bank(operatorApplicationName(kCall));
        bank.setMacro(0, {"CQ", "<start>cq cq de <mycall> <mycall> k<stop>"});
        bank.setMacro(1, {"Log", "<log_qso>"});
        bank.setMacro(8, {"Clear", "<clear_qso>"});
        main_ = new Main;
        main_->load();
        main_->show();
        main_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main_));
    }
    void cleanup() {
        child<WinPSKX>("WinPSKX1")->StopSoundcard();
        delete main_;
        folder_.reset();
    }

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
};

QTEST_MAIN(TestMacrosOnAir)
#include "test_macros_on_air.moc"
