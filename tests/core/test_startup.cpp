/*
 * Drives the real log-on, main and Settings windows end to end. A TemporaryProgram set up once
 * supplies a temporary program folder and settings store, reset before each test; cleanup closes
 * every window that is still open. Tests write stored values with store(), open the main window as
 * a returning operator through openMain, and then check widgets found by object name, the engine's
 * state and what ended up in the store. For a modal dialog, whenModal receives the dialog's
 * actions before the click or key that opens it, and the results are checked after that call
 * returns.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "AppTestSupport.h"
#include "app/LogOn.h"
#include "app/Main.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "radio/engine/WinPSKX.h"
#include "widgets/Twips.h"

// Start-up, log-on, Settings dialog and shut-down, driven through the real windows in a
// temporary program folder and a temporary settings store.
using namespace AppTestSupport;

class TestStartup : public QObject {
    Q_OBJECT

    TemporaryProgram program_;

    // With an empty call this gives the product name, the separator and nothing after it, as
    // emptyLogOnCallsign checks.
    static QString op(const QString& call) { return operatorApplicationName(call); }
    // Writes to the "Settings" section unless another is given. The stored band, for example,
    // lives in "Setup".
    static void store(const QString& call, const QString& key, const QString& value,
                      const QString& section = QStringLiteral("Settings")) {
        SettingsStore::write(op(call), section, key, value);
    }
    static QString stored(const QString& call, const QString& key,
                          const QString& section = QStringLiteral("Settings")) {
        return SettingsStore::read(op(call), section, key);
    }
    // LastCall, stored under the shared product name, is the callsign that the log-on window
    // proposes and that Main::load takes as the operator.
    static void logOnAs(const QString& call) {
        SettingsStore::write(kProductName, "Settings", "LastCall", call);
    }

    // A main window for an operator who has saved settings before (no first-time dialog).
    // The text a button, frame or label shows.
    static QString captionOf(QWidget* control) {
        // Push, radio and check buttons are all handled here through QAbstractButton. Any other
        // widget type gives an empty caption, which the callers treat as nothing to compare.
        if (auto* b = qobject_cast<QAbstractButton*>(control)) {
            return b->text();
        }
        if (auto* g = qobject_cast<QGroupBox*>(control)) {
            return g->title();
        }
        if (auto* l = qobject_cast<QLabel*>(control)) {
            return l->text();
        }
        return {};
    }
    // The returned pointer owns the window. load must run before show so that the window appears
    // with the operator's stored values.
    static std::unique_ptr<Main> openMain(const QString& call) {
        logOnAs(call);
        // "Ops" set to "1" marks an operator who has saved before, so load does not open the
        // first-time Settings dialog. A value a test stored itself is left as it is.
        if (stored(call, "Ops").isEmpty()) {
            store(call, "Ops", "1");
        }
        auto main = std::make_unique<Main>();
        main->load();
        main->show();
        return main;
    }

    // Each record is 350 bytes here. Start-up counts whole records, so 7 records and 4 more bytes
    // count as 7.
    static QByteArray records(int count) { return QByteArray(count * 350, 'R'); }

private slots:
    // The temporary program is built once. reset before each test brings it back to its starting
    // state.
    void initTestCase() { QVERIFY(program_.setUp()); }
    void init() { program_.reset(); }
    void cleanup() { TemporaryProgram::closeWindows(); }

    // The whole path of a first-time operator: log-on, first-time Settings, closing.
    void newcomer() {
        LogOn* logOn = openLogOn();
        QLineEdit* callBox = child<QLineEdit>(logOn, "Text1");
        QVERIFY(callBox);
        QCOMPARE(logOn->windowTitle(), QStringLiteral("LogON"));
        // Letters are shown in capitals as they are typed.
        QTest::keyClicks(callBox, "dl1xyz");
        QCOMPARE(callBox->text(), QStringLiteral("DL1XYZ"));

        QString dialogTitle;
        // There is no "Ops" for this callsign yet, so logging on opens the first-time Settings
        // dialog. The callback fills it in and leaves through "Save and Exit".
        whenModal([&](QWidget* dialog) {
            dialogTitle = dialog->windowTitle();
            // A portable suffix is typed on purpose; the stored callsign further down is cut to
            // "DL1XYZ" and in capitals.
            QTest::keyClicks(child<QLineEdit>(dialog, "MyCallsign"), "dl1xyz/p");
            QTest::keyClicks(child<QLineEdit>(dialog, "MyLocator"), "jo65aa");
            QTest::keyClicks(child<QLineEdit>(dialog, "MyName"), "Anna");
            QTest::keyClicks(child<QLineEdit>(dialog, "TransmitPower"), "25");
            QTest::keyClicks(child<QLineEdit>(dialog, "SmtpName"), "smtp.example.org");
            QTest::keyClicks(child<QLineEdit>(dialog, "EmailAdress"), "anna@example.org");
            // Each option is stored as its number: CallOpt2 as "2", Com3 as "3" and Ptt1 as "1".
            child<QRadioButton>(dialog, "CallOpt2")->click();
            child<QRadioButton>(dialog, "Com3")->click();
            child<QRadioButton>(dialog, "Ptt1")->click();
            child<QPushButton>(dialog, "SaveAndExit")->click();
        });
        // Return in the callsign box logs on. The Settings dialog is handled inside this call,
        // before the checks below.
        QTest::keyClick(callBox, Qt::Key_Return);

        QCOMPARE(dialogTitle, QStringLiteral("Settings"));
        Main* main = nullptr;
        // The main window was created by the log-on window and not by the test, so it is found by
        // its object name among the top-level windows.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "Main") {
                main = qobject_cast<Main*>(w);
            }
        }
        QVERIFY(main);
        QVERIFY(main->isVisible());
        // The title is built from the build's version numbers, in the same layout windowTitle
        // produces.
        QCOMPARE(main->windowTitle(), QStringLiteral("Morvik Ver.%1.%2%3 - ***Tavrin***")
                                          .arg(MORVIK_VERSION_MAJOR)
                                          .arg(MORVIK_VERSION_MINOR)
                                          .arg(MORVIK_VERSION_REVISION));
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"),
                 QStringLiteral("DL1XYZ"));
        QCOMPARE(stored("DL1XYZ", "MyCall"), QStringLiteral("DL1XYZ"));
        QCOMPARE(stored("DL1XYZ", "MyLocator"), QStringLiteral("JO65AA"));
        QCOMPARE(stored("DL1XYZ", "MyName"), QStringLiteral("Anna"));
        QCOMPARE(stored("DL1XYZ", "Transmitpower"), QStringLiteral("25"));
        QCOMPARE(stored("DL1XYZ", "SMTPServer"), QStringLiteral("smtp.example.org"));
        QCOMPARE(stored("DL1XYZ", "EmailAdress"), QStringLiteral("anna@example.org"));
        QCOMPARE(stored("DL1XYZ", "CallOpt"), QStringLiteral("2"));
        QCOMPARE(stored("DL1XYZ", "Comport"), QStringLiteral("3"));
        QCOMPARE(stored("DL1XYZ", "PTT"), QStringLiteral("1"));
        // The device lists were left alone, so both are stored as -1, the autodetect value.
        QCOMPARE(stored("DL1XYZ", "SoundcardTX"), QStringLiteral("-1"));
        QCOMPARE(stored("DL1XYZ", "SoundcardRX"), QStringLiteral("-1"));
        QCOMPARE(stored("DL1XYZ", "Ops"), QStringLiteral("1"));
        QVERIFY(QDir(ProgramFolder::filePath("Saved")).exists());
        QVERIFY(QDir(ProgramFolder::filePath("MapFiles")).exists());
        QVERIFY(QDir(ProgramFolder::filePath("Captures")).exists());

        // The saved station callsign names the logbook at once.
        const QString logPath = ProgramFolder::filePath("LogData/DL1XYZ.dat");
        // The logbook is named after the saved station callsign as soon as the dialog is saved,
        // and the file is created at once.
        QCOMPARE(main->logbookPath(), logPath);
        QVERIFY(QFile::exists(logPath));
        QFile log(logPath);
        QVERIFY(log.open(QIODevice::Append));
        // Three records are appended so that closing has data to back up.
        log.write(records(3));
        log.close();

        // Closing keeps LastCall and writes a ".bak" copy of the logbook.
        main->close();
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"),
                 QStringLiteral("DL1XYZ"));
        const QString backupPath = ProgramFolder::filePath("LogData/DL1XYZ.bak");
        QVERIFY(QFile::exists(backupPath));
        // The backup holds all three records, 3 × 350 = 1050 bytes, the same size as the logbook.
        QCOMPARE(QFileInfo(backupPath).size(), 3 * 350);
        QCOMPARE(QFileInfo(backupPath).size(), QFileInfo(logPath).size());
    }

    // A callsign never used before starts empty: band 1, BPSK, Com 1, and the Settings
    // dialog opens by itself; closing it without saving stores nothing.
    void newOperatorDefaults() {
        // No "Ops" is stored for this callsign, so load is expected to open Settings by itself.
        logOnAs("XY1NEW");
        bool dialogOpened = false;
        whenModal([&](QWidget* dialog) {
            dialogOpened = dialog->objectName() == "Settings";
            // Closing the dialog instead of saving must leave the store empty for this operator.
            dialog->close();
        });
        Main main;
        main.load();
        QVERIFY(dialogOpened);
        QCOMPARE(stored("XY1NEW", "Ops"), QString());
        QCOMPARE(main.session().logOnCallsign, QStringLiteral("XY1NEW"));
        auto* band = child<QComboBox>(&main, "BandCombo");
        // The band list has at least 12 entries, and the first band's frequency is shown.
        QVERIFY(band->count() >= 12);
        QCOMPARE(band->currentIndex(), 0);
        QCOMPARE(child<QLineEdit>(&main, "QSOFrequency")->text(), QStringLiteral("1838.150"));
        auto* modes = child<QComboBox>(&main, "PSKMode");
        // Six modes match the six codes 0 to 4 and 8, and the engine's first channel is set to
        // code 0.
        QCOMPARE(modes->count(), 6);
        QCOMPARE(modes->currentText(), QStringLiteral("BPSK"));
        QCOMPARE(main.engine()->mode(0), 0);
        QVERIFY(child<QRadioButton>(main.settings(), "Com1")->isChecked());
        QCOMPARE(main.engine()->pttPort(), 1);
        QCOMPARE(main.engine()->pttLine(), 0);  // no "PTT" stored: no option, no line keyed
        for (int line = 0; line < 4; ++line) {
            QVERIFY(!main.settings()
                         ->findChild<QRadioButton*>(QString("Ptt%1").arg(line))
                         ->isChecked());
        }
        // The split offset starts at "0" and the transmit frequency at 1500 in both the text box
        // and the engine.
        QCOMPARE(child<QLineEdit>(&main, "Text11")->text(), QStringLiteral("0"));
        QCOMPARE(child<QLineEdit>(&main, "Text5")->text(), QStringLiteral("1500"));
        QCOMPARE(main.engine()->TxFrequency(), 1500);
        // Position 0 of the device list is "Autodetect", which stands for the stored value -1.
        QCOMPARE(child<QComboBox>(main.settings(), "TXSoundCard")->currentIndex(), 0);
        QCOMPARE(child<QComboBox>(main.settings(), "TXSoundCard")->itemText(0),
                 QStringLiteral("Autodetect"));
        // No station callsign yet: the logbook is ".dat", created empty.
        QCOMPARE(main.session().logFileName, QStringLiteral(".dat"));
        QVERIFY(QFile::exists(ProgramFolder::filePath("LogData/.dat")));
        QCOMPARE(child<QLabel>(&main, "LogCount")->text(), QStringLiteral("0"));
        // Engine set-up.
        WinPSKX* engine = main.engine();
        // Both receive channels are set up with the same defaults and are enabled.
        for (int channel = 0; channel < 2; ++channel) {
            QCOMPARE(engine->RxFrequency(channel), 1500);
            QCOMPARE(engine->channelParameterA(channel), 45);
            QCOMPARE(engine->channelParameterB(channel), 50);
            QCOMPARE(engine->channelParameterC(channel), 0);
            QVERIFY(engine->channelEnabled(channel));
        }
        QCOMPARE(engine->DisplayOptions(), 25);
        QCOMPARE(engine->DisplayStyle(), 0);
        QCOMPARE(engine->displayLow(), 100);
        QCOMPARE(engine->displayHigh(), 3000);
        QCOMPARE(QFileInfo(engine->paletteFile()).fileName(), QStringLiteral("Grey.pal"));
        // Start-up does not start the sound card by itself.
        QVERIFY(!engine->soundcardRunning());
        QCOMPARE(child<QLabel>(&main, "Min")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLabel>(&main, "Max")->text(), QStringLiteral("3000"));
        // The current channel is 1, and the bold frame marks it: Frame1 is bold and Frame2 is not.
        QCOMPARE(main.session().currentChannel, 1);
        QVERIFY(child<QGroupBox>(&main, "Frame1")->font().bold());
        QVERIFY(!child<QGroupBox>(&main, "Frame2")->font().bold());
    }

    void emptyLogOnCallsign() {
        LogOn* logOn = openLogOn();
        QLineEdit* callBox = child<QLineEdit>(logOn, "Text1");
        // The proposed last callsign is removed so that the log-on goes ahead with an empty
        // callsign.
        callBox->clear();
        // "Ops" under the empty callsign's application name keeps the first-time dialog from
        // opening during the log-on.
        store("", "Ops", "1");
        QTest::keyClick(callBox, Qt::Key_Return);
        // An empty log-on leaves LastCall empty.
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"), QString());
        Main* main = qobject_cast<Main*>(QApplication::activeWindow());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "Main") {
                main = qobject_cast<Main*>(w);
            }
        }
        QVERIFY(main);
        // The session's application name ends after the separator, the same name op("") gives.
        QCOMPARE(main->session().applicationName(), QStringLiteral("Morvik - "));
    }

    void logOnProposesLastCallSelected() {
        logOnAs("OZ1ABC");
        LogOn logOn;
        QLineEdit* callBox = child<QLineEdit>(&logOn, "Text1");
        QCOMPARE(callBox->text(), QStringLiteral("OZ1ABC"));
        // The proposed callsign is fully selected, so typing a new callsign replaces it.
        QCOMPARE(callBox->selectedText(), QStringLiteral("OZ1ABC"));
    }

    // Stored values and what start-up makes of them.
    void storedSettingsAtStartup_data() {
        // key and value are what gets stored; control is the widget to check, and shown is what it
        // must show. For combo boxes other than PSKMode, shown is the expected index, and "ticked"
        // means a checked option.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("PSK63 is code 8") << "PSKTXmode"
                                         << "8"
                                         << "PSKMode"
                                         << "PSK63";
        QTest::newRow("QPSK LSB") << "PSKTXmode"
                                  << "2"
                                  << "PSKMode"
                                  << "QPSK LSB";
        QTest::newRow("TUNE /CWID") << "PSKTXmode"
                                    << "4"
                                    << "PSKMode"
                                    << "TUNE /CWID";
        // Port 0 is outside 1 to 8, so start-up falls back to port 1 and ticks Com1.
        QTest::newRow("Comport 0") << "Comport"
                                   << "0"
                                   << "Com1"
                                   << "ticked";
        QTest::newRow("Comport 5") << "Comport"
                                   << "5"
                                   << "Com5"
                                   << "ticked";
        QTest::newRow("PTT 3") << "PTT"
                               << "3"
                               << "Ptt3"
                               << "ticked";
        QTest::newRow("TX autodetect") << "SoundcardTX"
                                       << "-1"
                                       << "TXSoundCard"
                                       << "0";
        // Device values are shifted by one in the list: value 0 is at index 1, and value 3 is at
        // index 4.
        QTest::newRow("TX device 0") << "SoundcardTX"
                                     << "0"
                                     << "TXSoundCard"
                                     << "1";
        QTest::newRow("RX device 3") << "SoundcardRX"
                                     << "3"
                                     << "RXSoundCard"
                                     << "4";
        QTest::newRow("split") << "TXDiff"
                               << "-120"
                               << "Text11"
                               << "-120";
        QTest::newRow("suffix") << "CallOpt"
                                << "3"
                                << "CallOpt3"
                                << "ticked";
        QTest::newRow("waterfall") << "SpectrumStyle"
                                   << "1"
                                   << "StyleWaterfall"
                                   << "ticked";
    }
    void storedSettingsAtStartup() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        store("XY1AB", key, value);
        auto main = openMain("XY1AB");
        QWidget* found = main->findChild<QWidget*>(control);
        QVERIFY2(found, qPrintable(control));
        // The mode list is compared by its text. The device lists are compared by the index that
        // the shown column gives.
        if (auto* box = qobject_cast<QComboBox*>(found)) {
            if (box->objectName() == "PSKMode") {
                QCOMPARE(box->currentText(), shown);
            } else {
                QCOMPARE(box->currentIndex(), shown.toInt());
            }
        } else if (auto* option = qobject_cast<QAbstractButton*>(found)) {
            QVERIFY(option->isChecked());
        } else if (auto* line = qobject_cast<QLineEdit*>(found)) {
            QCOMPARE(line->text(), shown);
        }
        // A stored mode code is applied to both engine channels.
        if (key == "PSKTXmode") {
            QCOMPARE(main->engine()->mode(0), value.toInt());
            QCOMPARE(main->engine()->mode(1), value.toInt());
        }
        if (key == "Comport") {
            // The engine gets the same fallback as the option: port 0 becomes 1, and any other
            // value here is used as stored.
            QCOMPARE(main->engine()->pttPort(), value.toInt() == 0 ? 1 : value.toInt());
        }
        if (key == "PTT") {
            QCOMPARE(main->engine()->pttLine(), 3);
        }
        if (key == "SpectrumStyle") {
            QCOMPARE(main->engine()->DisplayStyle(), 1);
        }
    }

    void storedBandSelectsItsFrequency() {
        // The band is stored in the "Setup" section. Index 2 selects its frequency, 5366.500.
        store("XY1AB", "Band", "2", "Setup");
        auto main = openMain("XY1AB");
        QCOMPARE(child<QComboBox>(main.get(), "BandCombo")->currentIndex(), 2);
        QCOMPARE(child<QLineEdit>(main.get(), "QSOFrequency")->text(), QStringLiteral("5366.500"));
    }

    void existingLogbookCount() {
        // Spaces around the stored callsign are dropped before the logbook is named, so the
        // logbook is "XY1AB.dat".
        store("XY1AB", "MyCall", " XY1AB ");
        QDir().mkpath(ProgramFolder::filePath("LogData"));
        QFile log(ProgramFolder::filePath("LogData/XY1AB.dat"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(records(7) + "torn");  // a partial last record is not a record
        log.close();
        auto main = openMain("XY1AB");
        QCOMPARE(main->session().logFileName, QStringLiteral("XY1AB.dat"));
        QCOMPARE(child<QLabel>(main.get(), "LogCount")->text(), QStringLiteral("7"));
        main->close();
        // The backup holds only the 7 whole records, 7 × 350 = 2450 bytes, without the torn tail.
        QCOMPARE(QFileInfo(ProgramFolder::filePath("LogData/XY1AB.bak")).size(), 7 * 350);
        QCOMPARE(child<QLabel>(main.get(), "Max")->text(), QStringLiteral("7"));
    }

    // A typed station callsign can never lead the logbook out of LogData.
    void hostileCallsignStaysInLogData() {
        store("XY1AB", "MyCall", "../../escape");
        auto main = openMain("XY1AB");
        // Each "/" becomes "_", so the name stays a single file name inside LogData.
        QCOMPARE(main->session().logFileName, QStringLiteral(".._.._escape.dat"));
        QCOMPARE(QFileInfo(main->logbookPath()).absolutePath(),
                 QFileInfo(ProgramFolder::filePath("LogData")).absoluteFilePath());
        // Nothing is written to the path that the unchanged callsign would point to, above the
        // program folder.
        QVERIFY(!QFile::exists(QDir(program_.home()).filePath("../escape.dat")));
    }

    void twoOperatorsKeptApart() {
        store("AA1AA", "MyName", "Anna");
        store("AA1AA", "PSKTXmode", "8");
        store("BB2BB", "MyName", "Bert");
        store("BB2BB", "PSKTXmode", "1");
        {
            auto main = openMain("AA1AA");
            QCOMPARE(main->session().station.name, QStringLiteral("Anna"));
            QCOMPARE(child<QComboBox>(main.get(), "PSKMode")->currentText(),
                     QStringLiteral("PSK63"));
            main->close();
        }
        auto main = openMain("BB2BB");
        QCOMPARE(main->session().station.name, QStringLiteral("Bert"));
        QCOMPARE(child<QComboBox>(main.get(), "PSKMode")->currentText(),
                 QStringLiteral("QPSK USB"));
        // Opening and closing the other operator's window leaves the first operator's stored name
        // untouched.
        QCOMPARE(stored("AA1AA", "MyName"), QStringLiteral("Anna"));
    }

    // Enter in the Settings callsign box switches the whole program to that operator.
    void operatorSwitch() {
        store("AA1AA", "MyName", "Anna");
        store("BB2BB", "MyName", "Bert");
        store("BB2BB", "PSKTXmode", "8");
        store("BB2BB", "Band", "5", "Setup");
        auto main = openMain("AA1AA");
        // Both receive frequencies are moved away from 1500, so the switch can be seen to reset
        // them.
        main->engine()->setRxFrequency(0, 900);
        main->engine()->setRxFrequency(1, 2100);
        QLineEdit* call = child<QLineEdit>(main->settings(), "MyCallsign");
        call->setText("BB2BB");
        // Return in the Settings callsign box, with the dialog not open, switches the operator and
        // reloads everything from that operator's store.
        QTest::keyClick(call, Qt::Key_Return);
        QCOMPARE(main->session().logOnCallsign, QStringLiteral("BB2BB"));
        QCOMPARE(main->session().station.name, QStringLiteral("Bert"));
        QCOMPARE(main->engine()->RxFrequency(0), 1500);
        QCOMPARE(main->engine()->RxFrequency(1), 1500);
        auto* modes = child<QComboBox>(main.get(), "PSKMode");
        QCOMPARE(modes->count(), 6);  // reloaded, not appended
        QCOMPARE(modes->currentText(), QStringLiteral("PSK63"));
        // The band stored in the "Setup" section for the new operator is selected.
        QCOMPARE(child<QComboBox>(main.get(), "BandCombo")->currentIndex(), 5);
        // A never-used callsign loads empty settings.
        call->setText("CC3NEW");
        QTest::keyClick(call, Qt::Key_Return);
        QCOMPARE(main->session().station.name, QString());
        QCOMPARE(child<QComboBox>(main.get(), "PSKMode")->currentText(), QStringLiteral("BPSK"));
    }

    // Both rows must end up stored as "DL1XYZ", the cut checked in test_core_store.
    void saveCutsTheCallsign_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("portable") << "DL1XYZ/P";
        QTest::newRow("ssid") << "DL1XYZ-2";
    }
    void saveCutsTheCallsign() {
        QFETCH(QString, typed);
        auto main = openMain("XY1AB");
        whenModal([&](QWidget* dialog) {
            child<QLineEdit>(dialog, "MyCallsign")->setText(typed);
            child<QPushButton>(dialog, "SaveAndExit")->click();
        });
        // The Settings button opens the dialog modally, and the callback above saves it.
        child<QPushButton>(main.get(), "SettingsButton")->click();
        QCOMPARE(stored("XY1AB", "MyCall"), QStringLiteral("DL1XYZ"));
        QCOMPARE(main->session().station.callsign, QStringLiteral("DL1XYZ"));
        // After saving, the TRX Window frame is taller; the pane keeps its height.
        QCOMPARE(child<QGroupBox>(main.get(), "Frame1")->height(),
                 twipsToPixelsY(3975, main.get()));
        QCOMPARE(child<QWidget>(main.get(), "RXControl1")->height(),
                 twipsToPixelsY(2055, main.get()));
    }

    void saveWithoutSuffixKeepsStoredOption() {
        store("XY1AB", "CallOpt", "7");
        auto main = openMain("XY1AB");
        for (int option = 0; option < 4; ++option) {  // no suffix option ticked
            QVERIFY(!main->settings()
                         ->findChild<QRadioButton*>(QString("CallOpt%1").arg(option))
                         ->isChecked());
        }
        // saveAndExit is called directly, without showing the dialog, and it must still keep the
        // stored "7".
        main->settings()->saveAndExit();
        QCOMPARE(stored("XY1AB", "CallOpt"), QStringLiteral("7"));
    }

    void deviceChoiceStoredOnSave() {
        store("XY1AB", "SoundcardTX", "1");
        auto main = openMain("XY1AB");
        whenModal([&](QWidget* dialog) {
            // Index 0 is autodetect (-1), and index 3 is device value 2.
            child<QComboBox>(dialog, "TXSoundCard")->setCurrentIndex(0);
            child<QComboBox>(dialog, "RXSoundCard")->setCurrentIndex(3);
            QCOMPARE(main->session().station.soundcardTX, -1);  // in memory at once
            QCOMPARE(main->session().station.soundcardRX, 2);
            QCOMPARE(stored("XY1AB", "SoundcardRX"), QString());  // stored only on save
            child<QPushButton>(dialog, "SaveAndExit")->click();
        });
        child<QPushButton>(main.get(), "SettingsButton")->click();
        QCOMPARE(stored("XY1AB", "SoundcardTX"), QStringLiteral("-1"));
        QCOMPARE(stored("XY1AB", "SoundcardRX"), QStringLiteral("2"));
    }

    // Port and PTT clicks are stored at once; the other fields only by "Save and Exit".
    void portClickStoredWithoutSave() {
        store("XY1AB", "MyName", "Anna");
        auto main = openMain("XY1AB");
        whenModal([&](QWidget* dialog) {
            // The port and PTT clicks are stored at once, but the name edit is lost because the
            // dialog is closed without saving.
            child<QRadioButton>(dialog, "Com3")->click();
            child<QRadioButton>(dialog, "Ptt2")->click();
            child<QLineEdit>(dialog, "MyName")->setText("Changed");
            dialog->close();
        });
        child<QPushButton>(main.get(), "SettingsButton")->click();
        QCOMPARE(stored("XY1AB", "Comport"), QStringLiteral("3"));
        QCOMPARE(stored("XY1AB", "PTT"), QStringLiteral("2"));
        QCOMPARE(stored("XY1AB", "MyName"), QStringLiteral("Anna"));
        // The closed dialog loads again from the store at its next use.
        QCOMPARE(main->session().station.name, QStringLiteral("Anna"));
        // The engine takes the clicked port and line at once as well.
        QCOMPARE(main->engine()->pttPort(), 3);
        QCOMPARE(main->engine()->pttLine(), 2);
    }

    // The device lists show the platform's real devices (there may be none).
    void realSoundDevices() {
        auto main = openMain("XY1AB");
        // A device is listed under its own name only if it supports 44.1 kHz, 16-bit stereo.
        QAudioFormat cdStereo;
        cdStereo.setSampleRate(44100);
        cdStereo.setChannelCount(2);
        cdStereo.setSampleFormat(QAudioFormat::Int16);
        const auto check = [&](const char* name, const QList<QAudioDevice>& devices) {
            auto* list = child<QComboBox>(main->settings(), name);
            QCOMPARE(list->count(), 5);
            QCOMPARE(list->itemText(0), QStringLiteral("Autodetect"));
            for (int d = 0; d < 4; ++d) {
                // Slots beyond the number of real devices show the empty-slot texts, with "!" on
                // the fourth slot.
                if (d >= devices.size()) {
                    QCOMPARE(list->itemText(d + 1), d == 3 ? QStringLiteral("No Soundcard!")
                                                           : QStringLiteral("No Soundcard"));
                } else if (devices[d].isFormatSupported(cdStereo)) {
                    QCOMPARE(list->itemText(d + 1), devices[d].description());
                }
            }
        };
        // Transmit lists the output devices and receive lists the input devices.
        check("TXSoundCard", QMediaDevices::audioOutputs());
        check("RXSoundCard", QMediaDevices::audioInputs());
    }

    void comPortToolTipsNameDevices() {
        auto main = openMain("XY1AB");
        for (int port = 1; port <= 8; ++port) {
            auto* option = main->settings()->findChild<QRadioButton*>(QString("Com%1").arg(port));
            QVERIFY(option);
            // Each of the eight port options shows a device path in its tooltip.
            QVERIFY2(option->toolTip().startsWith("/dev/"), qPrintable(option->toolTip()));
        }
    }

    void controlsNamedAndAccessible_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // An empty caption means the control shows no fixed text, so only its uniqueness and its
        // accessible name are checked.
        const QList<QPair<QString, QString>> controls = {{"WinPSKX1", ""},
                                                         {"RXControl1", ""},
                                                         {"RXControl2", ""},
                                                         {"TXControl1", ""},
                                                         {"SMeterX1", ""},
                                                         {"SMeterX2", ""},
                                                         {"SMeterX3", ""},
                                                         {"SwitchButton1", "StartSoundCard"},
                                                         {"SwitchButton2", "TestMode - No Output"},
                                                         {"Sendtext", ""},
                                                         {"ClearSendtext", ""},
                                                         {"Start", "Start"},
                                                         {"Stop", "Stop"},
                                                         {"Abort", "Abort"},
                                                         {"Frame1", "TRX Window"},
                                                         {"Frame2", "RX Monitor"},
                                                         {"ClearTrx", "Clear"},
                                                         {"Command6", "Clear Info an RXMonitor"},
                                                         {"Command11", "Copy info to log"},
                                                         {"SaveText", ""},
                                                         {"TextCheck", ""},
                                                         {"Imdvalue", ""},
                                                         {"Auto Find", "Auto Find"},
                                                         {"AutoTextOK", "Locator"},
                                                         {"PSKMode", ""},
                                                         {"StyleSpectrum", "Spectrum"},
                                                         {"StyleWaterfall", "Waterfall"},
                                                         {"StyleCarpet", "Carpet"},
                                                         {"StyleRaw", "Raw"},
                                                         {"OptionSpectrum", "Spectrum"},
                                                         {"OptionHoverMonitor", "Hover Monitor"},
                                                         {"RangeLow", ""},
                                                         {"RangeHigh", ""},
                                                         {"Min", ""},
                                                         {"Max", ""},
                                                         {"Command12", "Start Wave Recording"},
                                                         {"Command13", "PlayBack Wave File"},
                                                         {"BandCombo", ""},
                                                         {"QSOFrequency", ""},
                                                         {"Text5", ""},
                                                         {"Text11", ""},
                                                         {"EditBandButton", "Edit Band"},
                                                         {"SaveTrxButton", "Save TRX Window"},
                                                         {"SettingsButton", "Settings"},
                                                         {"IotaButton", "IOTA"},
                                                         {"Callsign", ""},
                                                         {"OperatorName", ""},
                                                         {"QTH", ""},
                                                         {"RSTsent", ""},
                                                         {"RSTreceived", ""},
                                                         {"RXSerialNumber", ""},
                                                         {"Text2", ""},
                                                         {"Text1", ""},
                                                         {"Text3", ""},
                                                         {"Iota", ""},
                                                         {"Label7", "DXCC"},
                                                         {"Text12", ""},
                                                         {"Text13", ""},
                                                         {"Text14", ""},
                                                         {"AutoCQOn", "Auto CQ on"},
                                                         {"AutoCQCounter", ""},
                                                         {"AutoSec", ""},
                                                         {"LogCount", ""},
                                                         {"SSTab3", ""}};
        for (const auto& [name, caption] : controls) {
            // The object name is also the row name, so a failure names the control.
            QTest::newRow(qPrintable(name)) << name << caption;
        }
    }
    void controlsNamedAndAccessible() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        auto main = openMain("XY1AB");
        // Exactly one widget may carry each name, so a lookup by name cannot pick the wrong one.
        const QList<QWidget*> found = main->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* control = found.first();
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(name));
        if (!caption.isEmpty()) {
            QCOMPARE(captionOf(control), caption);
        }
    }

    // Tab walks the window in working order: typing and transmit keys, transmit settings,
    // the QSO panel in reading order, then the commands.
    // Every control that shows a caption is read out by it, on every page of the main window.
    void everyCaptionIsTheAccessibleName() {
        // The windows these buttons open are read as well, so all of them are clicked first and
        // exist as top-level windows.
        auto main = openMain("XY1AB");
        // The windows the main window opens are read too.
        for (const char* opener : {"PalFileMaker", "UtcClock", "IotaButton", "LocationButton",
                                   "Logviewcmd", "Command33", "Macrosettings"}) {
            main->findChild<QAbstractButton*>(opener)->click();
        }
        QStringList wrong;
        QList<QWidget*> controls;
        // Every top-level window and all of its descendants are collected, the windows included.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            controls << window << window->findChildren<QWidget*>();
        }
        for (QWidget* control : controls) {
            QString caption = captionOf(control);
            // A label showing a figure ("100", "0") is a value: its name says what it counts.
            if (qobject_cast<QLabel*>(control) &&
                !caption.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) {
                // A figure label still needs some accessible name, but it does not have to equal
                // the figure.
                if (!caption.isEmpty() && control->accessibleName().isEmpty()) {
                    wrong << control->objectName() + QStringLiteral(" has no name");
                }
                caption.clear();
            }
            // "&" only marks the keyboard shortcut letter, so "&Start" must read as "Start".
            caption.remove(u'&');
            if (!caption.trimmed().isEmpty() && control->accessibleName() != caption) {
                wrong << QStringLiteral("%1 \"%2\" reads \"%3\"")
                             .arg(control->objectName(), caption, control->accessibleName());
            }
        }
        // All mismatches are reported together and not just the first one.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void tabOrderFollowsTheWork() {
        auto main = openMain("XY1AB");
        // The window must be active, or Tab would not move the focus inside it.
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        const QStringList expected = {"Sendtext",
                                      "ClearSendtext",
                                      "Start",
                                      "Stop",
                                      "Abort",
                                      "Text11",
                                      "PSKMode",
                                      "SwitchButton1",
                                      "SwitchButton2",
                                      "MacroButton0",
                                      "MacroButton1",
                                      "MacroButton2",
                                      "MacroButton3",
                                      "MacroButton4",
                                      "MacroButton5",
                                      "MacroButton6",
                                      "MacroButton7",
                                      "Macrosettings",
                                      "Short02",
                                      "qt_tabwidget_tabbar",
                                      "Callsign",
                                      "OperatorName",
                                      "QTH",
                                      "Text2",
                                      "RSTsent",
                                      "RSTreceived",
                                      "RXSerialNumber",
                                      "Iota",
                                      "Text1",
                                      "BandCombo",
                                      "QSOFrequency",
                                      "Text3",
                                      "LogCmd",
                                      "ClearQso",
                                      "LocationButton",
                                      "SettingsButton",
                                      "IotaButton",
                                      "EditBandButton",
                                      "SaveTrxButton"};
        auto* sendtext = child<QWidget>(main.get(), "Sendtext");
        sendtext->setFocus();
        QStringList visited = {QApplication::focusWidget()->objectName()};
        // 39 names are expected, so 38 Tab presses follow the starting focus on Sendtext.
        // "qt_tabwidget_tabbar" is the tab bar inside the tab widget.
        for (int step = 1; step < expected.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // A click on a control of the main window leaves the keys in the typing box.
    void clicksLeaveTheTypingBoxFocused_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"ClearSendtext", "Start", "Stop", "Abort", "ClearTrx", "Command11", "Command6",
              "IotaButton", "StyleWaterfall", "OptionSpectrum", "OptionHoverMonitor",
              "SwitchButton2", "RangeLow", "TXControl1", "RXControl2", "qt_tabwidget_tabbar"}) {
            // Each row clicks one control that can take a click, including the tab bar and display
            // controls.
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void clicksLeaveTheTypingBoxFocused() {
        QFETCH(QString, name);
        auto main = openMain("XY1AB");
        QApplication::setActiveWindow(main.get());
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        auto* sendtext = child<QWidget>(main.get(), "Sendtext");
        sendtext->setFocus();
        auto* control = main->findChild<QWidget*>(name);
        QVERIFY(control);
        // The click lands 4 pixels from the left edge at half height, a point that lies inside
        // even narrow controls.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
        // The focus is allowed to come back through the event loop, so the comparison is retried
        // until it holds.
        QTRY_COMPARE(QApplication::focusWidget(), sendtext);
        // Some clicks, such as "Start", may start the sound card, so it is stopped before the
        // window closes.
        main->engine()->StopSoundcard();
    }

    void fixedSizeAndLayout() {
        auto main = openMain("XY1AB");
        // The window size is given in twips, 1440 to the inch: at 96 dpi, 12000 × 8600 twips is
        // 800 × 573 pixels.
        const QSize expected(qRound(12000 / 1440.0 * main->logicalDpiX()),
                             qRound(8600 / 1440.0 * main->logicalDpiY()));
        QCOMPARE(main->size(), expected);
        // Asking for double the size leaves the window at its fixed size.
        main->resize(expected * 2);
        QCOMPARE(main->size(), expected);
        QCOMPARE(child<QGroupBox>(main.get(), "Frame1")->height(),
                 twipsToPixelsY(2895, main.get()));
        QCOMPARE(child<QWidget>(main.get(), "RXControl1")->height(),
                 twipsToPixelsY(2055, main.get()));
        auto* tabs = child<QTabWidget>(main.get(), "SSTab3");
        QCOMPARE(tabs->count(), 6);  // QSO Info, Last QSOs, Auto, Contest, Tools, Map
        QCOMPARE(tabs->tabText(4), QStringLiteral("Tools"));
        QCOMPARE(tabs->tabText(5), QStringLiteral("Map"));
        // The first pass checks the start-up heights. The second pass checks the taller frame that
        // "Save and Exit" sets.
        for (int i = 0; i < 2; ++i) {
            if (i == 1) {  // after "Save and Exit" the TRX Window frame grows
                main->setTrxWindowHeights(3975, 2055);
            }
            QTest::qWait(0);
            main->grab();  // let the layout settle
            // Every visible control lies inside the window and gets at least its minimum size.
            for (QWidget* w : main->findChildren<QWidget*>()) {
                // Hidden widgets, unnamed widgets and Qt's internal "qt_" widgets are skipped.
                if (!w->isVisible() || w->objectName().isEmpty() ||
                    w->objectName().startsWith("qt_")) {
                    continue;
                }
                // The widget's rectangle is mapped into main-window coordinates so it can be
                // compared with the window's own rectangle.
                const QRect inWindow(w->mapTo(main.get(), QPoint(0, 0)), w->size());
                QVERIFY2(main->rect().contains(inWindow),
                         qPrintable(w->objectName() + " outside the window"));
                const QSize minimum = w->minimumSizeHint();
                // A widget may be lower than its hint only if that hint is above 16 pixels, and
                // never lower than 16.
                QVERIFY2(w->height() >= qMin(minimum.height(), 16),
                         qPrintable(w->objectName() + " squeezed"));
                // a caption is never cut off
                if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
                    QVERIFY2(w->width() >= minimum.width(),
                             qPrintable(w->objectName() + " caption cut off"));
                }
            }
            // The middle meter writes its value as a number; "100" must fit.
            auto* middleMeter = child<QWidget>(main.get(), "SMeterX2");
            QVERIFY(middleMeter->width() >=
                    middleMeter->fontMetrics().horizontalAdvance(QStringLiteral("100")));
            // The spectrum and waterfall get the height the other rows leave over.
            auto* display = child<QWidget>(main.get(), "DisplayArea");
            // The display must keep at least a quarter of the window height at start-up and an
            // eighth once the frame has grown.
            QVERIFY2(display->height() >= (i == 0 ? main->height() / 4 : main->height() / 8),
                     qPrintable(QString::number(display->height())));
            QVERIFY(display->height() > child<QWidget>(main.get(), "TXControl1")->height());
        }
        // Screenshots of the main window and the Settings dialog are saved only when this variable
        // names a folder.
        if (!qEnvironmentVariableIsEmpty("MORVIK_SCREENSHOT_DIR")) {
            main->grab().save(qEnvironmentVariable("MORVIK_SCREENSHOT_DIR") + "/main.png");
            main->settings()->show();
            main->settings()->grab().save(qEnvironmentVariable("MORVIK_SCREENSHOT_DIR") +
                                          "/settings.png");
        }
    }
};

// Widgets are used, so the full application object is created.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
