/*
 * Drives the application's real main window through Qt Test to check the QSO panel end to end:
 * typing and Enter, look-ups against the logbook and the delivered DXCC and WWL lists, the word
 * menu, the RX Monitor, logging and contest logs. Qt Test runs init before and cleanup after each
 * test slot. init builds a fresh operator program folder with copied list files, pins the UTC
 * clock and shows a new Main window. cleanup stops the sound card, deletes the window, restores
 * the clock and releases the folder. Small helpers find named controls, append prepared records to
 * a logbook file, type into boxes and answer the log question, so each test reads as user actions
 * followed by checks on boxes, labels and the files written.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/Main.h"
#include "app/QsoDesk.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "logbook/CallsignLookup.h"
#include "logbook/DxccCheck.h"
#include "logbook/Logbook.h"
#include "logbook/QsoInProgress.h"
#include "geo/ui/Loc.h"
#include "logbook/ui/CheckLog.h"
#include "logbook/ui/ContestPage.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatingController.h"
#include "radio/operating/OperatorWindowFixture.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SwitchButton.h"
#include "tools/Utc.h"

namespace {
// Operator callsign for the program folder and the MyCall setting; init checks that the logbook
// file name is this callsign plus ".dat".
const QString kCall = QStringLiteral("XY1AB");
// The moment the clock is pinned to in init. Logging tests expect its date and time, packed as
// yyyyMMdd-hhmmss, in the QsoDateTime field and in the contest log's file name.
const QDateTime kMoment(QDate(2026, 12, 13), QTime(23, 30, 5), Qt::UTC);
}  // namespace

// The QSO panel of the real main window: typing, look-ups, the word menu, the RX Monitor,
// logging and contest logs, on a temporary program folder with the delivered lists.
class TestQsoPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    // Owned by the test: created in init and deleted in cleanup, so every test slot starts with a
    // new window.
    Main* main_ = nullptr;
    // Borrowed from main_ and never deleted on its own; it is valid only while main_ lives.
    QsoDesk* desk_ = nullptr;

    // Finds a control of type T, QLineEdit by default, by its object name inside the main window.
    // Tests use names such as "Callsign" or "Text2" rather than keeping widget pointers.
    template <typename T = QLineEdit>
    T* child(const char* name) {
        // The template argument picks the type that is searched for, so a name given with the
        // wrong type will not match that control.
        return windowControl<T>(main_, name);
    }
    // Asked from the window each time, so tests write and read the same file the application logs
    // to.
    QString logbook() const { return main_->logbookPath(); }
    // Index 1 is used as the main panel's QSO in progress, whose fields the tests compare with the
    // boxes.
    QsoInProgress& panel() { return main_->qso(1); }
    // Index 2 is used as the RX Monitor's QSO in progress.
    QsoInProgress& monitor() { return main_->qso(2); }

    // Appends one contact with the given callsign and name to the logbook at path. Date-time, QTH
    // and locator are the same on every call. Repeated calls with one callsign give several
    // records, each later one after the earlier.
    void logContact(const QString& path, const QString& call, const QString& name) {
        LogRecord r;
        r.setField(LogField::QsoDateTime, "20261201-101010");
        r.setField(LogField::Callsign, call);
        r.setField(LogField::Name, name);
        r.setField(LogField::Qth, "Odense");
        r.setField(LogField::Locator, "JO65DQ");
        // The DXCC field comes from the delivered DXCC list, so the entity counts as worked in
        // later look-ups.
        r.setField(LogField::Dxcc,
                   dxcc_lookup(call, desk_->dxccListPath(), QString()).boxText);
        // A positive result from append counts as success. QVERIFY inside a void helper only
        // leaves the helper, so the calling test still runs on after this failure.
        QVERIFY(Logbook(path).append(r) > 0);
    }
    void type(QLineEdit* box, const QString& text) {
        // Focus comes first so the keystrokes pass through the box's own key handling, which
        // upper-cases a typed callsign.
        box->setFocus();
        QTest::keyClicks(box, text);
    }
    // Answers the log question.
    void answerLogQuestion(QMessageBox::StandardButton answer) {
        QMessageBox* ask = nullptr;
        // The log command shows the question asynchronously, so this polls until a visible box
        // named "LogConfirm" exists, up to QTRY's default timeout.
        QTRY_VERIFY((ask = main_->findChild<QMessageBox*>("LogConfirm")) && ask->isVisible());
        ask->button(answer)->click();
    }
    // Returns the text of the desk's message box only while it is visible, and an empty string
    // otherwise. Tests can therefore check both that a message was shown and that none was.
    QString message() {
        QMessageBox* box = desk_->message();
        return box && box->isVisible() ? box->text() : QString();
    }

private slots:
    // Everything the window reads is prepared before Main is created: the folder, the MyCall
    // setting, the list folders and files, and the clock.
    void init() {
        folder_ = operatorProgramFolder(kCall);
        SettingsStore::write(operatorApplicationName(kCall), "Settings", "MyCall", kCall);
        QDir(folder_->path()).mkpath("Lister");
        QDir(folder_->path()).mkpath("ContestLog");
        // dxcc.lst and Country.lst come from the build directory, while WWL.lst and Band.lst come
        // from the source data. A failed copy fails init, and with it the test.
        for (const char* list : {"dxcc.lst", "Country.lst"}) {
            QVERIFY(QFile::copy(QStringLiteral(MORVIK_BUILD_DIR "/Lister/") + list,
                                folder_->filePath(QStringLiteral("Lister/") + list)));
        }
        QVERIFY(QFile::copy(MORVIK_SOURCE_DIR "/data/Lister/WWL.lst",
                            folder_->filePath("Lister/WWL.lst")));
        QVERIFY(QFile::copy(MORVIK_SOURCE_DIR "/data/Lister/Band.lst",
                            folder_->filePath("Lister/Band.lst")));
        // A fixed clock makes logged times and dated file names predictable. cleanup restores it
        // by passing an empty function.
        utc::setClock([] { return kMoment; });
        main_ = new Main;
        main_->load();
        // Set after load, so these override the loaded station. Distance lines start from this
        // locator, and logged records carry this TX power.
        main_->session().station.locator = "JO65DQ";
        main_->session().station.power = "25";
        desk_ = main_->qsoDesk();
        main_->show();
        main_->activateWindow();
        // Keyboard simulation needs the window active, or the key events may not reach the focused
        // box.
        QVERIFY(QTest::qWaitForWindowActive(main_));
        QCOMPARE(QFileInfo(logbook()).fileName(), kCall + ".dat");
    }
    void cleanup() {
        // The sound card is stopped before the window is deleted. The folder is released last,
        // after the window that used its files is gone.
        child<WinPSKX>("WinPSKX1")->StopSoundcard();
        delete main_;
        utc::setClock({});
        folder_.reset();
    }

    // The road of one contact in test mode: the transmission is decoded in the TRX Window,
    // its locator captured, its callsign picked with the word menu, and the QSO logged.
    void decodedStationIsPickedLookedUpAndLogged() {
        // Ticks "Auto Find" so that the locator in the received text is taken into Text2.
        child<QCheckBox>("AutoTextOK")->click();
        child("Sendtext")->setFocus();
        QTest::mouseClick(child<SwitchButton>("SwitchButton2"), Qt::LeftButton);
        auto* engine = child<WinPSKX>("WinPSKX1");
        RXControl* pane1 = child<RXControl>("RXControl1");
        QLineEdit* sendtext = child("Sendtext");
        sendtext->setFocus();
        // The line is typed between F1 and F2 and ended with Return. The test then waits for it to
        // come back decoded in the first RX pane.
        QTest::keyClick(sendtext, Qt::Key_F1);
        QTest::keyClicks(sendtext, "cq de g4xyz loc io91wm");
        QTest::keyClick(sendtext, Qt::Key_Return);
        QTest::keyClick(sendtext, Qt::Key_F2);
        // 30 s leaves room for the test-mode transmission. The next wait, until TransmitFlag
        // clears, lets the send finish before the sound card is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(pane1->toPlainText().contains("loc io91wm"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!pane1->TransmitFlag(), 10000);
        engine->StopSoundcard();
        // Only the prefix is compared, because the distance and bearing follow it.
        QTRY_VERIFY2(child("Text2")->text().startsWith("JO65DQ -> IO91WM - "),
                     qPrintable(child("Text2")->text()));

        // a right click on the decoded callsign, then "Call"
        const int at = pane1->toPlainText().indexOf("g4xyz");
        QVERIFY(at >= 0);
        QTextCursor cursor(pane1->document());
        // An offset of 2 puts the cursor inside the word, so the right click lands on "g4xyz" and
        // not on the space before it.
        cursor.setPosition(at + 2);
        const QPoint point = pane1->cursorRect(cursor).center();
        QTest::mouseClick(pane1->viewport(), Qt::RightButton, {}, point);
        QMenu* menu = OperatingController::of(main_)->wordMenu();
        QTRY_VERIFY(menu->isVisible());
        menu->findChild<QAction*>("WordMenuCall")->trigger();
        // Triggering an action does not close the popup here, so the test hides it itself.
        menu->hide();
        QCOMPARE(child("Callsign")->text(), QStringLiteral("G4XYZ"));
        QVERIFY(child("Text1")->text().startsWith("G     EU England"));
        // "NEW" because the logbook is still empty, so England has never been worked.
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("NEW"));
        const QByteArray shots = qgetenv("MORVIK_SCREENSHOT_DIR");
        // A screenshot is saved only when the environment variable names a folder; otherwise this
        // step is skipped.
        if (!shots.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(shots));
            main_->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("qso-panel.png"));
        }

        child("Sendtext")->setFocus();
        // Alt+L asks the log question, and Yes writes the record.
        QTest::keyClick(child("Sendtext"), Qt::Key_L, Qt::AltModifier);
        answerLogQuestion(QMessageBox::Yes);
        // QTRY because the record may be written after the click returns.
        QTRY_COMPARE(Logbook(logbook()).count(), 1);
        // Records are read from number 1, so this is the first and only record.
        const LogRecord r = *Logbook(logbook()).read(1);
        QCOMPARE(r.trimmed(LogField::Callsign), QStringLiteral("G4XYZ"));
        QVERIFY(r.trimmed(LogField::Locator).startsWith("JO65DQ -> IO91WM - "));
        QCOMPARE(r.trimmed(LogField::QsoDateTime), QStringLiteral("20261213-233005"));
        // After logging, the panel is cleared, so the callsign box is empty.
        QVERIFY(child("Callsign")->text().isEmpty());
        // The received text is saved under Saved, in a file named after the callsign.
        QFile saved(folder_->filePath("Saved/G4XYZ.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("cq de g4xyz loc io91wm"));
    }

    void typingAndEnterRunTheLookUps() {
        type(child("Callsign"), "g4xyz");
        // Typed lower case shows in upper case, both in the box and in the panel's QSO value.
        QCOMPARE(child("Callsign")->text(), QStringLiteral("G4XYZ"));
        QCOMPARE(panel().text(QsoField::Callsign), QStringLiteral("G4XYZ"));
        QTest::keyClick(child("Callsign"), Qt::Key_Return);
        // DXCC box, never worked: "NEW" blinking every 500 ms
        QVERIFY(child("Text1")->text().startsWith("G     EU England"));
        QCOMPARE(panel().text(QsoField::Dxcc), child("Text1")->text());
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("NEW"));
        // The blink timer runs every 500 ms, so within QTRY's timeout the label is seen hidden at
        // least once.
        QCOMPARE(child<QTimer>("DxccBlink")->interval(), 500);
        QTRY_VERIFY(!child<QLabel>("Label7")->isVisible());
        // WWL.lst gave the locator, and the locator the distance line
        QVERIFY2(child("Text2")->text().startsWith("JO65DQ -> IO91WM - "),
                 qPrintable(child("Text2")->text()));
        // The distance line ends with a degree sign, U+00B0.
        QVERIFY(child("Text2")->text().endsWith(QChar(0xb0)));
        QCOMPARE(desk_->raw_callsign(), QStringLiteral("G4XYZ"));
        // Enter runs the look-ups and then moves focus on to Sendtext.
        QCOMPARE(QApplication::focusWidget(), child("Sendtext"));

        // the clear command: caption back, boxes empty
        child<QPushButton>("ClearQso")->click();
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("DXCC"));
        QVERIFY(child<QLabel>("Label7")->isVisible());
        QVERIFY(!child<QTimer>("DxccBlink")->isActive());
        // Clearing resets the panel's value to a default-constructed QsoValue.
        QCOMPARE(panel().value(), QsoValue());
        QVERIFY(child("Text2")->text().isEmpty());
    }

    // A log too large to walk at once on the window's thread: the look-ups answer a moment
    // later, in the same order (previous contact, DXCC, then the WWL.lst locator).
    void aLargeLogIsWalkedInTheBackground() {
        {
            // The scope closes the file before logContact opens the same logbook.
            QFile file(logbook());
            QVERIFY(file.open(QIODevice::WriteOnly));
            LogRecord filler;
            filler.setField(LogField::Callsign, "DL1ZZZ");
            filler.setField(LogField::Dxcc, "DL    EU Fed. Rep. of Ger");
            QByteArray block;
            // kBackgroundRecords filler records are written raw, each LogRecord::kSize bytes. That
            // is enough to push the look-up off the window's thread, and the real contact is then
            // appended after all of them, at the very end.
            for (int i = 0; i < CallsignLookup::kBackgroundRecords; ++i) {
                block.append(filler.bytes(), LogRecord::kSize);
            }
            // One write must store the whole block; a short write fails the test here.
            QVERIFY(file.write(block) == block.size());
        }
        logContact(logbook(), "G4XYZ", "John");
        type(child("Callsign"), "G4XYZ");
        QTest::keyClick(child("Callsign"), Qt::Key_Return);
        // Right after Enter the walk is still running, yet focus has already moved, so the window
        // is not blocked.
        QVERIFY(desk_->isLookingUp());
        QCOMPARE(QApplication::focusWidget(), child("Sendtext"));
        QTRY_COMPARE(child("OperatorName")->text(), QStringLiteral("John"));
        QVERIFY(!desk_->isLookingUp());
        // the WWL.lst locator came after the previous contact's, as with a small log
        QTRY_VERIFY(child("Text2")->text().startsWith("JO65DQ -> IO91WM - "));
        // "DXCC" and not "NEW": the filler and the appended contact make England worked.
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("DXCC"));  // England worked

        // an answer for a callsign already replaced never reaches the boxes
        child("Callsign")->setFocus();
        child<QPushButton>("ClearQso")->click();
        type(child("Callsign"), "G4XYZ");
        child("Sendtext")->setFocus();
        child<QPushButton>("ClearQso")->click();
        // The wait gives the background walk time to finish, so its late answer would arrive now
        // if it were not dropped.
        QTest::qWait(300);
        QTRY_VERIFY(!desk_->isLookingUp());
        QVERIFY(child("OperatorName")->text().isEmpty());
    }

    void aWorkedStationFillsEmptyBoxesAndShowsCheckLog() {
        logContact(logbook(), "OZ1ABC", "Hans");
        logContact(logbook(), "OZ1ABC/P", "Portable");
        // Three records, two of them with the same callsign; the latest record supplies the name.
        logContact(logbook(), "OZ1ABC", "Hans later");
        type(child("QTH"), "Aarhus");
        type(child("Callsign"), "OZ1ABC");
        child("Sendtext")->setFocus();  // leaving the box runs the look-ups
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Hans later"));
        // Only empty boxes are filled, so the QTH typed before the look-up stays.
        QCOMPARE(child("QTH")->text(), QStringLiteral("Aarhus"));  // typed: kept
        CheckLog* check = desk_->checkLog();
        QVERIFY(check && check->isVisible());
        QCOMPARE(check->windowTitle(), QStringLiteral("CheckLog"));
        QVERIFY(check->text().startsWith("You had a qso with OZ1ABC before, on 20261201-101010"));
        QVERIFY(check->text().contains("Name     : Hans later"));
        // CheckLog stays on top, but the main window keeps activation, so typing goes on there.
        QVERIFY(check->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(QApplication::activeWindow(), main_);  // the keyboard stayed
        // worked entity: no "NEW"
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("DXCC"));
        QCOMPARE(desk_->last_contact_record()->trimmed(LogField::Name),
                 QStringLiteral("Hans later"));

        // a name typed later stays when the box is left again with the same callsign
        child("OperatorName")->setText("Jens");
        child("Callsign")->setFocus();
        child("Sendtext")->setFocus();
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Jens"));

        // "Delete" empties the look-up boxes and closes the window
        check->deleteButton->click();
        QVERIFY(child("Callsign")->text().isEmpty());
        QVERIFY(child("OperatorName")->text().isEmpty());
        // QTRY because the window may close late, or be gone altogether, which the null check
        // allows.
        QTRY_VERIFY(desk_->checkLog() == nullptr || !desk_->checkLog()->isVisible());
    }

    void logWritesOneRecordTheSavedTextAndClears() {
        // The first band is picked, and the logged Band field is compared with whatever that entry
        // shows.
        child<QComboBox>("BandCombo")->setCurrentIndex(0);
        type(child("Callsign"), "oz1abc/p");
        QTest::keyClick(child("Callsign"), Qt::Key_Return);
        type(child("OperatorName"), "Hans");
        type(child("RSTsent"), "599");
        // "-27" is logged as "27", so the ImdValue field keeps no sign.
        child("Imdvalue")->setText("-27");
        child("Sendtext")->setFocus();
        QTest::keyClick(child("Sendtext"), Qt::Key_L, Qt::AltModifier);
        // No writes nothing and keeps the panel, callsign included.
        answerLogQuestion(QMessageBox::No);
        QCOMPARE(Logbook(logbook()).count(), 0);
        QCOMPARE(child("Callsign")->text(), QStringLiteral("OZ1ABC/P"));

        // The LogCmd button asks the same question as Alt+L.
        child<QPushButton>("LogCmd")->click();
        answerLogQuestion(QMessageBox::Yes);
        // The file is exactly one record long after the one log.
        QTRY_COMPARE(QFileInfo(logbook()).size(), qint64(LogRecord::kSize));
        const LogRecord r = *Logbook(logbook()).read(1);
        QCOMPARE(r.trimmed(LogField::QsoDateTime), QStringLiteral("20261213-233005"));
        QCOMPARE(r.trimmed(LogField::Callsign), QStringLiteral("OZ1ABC/P"));
        QCOMPARE(r.trimmed(LogField::Name), QStringLiteral("Hans"));
        QCOMPARE(r.trimmed(LogField::RstSent), QStringLiteral("599"));
        QCOMPARE(r.trimmed(LogField::ImdValue), QStringLiteral("27"));
        // TX power comes from the session set in init, not from a box.
        QCOMPARE(r.trimmed(LogField::TxPower), QStringLiteral("25"));
        QCOMPARE(r.trimmed(LogField::Band), child<QComboBox>("BandCombo")->currentText());
        QVERIFY(r.trimmed(LogField::Dxcc).startsWith("OZ"));
        QCOMPARE(panel().value(), QsoValue());
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("DXCC"));
        QCOMPARE(child<QLabel>("LogCount")->text(), QStringLiteral("1"));

        // The "/" of a portable callsign becomes "-" in the saved file name.
        QFile saved(folder_->filePath("Saved/OZ1ABC-P.txt"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(saved.readAll());
        QVERIFY(text.startsWith(">>> "));
        // Lines in the saved text end with CRLF, and it is read as Latin-1.
        QVERIFY(text.contains("\r\nCallsign    - : OZ1ABC/P - OZ"));
        QVERIFY(text.contains("\r\nName        - : Hans\r\n"));

        // the last-three tab
        logContact(logbook(), "G4XYZ", "John");
        logContact(logbook(), "DL1XYZ", "Fritz");
        // Two more contacts are appended directly. The last-three tab lists the newest first, so
        // the last one appended starts the text, and the count shows three records in all.
        child<QTabWidget>("SSTab3")->setCurrentIndex(1);
        const QString lastThree = child<QPlainTextEdit>("LastQsos")->toPlainText();
        QVERIFY(lastThree.startsWith("20261201-101010      DL1XYZ     Fritz"));
        QVERIFY(lastThree.contains("OZ1ABC/P   Hans"));
        QCOMPARE(child<QLabel>("LastQsoCount")->text(), QStringLiteral("3"));
    }

    void nothingLoggedKeepsThePanel() {
        // no callsign: a message, nothing written, the typed boxes kept
        type(child("OperatorName"), "Hans");
        // With no callsign, logConfirmed returns false without asking the question, and nothing is
        // written, not even a saved text.
        QVERIFY(!desk_->logConfirmed());
        QVERIFY(message().contains("No callsign"));
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Hans"));
        QCOMPARE(Logbook(logbook()).count(), 0);
        QVERIFY(QDir(folder_->filePath("Saved")).entryList(QDir::Files).isEmpty());

        // a log that cannot be written: a message, the panel kept
        main_->session().logFileName = "Blocked.dat";
        // A directory is created where the log file is expected. The test relies on the log file
        // name being taken under LogData, so the record cannot be written.
        QDir(folder_->path()).mkpath("LogData/Blocked.dat");
        type(child("Callsign"), "G4XYZ");
        QVERIFY(!desk_->logConfirmed());
        QVERIFY2(message().contains("could not be written"), qPrintable(message()));
        QCOMPARE(child("Callsign")->text(), QStringLiteral("G4XYZ"));
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Hans"));
    }

    void contestModeLogsIntoTheContestLogOnly() {
        logContact(logbook(), "OZ1ABC", "Hans");
        auto* page = main_->findChild<ContestPage*>();
        QVERIFY(page);
        // no contest log: the tick does not stay
        child<QCheckBox>("Cmode")->click();
        // Ticking contest mode with no contest log open does not keep the tick.
        QVERIFY(!child<QCheckBox>("Cmode")->isChecked());
        const QString path = folder_->filePath("ContestLog/2026-12-13 - test.log");
        QVERIFY(page->newContestLog(path));
        // Label15 shows the contest log's name without folder or extension.
        QCOMPARE(child<QLabel>("Label15")->text(), QStringLiteral("2026-12-13 - test"));
        child<QCheckBox>("Cmode")->click();
        QVERIFY(child<QCheckBox>("Cmode")->isChecked());

        // worked in the logbook, new in the contest
        type(child("Callsign"), "OZ9XX");
        QTest::keyClick(child("Callsign"), Qt::Key_Return);
        // "NEW" here is judged against the contest log, although the OZ entity is worked in the
        // logbook.
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("NEW"));

        child<QPushButton>("LogCmd")->click();
        QMessageBox* ask = nullptr;
        QTRY_VERIFY((ask = main_->findChild<QMessageBox*>("LogConfirm")) && ask->isVisible());
        QVERIFY(ask->text().startsWith("CONTESTMODE - CONTESTMODE"));
        ask->button(QMessageBox::Yes)->click();
        // The contest log gets the record, while the logbook stays at the one record from
        // logContact.
        QTRY_COMPARE(Logbook(path).count(), 1);
        QCOMPARE(Logbook(logbook()).count(), 1);
        // Label22 counts the contest log's records.
        QCOMPARE(child<QLabel>("Label22")->text(), QStringLiteral("1"));
        QVERIFY(child<QPlainTextEdit>("Text10")->toPlainText().contains("OZ9XX"));
        const QByteArray shots = qgetenv("MORVIK_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            child<QTabWidget>("SSTab3")->setCurrentIndex(3);
            main_->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("contest.png"));
        }

        child<QCheckBox>("Cmode")->click();
        // Unticking closes the contest log and resets its count to "0".
        QVERIFY(!desk_->contestLog().isOpen());
        QCOMPARE(child<QLabel>("Label22")->text(), QStringLiteral("0"));
    }

    void monitorDoubleClicksAndCopyToLog() {
        logContact(logbook(), "OZ1ABC", "Hans");
        RXControl* pane2 = child<RXControl>("RXControl2");
        // A double-clicked word in the monitor pane goes to a box by its form: a report goes to
        // RSTreceived, and a plain word goes to the name with its first letter upper-cased.
        emit pane2->wordDoubleClicked(1, QStringLiteral("599"));
        QCOMPARE(child("RSTreceived")->text(), QStringLiteral("599"));
        emit pane2->wordDoubleClicked(1, QStringLiteral("hans"));
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Hans"));
        emit pane2->wordDoubleClicked(1, QStringLiteral("EU029"));
        QCOMPARE(child("Iota")->text(), QStringLiteral("EU029"));
        emit pane2->wordDoubleClicked(1, QStringLiteral("59+"));
        // After "59+" the RST box still reads "599".
        QCOMPARE(child("RSTreceived")->text(), QStringLiteral("599"));

        // a never-worked entity: green monitor DXCC box, the panel untouched
        emit pane2->wordDoubleClicked(1, QStringLiteral("ja1aa"));
        QCOMPARE(child("Text13")->text(), QStringLiteral("JA1AA"));
        QVERIFY(child("Text14")->text().startsWith("JA"));
        QCOMPARE(child("Text14")->palette().color(QPalette::Base), QColor(0, 255, 0));
        QVERIFY(child("Callsign")->text().isEmpty());

        // a worked station: the message and its locator, as a distance line
        monitor().setText(QsoField::Locator, QString());
        emit pane2->wordDoubleClicked(1, QStringLiteral("OZ1ABC"));
        QCOMPARE(message(), QStringLiteral("Callsign already in log"));
        QCOMPARE(child("Text12")->text(), QStringLiteral("JO65DQ"));
        // A worked entity turns Text14 white again.
        QCOMPARE(child("Text14")->palette().color(QPalette::Base), QColor(Qt::white));
        emit pane2->wordDoubleClicked(1, QStringLiteral("io91wm"));
        QVERIFY(child("Text12")->text().startsWith("JO65DQ -> IO91WM - "));
        QVERIFY(child("Callsign")->text().isEmpty());

        // the QTH flag sends a plain word to QTH, once
        OperatingController::of(main_)->setQthFlag(true);
        emit pane2->wordDoubleClicked(1, QStringLiteral("odense"));
        QCOMPARE(child("QTH")->text(), QStringLiteral("Odense"));
        QVERIFY(!OperatingController::of(main_)->qthFlag());

        const QString line = child("Text12")->text();
        // Command11 copies the monitor's callsign and distance line to the panel, then empties all
        // three monitor boxes.
        child<QPushButton>("Command11")->click();
        QCOMPARE(child("Callsign")->text(), QStringLiteral("OZ1ABC"));
        QCOMPARE(child("Text2")->text(), line);
        QVERIFY(child("Text13")->text().isEmpty());
        QVERIFY(child("Text12")->text().isEmpty());
        QVERIFY(child("Text14")->text().isEmpty());

        child("Text13")->setText("G4XYZ");
        // Command6 empties the monitor callsign box and the second RX pane.
        child<QPushButton>("Command6")->click();
        QVERIFY(child("Text13")->text().isEmpty());
        QVERIFY(child<RXControl>("RXControl2")->toPlainText().isEmpty());
    }

    void popupMenuCommandsAndAutotext() {
        OperatingController* operating = OperatingController::of(main_);
        QMenu* menu = operating->wordMenu();
        QStringList captions;
        // Only visible, enabled captions count, in menu order, so a reordered or disabled action
        // fails the comparison.
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled()) {
                captions << action->text();
            }
        }
        QCOMPARE(captions, (QStringList{"Call", "Name", "QTH", "RST Recieved", "www Locator",
                                        "IOTA", "Info"}));
        // Emits wordChosen from the first RX pane, waits for the menu, then triggers the named
        // action and closes the menu.
        const auto pick = [&](const QString& word, const char* action) {
            emit child<RXControl>("RXControl1")->wordChosen(2, word);
            QTRY_VERIFY(menu->isVisible());
            QAction* command = menu->findChild<QAction*>(action);
            QVERIFY2(command, action);
            command->trigger();
            menu->hide();
        };
        pick("pa3abc", "WordMenuCall");
        QCOMPARE(child("Callsign")->text(), QStringLiteral("PA3ABC"));
        QVERIFY(child("Text1")->text().startsWith("PA"));
        QCOMPARE(child<QLabel>("Label7")->text(), QStringLiteral("NEW"));
        // "Call" runs the DXCC look-up but leaves Text2 empty.
        QVERIFY(child("Text2")->text().isEmpty());  // "Call" skips the WWL.lst look-up
        // "pIET" becomes "Piet": first letter upper, the rest lower.
        pick("pIET", "WordMenuName");
        QCOMPARE(child("OperatorName")->text(), QStringLiteral("Piet"));
        pick("jo22hd", "WordMenuwwwLocator");
        QVERIFY(child("Text2")->text().startsWith("JO65DQ -> JO22HD - "));

        // Autotext: only once "Auto Find" is ticked
        child("Text2")->clear();
        WinPSKX* engine = child<WinPSKX>("WinPSKX1");
        // Emits charReceived once per byte to feed text as if it had been decoded; "\r" ends each
        // line.
        const auto receive = [engine](const QByteArray& text) {
            for (char c : text) {
                emit engine->charReceived(uchar(c), 0);
            }
        };
        receive("ur 599 jo65dq de io91wm\r");
        // With Auto Find unticked, a line holding a locator changes nothing.
        QVERIFY(child("Text2")->text().isEmpty());
        child<QCheckBox>("AutoTextOK")->click();
        receive("QRG 14070000 IO91WM\r");
        // A QRG line with a locator is not taken even with Auto Find ticked.
        QVERIFY(child("Text2")->text().isEmpty());
        receive("ur 599 jo65dq de io91wm\r");
        // The "ur 599 ... de ..." line fills Text2 with IO91WM, although the own locator also
        // appears in the line.
        QVERIFY2(child("Text2")->text().startsWith("JO65DQ -> IO91WM - "),
                 qPrintable(child("Text2")->text()));
    }

    void anOwnLocatorMissingLeavesTheBoxAndSaysSo() {
        // With no own locator there is nothing to measure from, so the typed locator stays as it
        // is, only upper-cased.
        main_->session().station.locator.clear();
        type(child("Text2"), "jo65aa");
        child("Sendtext")->setFocus();
        QCOMPARE(child("Text2")->text(), QStringLiteral("JO65AA"));
        QVERIFY(message().contains("own locator"));
        // The message is hidden, so a second one would show as visible text.
        desk_->message()->hide();
        type(child("Text2"), "x");
        child("Sendtext")->setFocus();
        // The missing locator is reported only once, not on every leave.
        QVERIFY(message().isEmpty());  // said once
    }

    void locationWindowSendsTheLocator() {
        child<QPushButton>("LocationButton")->click();
        QTRY_VERIFY(desk_->locationWindow() && desk_->locationWindow()->isVisible());
        const auto boxes = desk_->locationWindow()->findChildren<QLineEdit*>();
        // At least three line edits are expected in the location window.
        QVERIFY(boxes.size() >= 3);
        // The window's locatorSent signal fills the panel's Text2 the same way a typed locator
        // does.
        emit desk_->locationWindow()->locatorSent(QStringLiteral("IO91WM"));
        QVERIFY(child("Text2")->text().startsWith("JO65DQ -> IO91WM - "));
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots. The moc include is needed
// because the class with Q_OBJECT lives in this .cpp file.
QTEST_MAIN(TestQsoPanel)
#include "test_qso_panel.moc"
