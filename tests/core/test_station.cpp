#include <QtTest>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <pty.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <functional>

#include "AppTestSupport.h"
#include "app/LogOn.h"
#include "app/Main.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "logbook/Logbook.h"
#include "radio/engine/PttLine.h"
#include "radio/engine/WinPSKX.h"

using namespace AppTestSupport;

namespace {

// A pseudo-terminal standing in for the PTT serial port. Every open and close of its device
// by the program under test is seen through inotify.
class PseudoTerminal {
public:
    PseudoTerminal() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
            device_ = QString::fromLatin1(name);
            watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            inotify_add_watch(watch_, name, IN_OPEN | IN_CLOSE);
        }
    }
    ~PseudoTerminal() {
        for (int fd : {watch_, slave_, master_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isValid() const { return watch_ >= 0; }
    QString device() const { return device_; }

    // The opens ("o") and closes ("c") of the device since the last call, in order.
    QString events() {
        QString seen;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(watch_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if (event->mask & IN_OPEN) {
                    seen += u'o';
                }
                if (event->mask & IN_CLOSE) {
                    seen += u'c';
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
        return seen;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    QString device_;
};

bool audioServer() {
    return qgetenv("MORVIK_TEST_AUDIO") == "1";
}

const QString kCall = QStringLiteral("XY1AB");

QString op(const QString& call) {
    return operatorApplicationName(call);
}
void store(const QString& key, const QString& value, const QString& call = kCall) {
    SettingsStore::write(op(call), QStringLiteral("Settings"), key, value);
}
QString stored(const QString& key, const QString& call = kCall) {
    return SettingsStore::read(op(call), QStringLiteral("Settings"), key);
}

Main* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<Main*>(w)) {
            return main;
        }
    }
    return nullptr;
}

void writeRecords(const QString& path, int count) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(count * 350, 'R'));
}

}  // namespace

// The station profile and the PTT port through the real windows and engine, with the port on
// a pseudo-terminal; the exit paths (window closed, signals) in a child process running the
// program's own start-up.
class TestStation : public QObject {
    Q_OBJECT

    TemporaryProgram program_;

    std::unique_ptr<Main> openMain() {
        SettingsStore::write(kProductName, "Settings", "LastCall", kCall);
        store("Ops", "1");
        auto main = std::make_unique<Main>();
        main->load();
        main->show();
        return main;
    }

    // Opens the Settings dialog from the main window and lets `inDialog` work in it.
    static void withSettings(Main* main, std::function<void(QWidget*)> inDialog) {
        whenModal(inDialog);
        child<QPushButton>(main, "SettingsButton")->click();
    }

    // Starts a transmission on the sound server; the PTT is keyed.
    static bool transmitting(Main* main) {
        WinPSKX* engine = main->engine();
        engine->setTransmitDevice(-1);
        engine->StartSoundcard(-1, 2);
        engine->StartTransmit(0);
        return QTest::qWaitFor([&] { return engine->pttKeyed(); }, 5000);
    }

    // Waits for the child to end by itself (killing it if it does not); true when it ended
    // normally with exit code 0. Its output is added to `said`.
    static bool endsByItself(QProcess& program, QByteArray& said) {
        const bool ended = program.waitForFinished(30000);
        said += program.readAllStandardOutput() + program.readAllStandardError();
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        return ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    QProcessEnvironment childEnvironment(const QString& mode, const QString& port) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MORVIK_STATION_CHILD", mode);
        env.insert("MORVIK_HOME", program_.home());
        env.insert("MORVIK_CONFIG_DIR", program_.config());
        env.insert("MORVIK_SERIAL_PORTS", port);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

private slots:
    void initTestCase() { QVERIFY(program_.setUp()); }
    void init() {
        program_.reset();
        qunsetenv("MORVIK_SERIAL_PORTS");
    }
    void cleanup() { TemporaryProgram::closeWindows(); }

    // The profile holds what the store holds; the dialog shows it and saves it back.
    void profileLoadedShownAndSaved() {
        store("MyCall", "DL1XYZ");
        store("MyLocator", "JO65AA");
        store("MyName", "Anna");
        store("Transmitpower", "25");
        store("SMTPServer", "smtp.example.org");
        store("EmailAdress", "anna@example.org");
        store("CallOpt", "2");
        store("SoundcardTX", "1");
        store("SoundcardRX", "0");
        store("Comport", "4");
        store("PTT", "3");
        auto main = openMain();
        const StationProfile& station = main->session().station;
        QCOMPARE(station.callsign, QStringLiteral("DL1XYZ"));
        QCOMPARE(station.locator, QStringLiteral("JO65AA"));
        QCOMPARE(station.name, QStringLiteral("Anna"));
        QCOMPARE(station.power, QStringLiteral("25"));
        QCOMPARE(station.smtpServer, QStringLiteral("smtp.example.org"));
        QCOMPARE(station.email, QStringLiteral("anna@example.org"));
        QCOMPARE(station.callSuffix(), QStringLiteral("/P"));
        QCOMPARE(station.soundcardTX, 1);
        QCOMPARE(station.soundcardRX, 0);
        QCOMPARE(station.comport, 4);
        QCOMPARE(station.pttLine(), 3);
        QCOMPARE(StationProfile::load(op(kCall)), station);

        // Typing in the dialog changes nothing until "Save and Exit".
        withSettings(main.get(), [&](QWidget* dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "MyName")->text(), QStringLiteral("Anna"));
            QVERIFY(child<QRadioButton>(dialog, "CallOpt2")->isChecked());
            child<QLineEdit>(dialog, "MyName")->setText("Bert");
            QCOMPARE(main->session().station.name, QStringLiteral("Anna"));
            dialog->close();
        });
        QCOMPARE(main->session().station.name, QStringLiteral("Anna"));
        withSettings(main.get(), [&](QWidget* dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "MyName")->text(), QStringLiteral("Anna"));
            child<QLineEdit>(dialog, "MyName")->setText("Bert");
            child<QLineEdit>(dialog, "MyCallsign")->setText("OZ/DL1XYZ");
            child<QPushButton>(dialog, "SaveAndExit")->click();
        });
        QCOMPARE(main->session().station.name, QStringLiteral("Bert"));
        QCOMPARE(stored("MyName"), QStringLiteral("Bert"));
        // The home callsign is kept, not the foreign prefix.
        QCOMPARE(main->session().station.callsign, QStringLiteral("DL1XYZ"));
        QCOMPARE(stored("MyCall"), QStringLiteral("DL1XYZ"));
        QCOMPARE(main->session().logFileName, QStringLiteral("DL1XYZ.dat"));
    }

    // A port or line chosen without a click (an assistive tool's toggle, a screen reader) is
    // stored like a click.
    void optionsChosenWithoutAClickAreStored_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("port") << "Com5"
                              << "Comport"
                              << "5";
        QTest::newRow("line") << "Ptt2"
                              << "PTT"
                              << "2";
    }
    void optionsChosenWithoutAClickAreStored() {
        QFETCH(QString, option);
        QFETCH(QString, key);
        QFETCH(QString, value);
        auto main = openMain();
        QString action;
        withSettings(main.get(), [&](QWidget* dialog) {
            auto* button = child<QRadioButton>(dialog, option);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QAccessibleActionInterface* actions = accessible->actionInterface();
            action = actions->actionNames().join(',');
            actions->doAction(QAccessibleActionInterface::toggleAction());
            dialog->close();
        });
        QVERIFY2(action.contains(QAccessibleActionInterface::toggleAction()), qPrintable(action));
        QCOMPARE(stored(key), value);
    }

    // PttLine: the same device and line again keep the port as it is; another line on the
    // same device takes over without reopening it.
    void samePortAgainKeepsItsDescriptor() {
        PseudoTerminal tty;
        QVERIFY(tty.isValid());
        PttLine ptt;
        QString error;
        QVERIFY(ptt.open(tty.device(), PttLine::Rts, &error));
        QCOMPARE(tty.events(), QStringLiteral("o"));
        ptt.setKeyed(true);
        QVERIFY(ptt.open(tty.device(), PttLine::Rts, &error));
        QVERIFY(ptt.open(tty.device(), PttLine::RtsAndDtr, &error));
        QCOMPARE(tty.events(), QString());
        QVERIFY(ptt.isOpen());
        QVERIFY(ptt.keyed());
        QCOMPARE(ptt.line(), int(PttLine::RtsAndDtr));
        ptt.close();
        QCOMPARE(tty.events(), QStringLiteral("c"));
    }

    // Start-up opens the port once; Settings opened, saved unchanged or closed leave it
    // alone; a new line keeps the port, a new port moves to it.
    void portOpenedAtStartUpAndOnChangeOnly() {
        PseudoTerminal first, second;
        QVERIFY(first.isValid() && second.isValid());
        qputenv("MORVIK_SERIAL_PORTS", (first.device() + ':' + second.device()).toLatin1());
        store("Comport", "1");
        store("PTT", "1");
        auto main = openMain();
        QCOMPARE(first.events(), QStringLiteral("o"));
        QCOMPARE(main->engine()->pttDevice(), first.device());

        withSettings(main.get(),
                     [](QWidget* dialog) { child<QPushButton>(dialog, "SaveAndExit")->click(); });
        withSettings(main.get(), [](QWidget* dialog) { dialog->close(); });
        const StationProfile read = main->session().station;  // reading is no event
        QCOMPARE(read.pttLine(), 1);
        QCOMPARE(first.events(), QString());

        withSettings(main.get(), [](QWidget* dialog) {
            child<QRadioButton>(dialog, "Ptt3")->click();
            dialog->close();
        });
        QCOMPARE(main->engine()->pttLine(), 3);
        QCOMPARE(first.events(), QString());

        withSettings(main.get(), [](QWidget* dialog) {
            child<QRadioButton>(dialog, "Com2")->click();
            dialog->close();
        });
        QCOMPARE(first.events(), QStringLiteral("c"));
        QCOMPARE(second.events(), QStringLiteral("o"));
        QCOMPARE(main->engine()->pttDevice(), second.device());
    }

    // During a transmission: station values read, Settings saved unchanged, Settings opened a
    // second time and even a new port chosen leave the port open and keyed; the new port
    // takes over when the transmission ends.
    void transmissionKeepsItsLine() {
        if (!audioServer()) {
            QSKIP("no private sound server (MORVIK_TEST_AUDIO=1 is set by scripts/test.sh)");
        }
        PseudoTerminal first, second;
        qputenv("MORVIK_SERIAL_PORTS", (first.device() + ':' + second.device()).toLatin1());
        store("MyCall", "DL1XYZ");
        store("PTT", "1");
        auto main = openMain();
        QCOMPARE(first.events(), QStringLiteral("o"));
        QVERIFY(transmitting(main.get()));

        QCOMPARE(main->session().station.callsign, QStringLiteral("DL1XYZ"));
        withSettings(main.get(),
                     [](QWidget* dialog) { child<QPushButton>(dialog, "SaveAndExit")->click(); });
        withSettings(main.get(), [](QWidget* dialog) {
            child<QRadioButton>(dialog, "Com2")->click();
            dialog->close();
        });
        QTest::qWait(200);  // the engine's thread has had every chance to touch the port
        QVERIFY(main->engine()->pttKeyed());
        QCOMPARE(first.events(), QString());
        QCOMPARE(second.events(), QString());

        main->engine()->StopTransmit();
        QTRY_VERIFY_WITH_TIMEOUT(!main->engine()->pttKeyed(), 20000);
        QString closed, opened;  // events() hands each event out once
        QTRY_COMPARE((closed += first.events(), closed), QStringLiteral("c"));
        QTRY_COMPARE((opened += second.events(), opened), QStringLiteral("o"));
        main->engine()->StopSoundcard();
    }

    // Closing the window (also what SIGTERM does) never reopens or re-keys the port on the
    // way out: the one event left is its close.
    void shutDownNeverReopensThePort() {
        PseudoTerminal tty;
        qputenv("MORVIK_SERIAL_PORTS", tty.device().toLatin1());
        store("PTT", "1");
        auto main = openMain();
        withSettings(main.get(),
                     [](QWidget* dialog) { child<QPushButton>(dialog, "SaveAndExit")->click(); });
        QCOMPARE(tty.events(), QStringLiteral("o"));
        const bool sending = audioServer() && transmitting(main.get());
        QCOMPARE(sending, audioServer());
        main->close();
        QVERIFY(!main->engine()->pttKeyed());
        main.reset();
        QCOMPARE(tty.events(), QStringLiteral("c"));
    }

    // The exit backup never throws away the only good copy.
    void exitBackupKeepsTheGoodCopy_data() {
        QTest::addColumn<int>("logbook");  // records; -1 missing, -2 unreadable (a folder)
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("previous");  // the previous generation before the exit
        QTest::addColumn<int>("newBackup");
        QTest::addColumn<int>("newPrevious");
        QTest::newRow("grown") << 12 << 10 << -1 << 12 << -1;
        QTest::newRow("emptied") << 0 << 10 << -1 << 0 << 10;
        QTest::newRow("gone") << -1 << 10 << -1 << 0 << 10;
        QTest::newRow("shorter") << 4 << 10 << -1 << 4 << 10;
        QTest::newRow("previous larger stays") << 0 << 4 << 10 << 0 << 10;
        QTest::newRow("previous smaller replaced") << 0 << 10 << 4 << 0 << 10;
        QTest::newRow("unreadable") << -2 << 10 << -1 << 10 << -1;
    }
    void exitBackupKeepsTheGoodCopy() {
        QFETCH(int, logbook);
        QFETCH(int, backup);
        QFETCH(int, previous);
        QFETCH(int, newBackup);
        QFETCH(int, newPrevious);
        store("MyCall", kCall);
        const QString logPath = ProgramFolder::filePath("LogData/XY1AB.dat");
        const QString backupPath = backupPathFor(logPath);
        const QString previousPath = previousBackupPathFor(logPath);
        QCOMPARE(QFileInfo(previousPath).fileName(), QStringLiteral("XY1AB.bak.1"));
        writeRecords(backupPath, backup);
        if (previous >= 0) {
            writeRecords(previousPath, previous);
        }
        auto main = openMain();
        if (logbook >= 0) {
            writeRecords(logPath, logbook);
        } else {
            QFile::remove(logPath);
        }
        if (logbook == -2) {  // there, with a size, and no records can be read
            QVERIFY(QDir().mkpath(logPath + "/inside"));
        }
        main->close();
        QCOMPARE(QFileInfo(backupPath).size(), qint64(newBackup) * 350);
        QCOMPARE(QFileInfo::exists(previousPath), newPrevious >= 0);
        if (newPrevious >= 0) {
            QCOMPARE(QFileInfo(previousPath).size(), qint64(newPrevious) * 350);
        }
    }

    // An unreadable logbook shows no count it cannot stand behind, and says why.
    void unreadableLogbookIsReported() {
        store("MyCall", kCall);
        const QString logPath = ProgramFolder::filePath("LogData/XY1AB.dat");
        QVERIFY(QDir().mkpath(logPath + "/inside"));  // there, with a size, not readable
        QVERIFY(Logbook(logPath).count() > 0);
        auto main = openMain();
        QCOMPARE(child<QLabel>(main.get(), "LogCount")->text(), QStringLiteral("?"));
        auto* message = child<QMessageBox>(main.get(), "EngineMessage");
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->text().contains("XY1AB.dat"), qPrintable(message->text()));
    }

    // Start-up problems that used to pass in silence are shown.
    void startUpProblemsAreShown_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<bool>("logDataIsAFile");
        QTest::addColumn<QString>("shown");
        QTest::newRow("LogData is a file") << "XY1AB" << true << "LogData";
        QTest::newRow("callsign too long for a file name")
            << QString(300, u'A') << false << "cannot be opened";
    }
    void startUpProblemsAreShown() {
        QFETCH(QString, callsign);
        QFETCH(bool, logDataIsAFile);
        QFETCH(QString, shown);
        store("MyCall", callsign);
        if (logDataIsAFile) {
            QFile file(ProgramFolder::filePath("LogData"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("notes");
        }
        auto main = openMain();
        auto* message = child<QMessageBox>(main.get(), "EngineMessage");
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->text().contains(shown), qPrintable(message->text()));
        QCOMPARE(child<QLabel>(main.get(), "LogCount")->text(), QStringLiteral("?"));
        if (logDataIsAFile) {  // nothing lost
            QFile file(ProgramFolder::filePath("LogData"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("notes"));
        }
    }

    // The program's own run (log-on, first Settings with "Use RTS" on a port whose lines
    // cannot be set, the main window closed) ends the process.
    void closingTheWindowEndsTheProgram() {
        PseudoTerminal tty;
        QProcess program;
        program.setProcessEnvironment(childEnvironment("close", tty.device()));
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QVERIFY2(endsByItself(program, said), said.constData());
        QVERIFY2(said.contains("closed"), said.constData());
        QCOMPARE(stored("PTT", "DL1XYZ"), QStringLiteral("1"));
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"),
                 QStringLiteral("DL1XYZ"));
    }

    // SIGHUP (the terminal or session gone) and SIGTERM run the shut-down: LastCall and the
    // logbook backup are written, and the program ends normally.
    void terminationSignalsRunTheShutDown_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void terminationSignalsRunTheShutDown() {
        QFETCH(int, signal);
        PseudoTerminal tty;
        SettingsStore::write(kProductName, "Settings", "LastCall", kCall);
        store("Ops", "1");
        store("MyCall", "DL1XYZ");
        store("PTT", "3");
        writeRecords(ProgramFolder::filePath("LogData/DL1XYZ.dat"), 3);
        QProcess program;
        program.setProcessEnvironment(childEnvironment("wait", tty.device()));
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForStarted());
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] { return (said += program.readAllStandardOutput()).contains("ready"); }, 30000));
        ::kill(pid_t(program.processId()), signal);
        QVERIFY2(endsByItself(program, said), said.constData());
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"),
                 QStringLiteral("DL1XYZ"));
        QCOMPARE(QFileInfo(ProgramFolder::filePath("LogData/DL1XYZ.bak")).size(), 3 * 350);
    }
};

// The child process: the program's own start-up, driven as an operator would.
//   close: log on as a newcomer, tick "Use RTS" and "Save and Exit" in the first Settings,
//          close the main window; the run must end by itself.
//   wait:  log on, say "ready", wait for a signal.
static int stationChild(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = qEnvironmentVariable("MORVIK_STATION_CHILD");
    LogOn* logOn = openLogOn([] { QCoreApplication::exit(0); });
    if (mode == "close") {
        logOn->callsignBox()->setText(QStringLiteral("DL1XYZ"));
        whenModal([](QWidget* dialog) {
            child<QLineEdit>(dialog, "MyCallsign")->setText(QStringLiteral("DL1XYZ"));
            child<QRadioButton>(dialog, "Ptt1")->click();
            child<QPushButton>(dialog, "SaveAndExit")->click();
        });
    }
    auto* watch = new QTimer(&app);
    watch->setInterval(20);
    QObject::connect(watch, &QTimer::timeout, [watch, mode] {
        Main* main = mainWindow();
        if (!main || !main->isVisible() || QApplication::activeModalWidget()) {
            return;
        }
        watch->stop();
        if (mode == "close") {
            main->close();
            std::printf("closed\n");
        } else {
            std::printf("ready\n");
        }
        std::fflush(stdout);
    });
    watch->start();
    QTimer::singleShot(0, [logOn] { QTest::keyClick(logOn->callsignBox(), Qt::Key_Return); });
    return app.exec();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("MORVIK_STATION_CHILD")) {
        return stationChild(argc, argv);
    }
    QApplication app(argc, argv);
    TestStation test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_station.moc"
