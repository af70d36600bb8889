#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <functional>
#include <memory>

#include "OperatorWindowFixture.h"
#include "app/Main.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "radio/engine/WinPSKX.h"
#include "radio/model/BandList.h"
#include "radio/operating/BandChoice.h"
#include "radio/operating/FrequencyControl.h"
#include "radio/operating/OperatingController.h"
#include "radio/operating/SignalMeters.h"
#include "radio/ui/EditBand.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"

namespace {
const QString kOperator = QStringLiteral("XY1AB");

// Runs `act` on the next modal dialog of the type Dialog (file dialog, message box, input
// box) once it is up, and again while that same dialog stays open, for a dialog may not take
// the action while it is still settling (focus, file list). Modal windows of other types and
// other dialogs are left alone. The watcher ends once its dialog has closed; it may be
// deleted to stop waiting.
template <class Dialog>
QTimer* onNextModal(std::function<void(Dialog*)> act) {
    auto* poll = new QTimer(qApp);
    struct State {
        QPointer<Dialog> dialog;
        bool found = false;
        bool acting = false;
    };
    auto state = std::make_shared<State>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, state] {
        if (state->acting)
            return;  // a dialog opened from within the action runs its own loop
        if (state->found && (!state->dialog || !state->dialog->isVisible())) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        auto* modal = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible() || (state->found && modal != state->dialog))
            return;
        state->dialog = modal;
        state->found = true;
        state->acting = true;
        act(modal);
        state->acting = false;
    });
    poll->start(10);
    return poll;
}

// Drags a scroll bar's thumb with the mouse, as the operator does, to about `value`.
void dragThumb(QScrollBar* bar, int value) {
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                      QStyle::SC_ScrollBarGroove, bar);
    const double pixelsPerStep =
        double(groove.width() - thumb.width()) / (bar->maximum() - bar->minimum());
    const QPoint from = thumb.center();
    const QPoint to = from + QPoint(qRound((value - bar->value()) * pixelsPerStep), 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, from);
    QTest::mouseMove(bar, (from + to) / 2);
    QTest::mouseMove(bar, to);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, to);
}

// The real main window in a temporary program folder and settings store, its controls found
// by their object names.
struct MainWindowUnderTest {
    Main* window = nullptr;
    OperatingController* controller = nullptr;
    WinPSKX* engine = nullptr;
    QGroupBox *frame1 = nullptr, *frame2 = nullptr;
    RXControl *pane1 = nullptr, *pane2 = nullptr;
    SMeterX* meter2 = nullptr;
    TXControl* txPane = nullptr;
    QLineEdit *sendtext = nullptr, *textCheck = nullptr, *imd = nullptr, *qsoFrequency = nullptr,
              *text5 = nullptr, *text11 = nullptr;
    SwitchButton *soundcard = nullptr, *testMode = nullptr;
    QPlainTextEdit* saveText = nullptr;
    QComboBox *mode = nullptr, *bandCombo = nullptr;
    QScrollBar *rangeLow = nullptr, *rangeHigh = nullptr;
    QCheckBox* autoCq = nullptr;

    template <typename T = QWidget>
    T* child(const char* name) const {
        return windowControl<T>(window, name);
    }

    void open() {
        window = new Main;
        window->load();
        controller = window->operating();
        engine = child<WinPSKX>("WinPSKX1");
        frame1 = child<QGroupBox>("Frame1");
        frame2 = child<QGroupBox>("Frame2");
        pane1 = child<RXControl>("RXControl1");
        pane2 = child<RXControl>("RXControl2");
        meter2 = child<SMeterX>("SMeterX3");
        txPane = child<TXControl>("TXControl1");
        sendtext = child<QLineEdit>("Sendtext");
        textCheck = child<QLineEdit>("TextCheck");
        imd = child<QLineEdit>("Imdvalue");
        qsoFrequency = child<QLineEdit>("QSOFrequency");
        text5 = child<QLineEdit>("Text5");
        text11 = child<QLineEdit>("Text11");
        soundcard = child<SwitchButton>("SwitchButton1");
        testMode = child<SwitchButton>("SwitchButton2");
        saveText = child<QPlainTextEdit>("SaveText");
        mode = child<QComboBox>("PSKMode");
        bandCombo = child<QComboBox>("BandCombo");
        rangeLow = child<QScrollBar>("RangeLow");
        rangeHigh = child<QScrollBar>("RangeHigh");
        autoCq = child<QCheckBox>("AutoCQOn");
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        sendtext->setFocus();
    }
};
}  // namespace

class OperatingWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    MainWindowUnderTest main_;
    MainWindowUnderTest* host_ = &main_;

    QString stored(const char* section, const char* key) const {
        return SettingsStore::read(operatorApplicationName(kOperator), section, key);
    }
    void store(const char* section, const char* key, const QString& value) {
        SettingsStore::write(operatorApplicationName(kOperator), section, key, value);
    }
    QString programFile(const QString& relative) const { return folder_->filePath(relative); }
    void writeBands(const QByteArray& content) {
        QDir(folder_->path()).mkpath("Lister");
        QFile file(programFile("Lister/Band.lst"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QByteArray bandFile() {
        QFile file(programFile("Lister/Band.lst"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A new main window, so that settings stored since start-up are read again.
    void reopenWindow() {
        delete main_.window;
        main_ = {};
        main_.open();
    }
    void receive(const QByteArray& text, int channel) {
        for (const char c : text) emit host_->engine->charReceived(uchar(c), channel);
    }

private slots:
    void init() {
        folder_ = operatorProgramFolder(kOperator);
        writeBands("160m;PSK31;1838.150\r\n\r\n80m;PSK31;3580.150\r\n40m;PSK31;7040.150\r\n");
        main_ = {};
        main_.open();
        QTRY_VERIFY(!host_->child<QTimer>("Timer1")->isActive());  // first poll ran
    }
    void cleanup() {
        delete main_.window;
        main_ = {};
        folder_.reset();
    }

    void splitIsAddedAtEachStartAndTheStatusTickRestores() {
        auto* engine = host_->engine;
        engine->setRxFrequency(0, 1000);
        engine->setTxFrequency(1000);
        host_->text11->setText("100");
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        QCOMPARE(engine->TxFrequency(), 1200);
        QVERIFY(host_->pane1->TransmitFlag());
        emit engine->statusTick();
        QCOMPARE(engine->TxFrequency(), 1000);
        QCOMPARE(host_->text5->text(), QStringLiteral("1000"));
    }

    void nonNumericSplitCountsAsZero() {
        host_->engine->setTxFrequency(1500);
        host_->text11->setText("abc");
        QTest::mouseClick(host_->child<QPushButton>("Start"), Qt::LeftButton);
        QCOMPARE(host_->engine->TxFrequency(), 1500);
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void startTypeStopEndsByThePoll() {
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        QVERIFY(host_->pane1->TransmitFlag());
        QTest::keyClicks(host_->sendtext, "cq test");
        QTest::keyClick(host_->sendtext, Qt::Key_F2);
        QVERIFY(host_->sendtext->text().isEmpty());
        QSignalSpy ended(host_->controller, &OperatingController::transmissionEnded);
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!host_->pane1->TransmitFlag());
        QVERIFY(host_->txPane->toPlainText().isEmpty());
        QVERIFY(!host_->child<QTimer>("Timer1")->isActive());
        QVERIFY(!host_->child<QTimer>("Timer2")->isActive());
    }

    void endWithAutoCqTickedStartsThePause() {
        host_->autoCq->setChecked(true);
        host_->controller->Start_Click();
        host_->controller->Stop_Click();
        QTRY_VERIFY(host_->child<QTimer>("Timer2")->isActive());
        QCOMPARE(host_->child<QTimer>("Timer2")->interval(), 1000);
    }

    void escapeAbortsAtOnce() {
        QSignalSpy aborted(host_->controller, &OperatingController::transmitAborted);
        host_->child<QTimer>("Timer2")->start(1000);
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        host_->txPane->AddText("text to go");
        QTest::keyClicks(host_->sendtext, "abc");
        QTest::keyClick(host_->sendtext, Qt::Key_Escape);
        QCOMPARE(host_->engine->IsTransmitting(), 0);
        QVERIFY(!host_->pane1->TransmitFlag());
        QVERIFY(host_->txPane->toPlainText().isEmpty());
        QVERIFY(host_->sendtext->text().isEmpty());
        QVERIFY(!host_->child<QTimer>("Timer2")->isActive());
        QCOMPARE(aborted.count(), 1);
    }

    void abortWhileStoppingEndsThePoll() {
        auto* timer1 = host_->child<QTimer>("Timer1");
        auto* timer2 = host_->child<QTimer>("Timer2");
        host_->autoCq->setChecked(true);
        QSignalSpy ended(host_->controller, &OperatingController::transmissionEnded);
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        QTest::keyClick(host_->sendtext, Qt::Key_F2);  // stopping: the poll runs
        QVERIFY(timer1->isActive());
        QTest::keyClick(host_->sendtext, Qt::Key_Escape);
        // A poll left running would run the end steps later and start the auto-CQ pause.
        QVERIFY(!timer1->isActive());
        QCoreApplication::processEvents();
        QVERIFY(!timer2->isActive());
        QCOMPARE(ended.count(), 0);
        QVERIFY(!host_->pane1->TransmitFlag());
    }

    void transmitPaneMarkersDriveTheTransmitter() {
        host_->text11->setText("");
        host_->txPane->AddText("'start'hi'stop'");
        QTRY_VERIFY(host_->child<QTimer>("Timer1")->isActive() || !host_->pane1->TransmitFlag());
        QTRY_VERIFY(!host_->pane1->TransmitFlag());
        QCOMPARE(host_->engine->IsTransmitting(), 0);
    }

    void altLettersCaptureTheTypedText_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Alt+C") << int(Qt::Key_C) << "Callsign"
                               << "DL1XYZ";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "RSTsent"
                               << "dl1xyz";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "RSTreceived"
                               << "dl1xyz";
        QTest::newRow("Alt+N") << int(Qt::Key_N) << "RXSerialNumber"
                               << "dl1xyz";
        QTest::newRow("Alt+W") << int(Qt::Key_W) << "Text2"
                               << "dl1xyz";
    }
    void altLettersCaptureTheTypedText() {
        QFETCH(int, key);
        QFETCH(QString, box);
        QFETCH(QString, expected);
        QSignalSpy captured(host_->controller, &OperatingController::callsignCaptured);
        QTest::keyClicks(host_->sendtext, "dl1xyz");
        QTest::keyClick(host_->sendtext, Qt::Key(key), Qt::AltModifier);
        QCOMPARE(host_->window->findChild<QLineEdit*>(box)->text(), expected);
        QVERIFY(host_->sendtext->text().isEmpty());
        QVERIFY(host_->controller->qthFlag());
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
        if (key == Qt::Key_C) {
            QCOMPARE(captured.count(), 1);
            QCOMPARE(host_->child<QLabel>("Label7")->text(), QStringLiteral("DXCC"));
            QCOMPARE(host_->controller->selectedWord(), QStringLiteral("DL1XYZ"));
        }
    }

    void altLetterNeedsAltAlone() {
        QTest::keyClicks(host_->sendtext, "dl1xyz");
        QTest::keyClick(host_->sendtext, Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(host_->child<QLineEdit>("Callsign")->text().isEmpty());
        QCOMPARE(host_->sendtext->text(), QStringLiteral("dl1xyz"));
    }

    void altPAndAltQ() {
        host_->child<QLineEdit>("Callsign")->setText("DL1XYZ");
        QTest::keyClick(host_->sendtext, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(host_->child<QLineEdit>("Callsign")->text(), QStringLiteral("DL1XYZ/p"));
        QVERIFY(host_->saveText->isHidden());
        QTest::keyClick(host_->sendtext, Qt::Key_Q, Qt::AltModifier);
        QVERIFY(host_->saveText->isVisible());
        QTest::keyClick(host_->sendtext, Qt::Key_Q, Qt::AltModifier);
        QVERIFY(host_->saveText->isHidden());
    }

    void shiftAndCtrlChooseMacroBanks() {
        QSignalSpy banks(host_->controller, &OperatingController::macroBankRequested);
        QSignalSpy keys(host_->controller, &OperatingController::macroKeyPressed);
        QTest::keyPress(host_->sendtext, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(host_->sendtext, Qt::Key_F5, Qt::ShiftModifier);
        QTest::keyRelease(host_->sendtext, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(host_->sendtext, Qt::Key_F12, Qt::ControlModifier);
        QVERIFY(banks.count() >= 3);
        QCOMPARE(banks.first().at(0).toInt(), 1);
        QCOMPARE(keys.count(), 2);
        QCOMPARE(keys.at(0).at(0).toInt(), 0);
        QCOMPARE(keys.at(1).at(0).toInt(), 7);
        QCOMPARE(banks.last().at(0).toInt(), 0);  // the release of F12 with no modifier
        bool sawCtrl = false;
        for (const auto& call : banks) sawCtrl |= call.at(0).toInt() == 2;
        QVERIFY(sawCtrl);
    }

    void windowKeysWorkWhereverTheFocusIs() {
        QSignalSpy banks(host_->controller, &OperatingController::macroBankRequested);
        QSignalSpy keys(host_->controller, &OperatingController::macroKeyPressed);
        auto* callsign = host_->child<QLineEdit>("Callsign");
        callsign->setFocus();
        QTest::keyClick(callsign, Qt::Key_F1);
        QVERIFY(host_->pane1->TransmitFlag());
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
        host_->mode->setFocus();
        QTest::keyClick(host_->mode, Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.first().at(0).toInt(), 1);
        QVERIFY(banks.contains(QVariantList{1}));
        callsign->setFocus();
        QTest::keyClick(callsign, Qt::Key_Escape);
        QVERIFY(!host_->pane1->TransmitFlag());
        QVERIFY(callsign->text().isEmpty());
    }

    void receivedTextIsRoutedByChannel() {
        QSignalSpy autotext(host_->controller, &OperatingController::autotextLine);
        receive("abc\r", 1);  // the monitor channel touches nothing of channel 0
        QCOMPARE(host_->pane2->toPlainText().trimmed(), QStringLiteral("abc"));
        QVERIFY(host_->saveText->toPlainText().isEmpty());
        QVERIFY(host_->textCheck->text().isEmpty());

        receive("x", -1);  // pane 1 only
        receive("cq de dl1xyz\r\n", 0);
        QVERIFY(host_->pane1->toPlainText().contains("xcq de dl1xyz"));
        QCOMPARE(host_->saveText->toPlainText(), QStringLiteral("cq de dl1xyz\n"));
        QCOMPARE(host_->textCheck->text(), QStringLiteral("cq de dl1xyz\r"));
        QCOMPARE(autotext.count(), 0);  // "Auto Find" never clicked

        host_->child<QCheckBox>("AutoTextOK")->click();
        receive("jo65\r", 0);
        QCOMPARE(autotext.count(), 1);
        QCOMPARE(autotext.first().at(0).toString(), QStringLiteral("jo65\r"));
    }

    void bareLineFeedEndsALine() {
        QSignalSpy autotext(host_->controller, &OperatingController::autotextLine);
        host_->child<QCheckBox>("AutoTextOK")->click();
        receive("cq de dl1xyz\njo65\n", 0);
        receive("de xy1ab\nk", 1);
        QCOMPARE(host_->pane1->toPlainText(), QStringLiteral("cq de dl1xyz\njo65\n"));
        QCOMPARE(host_->pane2->toPlainText(), QStringLiteral("de xy1ab\nk"));
        QCOMPARE(host_->saveText->toPlainText(), QStringLiteral("cq de dl1xyz\njo65\n"));
        QCOMPARE(host_->textCheck->text(), QStringLiteral("jo65\r"));
        QCOMPARE(autotext.count(), 2);
        receive("x\r\ny\r", 0);  // CR LF still ends a line once
        QCOMPARE(host_->pane1->toPlainText(), QStringLiteral("cq de dl1xyz\njo65\nx\ny\n"));
        QCOMPARE(autotext.count(), 4);
    }

    void clearButtonsAndImd() {
        receive("hello\r", 0);
        emit host_->engine->imdMeasured(-27, 0);
        emit host_->engine->imdMeasured(-5, 1);
        QCOMPARE(host_->imd->text(), QStringLiteral("-27"));
        QTest::mouseClick(host_->child<QPushButton>("ClearTrx"), Qt::LeftButton);
        QVERIFY(host_->pane1->toPlainText().isEmpty());
        QVERIFY(host_->saveText->toPlainText().isEmpty());
        QVERIFY(host_->imd->text().isEmpty());
        QTest::keyClicks(host_->sendtext, "abc");
        QTest::mouseClick(host_->child<QPushButton>("ClearSendtext"), Qt::LeftButton);
        QVERIFY(host_->sendtext->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void saveTrxWindowWritesHeaderAndText() {
        receive("line one\rline two\r", 0);
        const QString target = QDir(folder_->path()).filePath("Saved/qso.txt");
        QDir(folder_->path()).mkpath("Saved");
        QString title, filter, start;
        onNextModal<QFileDialog>([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            filter = dialog->nameFilters().join(";");
            start = dialog->directory().absolutePath();
            // selectFile leaves the name box alone once it has the focus: type the name
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(target);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(host_->child<QPushButton>("SaveTrxButton"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("Save TRX Window"));
        QCOMPARE(filter, QStringLiteral("TRX files (*.txt)"));
        QCOMPARE(start, QDir(folder_->path()).filePath("Saved"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QVERIFY(lines.at(0).startsWith(">>> ") && lines.at(0).endsWith(" <<<\r"));
        QCOMPARE(lines.at(1), QByteArray("line one\r"));
        QCOMPARE(lines.at(2), QByteArray("line two\r"));
    }

    void saveTrxWindowCancelWritesNothing() {
        receive("text\r", 0);
        onNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QTest::mouseClick(host_->child<QPushButton>("SaveTrxButton"), Qt::LeftButton);
        QVERIFY(QDir(programFile("Saved")).entryList(QDir::Files).isEmpty());
        QCOMPARE(host_->window->focusWidget(), host_->sendtext);
    }

    void squelchFromTheMeters() {
        QTest::mouseClick(host_->meter2, Qt::LeftButton, {}, QPoint(host_->meter2->width() / 2, 2));
        const int level = host_->meter2->SquelchLevel();
        QCOMPARE(host_->engine->squelch(1), level);
        QCOMPARE(host_->controller->meters().squelchLevel(2), level);
        QCOMPARE(host_->controller->meters().squelchLevel(1), 25);
    }

    void wordChosenOpensThePopupWithTheWord() {
        QSignalSpy selected(host_->controller, &OperatingController::wordSelected);
        host_->pane1->AddChar('D');
        host_->pane1->AddChar('L');
        host_->pane1->AddChar(216);
        host_->pane1->AddChar('A');
        emit host_->pane1->wordChosen(2, QStringLiteral(" DL") + QChar(216) + "A ");
        QCOMPARE(host_->controller->selectedWord(), QStringLiteral("DL0A"));
        QCOMPARE(selected.count(), 1);
        QMenu* menu = host_->controller->wordMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("DL0A"));
        menu->hide();
        QTRY_COMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void mainFrameClickMakesChannelOneActive() {
        host_->engine->setRxFrequency(0, 1234);
        QTest::mouseClick(host_->frame1, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(host_->controller->frequencies().CurrentChannel(), 1);
        QVERIFY(host_->frame1->font().bold());
        QVERIFY(!host_->frame2->font().bold());
        QVERIFY(!host_->child("ClearTrx")->font().bold());  // the caption alone turns bold
        QCOMPARE(host_->engine->TxFrequency(), 1234);
        QCOMPARE(host_->text5->text(), QStringLiteral("1234"));
    }

    void pskModeListStoresTheCode() {
        host_->mode->setFocus();
        host_->mode->setCurrentIndex(4);
        QTest::keyClick(host_->mode, Qt::Key_Down);
        QCOMPARE(stored("Settings", "PSKTXmode"), QStringLiteral("8"));
        QCOMPARE(host_->engine->mode(0), 8);
        QCOMPARE(host_->engine->mode(1), 8);
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void displayStyleAndOptions() {
        host_->child<QRadioButton>("StyleCarpet")->click();
        QCOMPARE(host_->engine->DisplayStyle(), 2);
        QCOMPARE(stored("Settings", "SpectrumStyle"), QStringLiteral("2"));
        host_->engine->setDisplayOptions(25);
        auto* spectrum = host_->child<QCheckBox>("OptionSpectrum");
        auto* hover = host_->child<QCheckBox>("OptionHoverMonitor");
        spectrum->click();
        QCOMPARE(host_->engine->DisplayOptions(), 27);
        hover->click();
        QCOMPARE(host_->engine->DisplayOptions(), 31);
        spectrum->click();
        QCOMPARE(host_->engine->DisplayOptions(), 29);
    }

    void rangeBarsWhileRunning() {
        QTest::mouseClick(host_->testMode, Qt::LeftButton);
        QVERIFY(host_->engine->soundcardRunning());
        host_->rangeHigh->setValue(2000);
        QCOMPARE(host_->engine->displayHigh(), 2000);
        QCOMPARE(host_->child<QLabel>("Max")->text(), QStringLiteral("2000"));
        host_->rangeLow->setValue(2500);  // above high: gives way
        QCOMPARE(host_->rangeLow->value(), 1900);
        QCOMPARE(host_->engine->displayLow(), 1900);
        QCOMPARE(host_->child<QLabel>("Min")->text(), QStringLiteral("1900"));
        host_->rangeHigh->setValue(1950);  // within 100 of low
        QCOMPARE(host_->rangeHigh->value(), 2000);
    }

    void draggedThumbStaysWhereItIsDropped_data() {
        QTest::addColumn<QString>("bar");
        QTest::addColumn<int>("target");
        QTest::newRow("low bar") << "RangeLow" << 1000;
        QTest::newRow("high bar") << "RangeHigh" << 2000;
    }
    void draggedThumbStaysWhereItIsDropped() {
        QFETCH(QString, bar);
        QFETCH(int, target);
        QTest::mouseClick(host_->testMode, Qt::LeftButton);
        QVERIFY(host_->engine->soundcardRunning());
        auto* dragged = host_->child<QScrollBar>(qPrintable(bar));
        const int before = dragged->value();
        const int low = host_->engine->displayLow(), high = host_->engine->displayHigh();
        dragThumb(dragged, target);
        QVERIFY2(qAbs(dragged->value() - target) <= 150,
                 qPrintable(QString::number(dragged->value())));
        QVERIFY(dragged->value() != before);
        QCOMPARE(host_->engine->displayLow(), host_->rangeLow->value());
        QCOMPARE(host_->engine->displayHigh(), host_->rangeHigh->value());
        QVERIFY(host_->engine->displayLow() != low || host_->engine->displayHigh() != high);
        QCOMPARE(host_->child<QLabel>(bar == "RangeLow" ? "Min" : "Max")->text(),
                 QString::number(dragged->value()));
    }

    void rangeBarsWhileStoppedReset() {
        host_->engine->SetDisplayRange(300, 2000);
        host_->rangeLow->setValue(700);
        QCOMPARE(host_->rangeLow->value(), 100);
        QCOMPARE(host_->rangeHigh->value(), 3000);
        QCOMPARE(host_->engine->displayLow(), 300);  // nothing reaches the engine
    }

    void engineSetUpFromTheStationSettings() {
        // The transmit device and the CW identification come from the operator's settings.
        store("Settings", "SoundcardTX", "1");
        store("Settings", "MyCall", "dl1xyz");
        reopenWindow();
        QTest::mouseClick(host_->soundcard, Qt::LeftButton);
        QCOMPARE(host_->engine->transmitDevice(), 1);
        QTest::mouseClick(host_->soundcard, Qt::LeftButton);
        QTest::mouseClick(host_->testMode, Qt::LeftButton);
        QTest::keyClick(host_->sendtext, Qt::Key_F1);
        QCOMPARE(host_->engine->cwIdCall(), QStringLiteral("DL1XYZ"));
        QTest::keyClick(host_->sendtext, Qt::Key_Escape);
        QTest::mouseClick(host_->testMode, Qt::LeftButton);
    }

    void engineTroubleIsShownWithoutBlocking() {
        store("Settings", "ColorFile", programFile("Pal/missing.pal"));
        reopenWindow();
        auto* box = host_->window->findChild<QMessageBox*>("EngineMessage");
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY2(box->text().contains("missing.pal"), qPrintable(box->text()));
        QVERIFY(!QApplication::activeModalWidget());  // typing and receiving go on
    }

    void malformedBandFileIsShownOnceWithoutBlocking() {
        writeBands("80m;PSK31;3580.150\r\n40m PSK31 7040\r\n20m;PSK31;14070.150\r\n");
        reopenWindow();
        auto* box = host_->window->findChild<QMessageBox*>("BandListMessage");
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY2(box->text().contains("line 2"), qPrintable(box->text()));
        QVERIFY(!QApplication::activeModalWidget());  // typing and receiving go on
        QCOMPARE(host_->bandCombo->count(), 1);       // the band before it is loaded
        box->close();
        host_->window->Start_Ini();  // an operator switch reads the same file again
        QVERIFY(!box->isVisible());
    }

    void soundcardAndTestModeSwitches() {
        store("Setup", "Freq-0", "1200");
        store("Setup", "Freq-1", "1800");
        for (int round = 0; round < 3; ++round) {
            QTest::mouseClick(host_->testMode, Qt::LeftButton);
            QCOMPARE(host_->testMode->Caption(), QStringLiteral("Stop TestMode"));
            QCOMPARE(host_->engine->soundcardMode(), 8);
            QVERIFY(!host_->soundcard->isEnabled());
            QVERIFY(!host_->child("Command12")->isEnabled());
            QVERIFY(!host_->child("Command13")->isEnabled());
            QVERIFY(host_->engine->isVisible());
            QCOMPARE(host_->engine->RxFrequency(0), 1200);
            QCOMPARE(host_->engine->RxFrequency(1), 1800);
            QCOMPARE(host_->text5->text(), QStringLiteral("1200"));
            QTest::mouseClick(host_->testMode, Qt::LeftButton);
            QCOMPARE(host_->testMode->Caption(), QStringLiteral("TestMode - No Output"));
            QVERIFY(!host_->engine->soundcardRunning());
            QVERIFY(host_->soundcard->isEnabled());
            QVERIFY(host_->child("Command12")->isEnabled());
            QVERIFY(!host_->engine->isVisible());
        }
        QTest::mouseClick(host_->soundcard, Qt::LeftButton);
        QCOMPARE(host_->soundcard->Caption(), QStringLiteral("StopSoundCard"));
        QCOMPARE(host_->engine->soundcardMode(), 2);
        QVERIFY(!host_->testMode->isEnabled());
        QTest::mouseClick(host_->soundcard, Qt::LeftButton);
        QCOMPARE(host_->soundcard->Caption(), QStringLiteral("StartSoundCard"));
        QVERIFY(host_->testMode->isEnabled());
    }

    void retunesStoreFrequencies() {
        host_->engine->setTxFrequency(1500);
        emit host_->engine->channel1Retuned(2100);
        QCOMPARE(host_->engine->RxFrequency(1), 2100);
        QCOMPARE(stored("Setup", "Freq-1"), QStringLiteral("2100"));
        QCOMPARE(host_->engine->TxFrequency(), 1500);
        host_->imd->setText("-20");
        emit host_->engine->channel0Retuned(900);
        QCOMPARE(host_->engine->RxFrequency(0), 900);
        QCOMPARE(host_->engine->TxFrequency(), 900);
        QCOMPARE(host_->engine->channelParameterA(0), 45);
        QCOMPARE(host_->engine->channelParameterB(0), 50);
        QCOMPARE(stored("Setup", "Freq-0"), QStringLiteral("900"));
        QVERIFY(host_->imd->text().isEmpty());
    }

    void typedReceiveFrequency_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("hz");
        QTest::newRow("number") << "1234" << 1234;
        QTest::newRow("not a number") << "abc" << 0;
    }
    void typedReceiveFrequency() {
        QFETCH(QString, answer);
        QFETCH(int, hz);
        QString prompt;
        onNextModal<QInputDialog>([&](QInputDialog* input) {
            prompt = input->labelText();
            input->setTextValue(answer);
            input->accept();
        });
        QTest::mouseClick(host_->text5, Qt::LeftButton);
        QTRY_COMPARE(prompt, QStringLiteral("Input TRX frequence"));
        QTRY_COMPARE(stored("Setup", "Freq-0"), QString::number(hz));
        QCOMPARE(host_->engine->RxFrequency(0), hz);
        QCOMPARE(host_->engine->TxFrequency(), hz);
        QCOMPARE(host_->engine->channelParameterA(0), 0);
    }

    void splitEnterStoresTxDiff() {
        QCOMPARE(host_->text11->text(), QStringLiteral("0"));  // no split stored yet
        host_->text11->clear();
        host_->text11->setFocus();
        QTest::keyClicks(host_->text11, "-150");
        QTest::keyClick(host_->text11, Qt::Key_Return);
        QCOMPARE(stored("Settings", "TXDiff"), QStringLiteral("-150"));
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void choosingTheThirdBand() {
        QCOMPARE(host_->bandCombo->count(), 3);
        // start-up selected the first band
        QCOMPARE(host_->bandCombo->currentIndex(), 0);
        QCOMPARE(host_->qsoFrequency->text(), QStringLiteral("1838.150"));
        host_->bandCombo->setCurrentIndex(1);
        host_->bandCombo->setFocus();
        QTest::keyClick(host_->bandCombo, Qt::Key_Down);
        QCOMPARE(host_->qsoFrequency->text(), QStringLiteral("7040.150"));
        QCOMPARE(stored("Setup", "Band"), QStringLiteral("2"));
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);

        // Enter in the band list goes back to typing and chooses nothing
        host_->bandCombo->setFocus();
        QTest::keyClick(host_->bandCombo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), host_->sendtext);
        QCOMPARE(stored("Setup", "Band"), QStringLiteral("2"));
    }

    void bandEditorRoundTrip() {
        const QByteArray before = bandFile();
        host_->controller->bands().openBandEditor();
        EditBand* editor = host_->controller->bands().bandEditor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Band freq."));
        QCOMPARE(editor->textBox()->toPlainText(),
                 QStringLiteral("160m;PSK31;1838.150\n80m;PSK31;3580.150\n40m;PSK31;7040.150\n"));
        // unchanged: no question, no rewrite
        bool asked = false;
        QTimer* watcher = onNextModal<QDialog>([&](QDialog* modal) {
            asked = true;
            modal->close();
        });
        editor->close();  // a question would have been asked, and answered, in here
        QVERIFY(!asked);
        QVERIFY(!QApplication::activeModalWidget());
        delete watcher;
        QCOMPARE(bandFile(), before);

        host_->controller->bands().openBandEditor();
        editor = host_->controller->bands().bandEditor();
        editor->textBox()->setFocus();
        editor->textBox()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->textBox(), "20m;PSK31;14070.150");
        QTest::keyClick(editor->textBox(), Qt::Key_Return);
        QTest::keyClick(editor->textBox(), Qt::Key_Return);
        QTest::keyClicks(editor->textBox(), "  ");
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Band freq. *"));
        host_->bandCombo->setCurrentIndex(0);
        QSignalSpy choices(host_->bandCombo, &QComboBox::currentIndexChanged);
        QString question;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        editor->close();
        QCOMPARE(question, QStringLiteral("Save changes ?"));
        QCOMPARE(bandFile(), QByteArray("160m;PSK31;1838.150\r\n80m;PSK31;3580.150\r\n"
                                        "40m;PSK31;7040.150\r\n20m;PSK31;14070.150\r\n"));
        QCOMPARE(host_->bandCombo->count(), 4);
        QCOMPARE(host_->bandCombo->currentIndex(), -1);
        QCOMPARE(choices.count(), 0);  // the reload is no choice by the operator
        QCOMPARE(host_->window->bandLists()->BandFrequencies[3], QStringLiteral("14070.150"));
    }

    void bandEditorNoKeepsTheFile() {
        const QByteArray before = bandFile();
        host_->controller->bands().openBandEditor();
        EditBand* editor = host_->controller->bands().bandEditor();
        editor->textBox()->setPlainText("x");
        onNextModal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
        editor->close();
        QCOMPARE(bandFile(), before);
        QTRY_COMPARE(QApplication::focusWidget(), host_->sendtext);
    }

    void bandEditorSaveWithAMalformedLineSaysWhichLine() {
        host_->controller->bands().openBandEditor();
        EditBand* editor = host_->controller->bands().bandEditor();
        editor->textBox()->setPlainText("80m;PSK31;3580\n40m PSK31 7040\n20m;PSK31;14070");
        QString warning;
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            box->button(QMessageBox::Yes)->click();
            onNextModal<QMessageBox>([&](QMessageBox* next) {
                warning = next->text();
                next->close();
            });
        });
        editor->close();
        QVERIFY2(warning.contains("line 2"), qPrintable(warning));
        QCOMPARE(host_->bandCombo->count(), 1);  // the bands before it stay
    }

    void f4CapturesTheWindowToJpeg() {
        QDir(folder_->path()).mkpath("Captures");
        QTest::keyClicks(host_->sendtext, "DL1XYZ");
        QString proposed, start, filter;
        onNextModal<QFileDialog>([&](QFileDialog* dialog) {
            start = dialog->directory().absolutePath();
            filter = dialog->nameFilters().join(";");
            if (proposed.isEmpty())
                proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(host_->sendtext, Qt::Key_F4);
        const QString name = "DL1XYZ - " + QDate::currentDate().toString("ddMMyy");
        QCOMPARE(proposed, name);
        QCOMPARE(start, QDir(folder_->path()).filePath("Captures"));
        QCOMPARE(filter, QStringLiteral("Jpeg Image (*.jpg)"));
        const QString saved = QDir(folder_->path()).filePath("Captures/" + name + ".jpg");
        QVERIFY(QFile::exists(saved));
        QCOMPARE(QImageReader(saved).format(), QByteArray("jpeg"));
    }
};

QTEST_MAIN(OperatingWindowTest)
#include "test_operating_window.moc"
