/*
 * Tests the pieces that start-up builds on, without opening any window. The settings store is
 * keyed by application name, section and key, and several tests check that none of the three
 * levels can leak into another. Before each test, init points the store at one temporary folder
 * and the program folder, through an environment variable, at another. Other tests fix the
 * conversions start-up applies to stored strings, the split between what a station profile saves
 * at once and what it saves separately, and how the sound-device list fills its fixed slots.
 */
#include <QtTest>

#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/StartupValues.h"
#include "core/StationProfile.h"
#include "radio/engine/SoundDeviceList.h"

// The plain pieces under start-up: the settings store, the program folder, the values that
// start-up converts and the sound-device list entries.
class TestCoreStore : public QObject {
    Q_OBJECT
    QTemporaryDir config_;
    // Both folders live as long as the test object and every test shares them. init only deletes
    // the settings file, so a test that empties the home folder has to recreate it, as
    // programFolderFromEnvironmentAndCaseInsensitive does at its end.
    QTemporaryDir home_;

private slots:
    // Runs before every test, so each test starts with an empty store and the program folder set
    // to home_.
    void init() {
        QVERIFY(config_.isValid() && home_.isValid());
        // setFolder comes first so that filePath names the file inside the temporary folder.
        // Removing that file is what makes every test start with nothing stored.
        SettingsStore::setFolder(config_.path());
        QFile::remove(SettingsStore::filePath());
        // ProgramFolder::path reads this variable, so the program folder resolves to home_, as the
        // first comparison in programFolderFromEnvironmentAndCaseInsensitive confirms.
        qputenv("MORVIK_HOME", home_.path().toUtf8());
    }

    // A key that was never written reads as a null QString, not as an error or a default text.
    void missingKeyReadsEmpty() {
        QCOMPARE(SettingsStore::read(QStringLiteral("Morvik - XY1AB"), QStringLiteral("Settings"),
                                     QStringLiteral("MyCall")),
                 QString());
    }

    // operatorApplicationName gives each callsign its own application name. The product name by
    // itself is a separate, shared level, used here for the last log-on callsign.
    void operatorsKeptApart() {
        const QString a = operatorApplicationName(QStringLiteral("XY1AB"));
        const QString b = operatorApplicationName(QStringLiteral("OZ1ABC"));
        QCOMPARE(a, QStringLiteral("Morvik - XY1AB"));
        SettingsStore::write(a, QStringLiteral("Settings"), QStringLiteral("MyName"), "Anna");
        SettingsStore::write(b, QStringLiteral("Settings"), QStringLiteral("MyName"), "Bo");
        SettingsStore::write(kProductName, QStringLiteral("Settings"), QStringLiteral("LastCall"),
                             "OZ1ABC");
        QCOMPARE(SettingsStore::read(a, "Settings", "MyName"), QStringLiteral("Anna"));
        QCOMPARE(SettingsStore::read(b, "Settings", "MyName"), QStringLiteral("Bo"));
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"),
                 QStringLiteral("OZ1ABC"));
        // The same key under the shared product name is empty, so an operator's values never show
        // through at the product level.
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "MyName"), QString());
        // The section is its own level too: the key written under "Settings" is not found under
        // "Setup".
        QCOMPARE(SettingsStore::read(a, "Setup", "MyName"), QString());
    }

    // An operator name with "/" or "%" stays one level: it must not alias another operator's
    // section ("Morvik - DL" + section "OZ1ABC").
    void slashInCallsignStaysOneLevel() {
        const QString portable = operatorApplicationName(QStringLiteral("DL/OZ1ABC"));
        const QString other = operatorApplicationName(QStringLiteral("DL"));
        SettingsStore::write(portable, "Settings", "MyCall", "OZ1ABC");
        // A "%" in the name must also be stored and read back as one literal level.
        SettingsStore::write(operatorApplicationName("50%"), "Settings", "MyCall", "PCT");
        QCOMPARE(SettingsStore::read(portable, "Settings", "MyCall"), QStringLiteral("OZ1ABC"));
        // This is the lookup a path split at "/" would produce (application "… - DL", section
        // "OZ1ABC", key "Settings/MyCall"). It must find nothing, so the portable operator's value
        // cannot be reached through the "DL" operator.
        QCOMPARE(SettingsStore::read(other, "OZ1ABC", "Settings/MyCall"), QString());
        QCOMPARE(SettingsStore::read(operatorApplicationName("50%"), "Settings", "MyCall"),
                 QStringLiteral("PCT"));
    }

    void storeFolderFromEnvironment() {
        QTemporaryDir other;
        // An empty folder makes the store fall back to the folder named by the environment
        // variable.
        SettingsStore::setFolder(QString());
        qputenv("MORVIK_CONFIG_DIR", other.path().toUtf8());
        SettingsStore::write(kProductName, "Settings", "LastCall", "ENV1");
        // The write alone must have created the ini file in that folder and put content in it.
        QVERIFY(QFile::exists(other.filePath("Morvik.ini")));
        QVERIFY(QFile(other.filePath("Morvik.ini")).size() > 0);
        qunsetenv("MORVIK_CONFIG_DIR");
        SettingsStore::setFolder(config_.path());
        // After the folder is set back, the value is gone, which shows that the earlier write went
        // only to the folder taken from the environment.
        QCOMPARE(SettingsStore::read(kProductName, "Settings", "LastCall"), QString());
    }

    void programFolderFromEnvironmentAndCaseInsensitive() {
        // The returned path is cleaned, so the comparison is made against cleanPath of the
        // temporary folder.
        QCOMPARE(ProgramFolder::path(), QDir::cleanPath(home_.path()));
        QVERIFY(QDir(home_.path()).mkpath("Logdata"));
        // An existing folder in another case is used, not duplicated.
        const QString logData = ProgramFolder::ensureFolder("LogData");
        // "LogData" is matched case-insensitively against the existing "Logdata", and the spelling
        // found on disk is returned.
        QCOMPARE(logData, QDir(home_.path()).filePath("Logdata"));
        // Exactly one folder exists afterwards, so no second folder was created in the requested
        // case.
        QCOMPARE(QDir(home_.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"Logdata"});
        QVERIFY(QDir(home_.path()).mkpath("lister"));
        QFile band(QDir(home_.path()).filePath("lister/BAND.LST"));
        QVERIFY(band.open(QIODevice::WriteOnly));
        band.close();
        // The matching works level by level: "Lister/Band.lst" resolves to the file stored on disk
        // as "lister/BAND.LST".
        QCOMPARE(ProgramFolder::filePath("Lister/Band.lst"), band.fileName());
        // A level that does not exist keeps the spelling given.
        QCOMPARE(ProgramFolder::filePath("Saved/x.txt"),
                 QDir(home_.path()).filePath("Saved/x.txt"));
        // Emptying and recreating the home folder leaves the next test an existing but empty
        // program folder.
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(home_.path());
    }

    // Without MORVIK_HOME and with a binary folder that holds no data, the per-user data
    // folder serves; seeding copies the installed data and keeps the user's own files.
    void perUserFolderSeededFromInstalledData() {
        QTemporaryDir dataHome;
        QTemporaryDir installed;
        // Without the home variable the program folder has to be found some other way;
        // XDG_DATA_HOME moves the per-user data location into dataHome.
        qunsetenv("MORVIK_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        // The program folder is cached, so the cache must be dropped before and after the
        // environment changes, or path() would return the folder worked out earlier.
        ProgramFolder::resetCache();
        QCOMPARE(ProgramFolder::path(), dataHome.filePath("Morvik"));
        // Choosing the per-user folder also creates its "Lister" subfolder.
        QVERIFY(QDir(dataHome.filePath("Morvik/Lister")).exists());
        ProgramFolder::resetCache();
        qunsetenv("XDG_DATA_HOME");
        // The home variable is restored right away so that the rest of this test and later tests
        // use home_ again.
        qputenv("MORVIK_HOME", home_.path().toUtf8());

        QVERIFY(QDir(installed.path()).mkpath("Lister"));
        QVERIFY(QDir(installed.path()).mkpath("Pal"));
        // The installed tree holds one file in each of two subfolders, both with the content
        // "installed".
        for (const char* name : {"Lister/Band.lst", "Pal/Grey.pal"}) {
            QFile f(installed.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("installed");
        }
        const QString user = dataHome.filePath("seeded");
        // The user folder already has its own Band.lst, which seeding must leave alone.
        QDir().mkpath(user + "/Lister");
        QFile own(user + "/Lister/Band.lst");
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("mine");
        own.close();
        // seedFrom takes the source tree first and the target folder second.
        ProgramFolder::seedFrom(installed.path(), user);
        QVERIFY(own.open(QIODevice::ReadOnly));
        // The existing user file keeps its own content and is not overwritten by the installed
        // copy.
        QCOMPARE(own.readAll(), QByteArray("mine"));
        QFile palette(user + "/Pal/Grey.pal");
        QVERIFY(palette.open(QIODevice::ReadOnly));
        // A file the user lacked is copied from the installed tree.
        QCOMPARE(palette.readAll(), QByteArray("installed"));
        // These folders are created in the user folder even though the installed tree contains
        // none of them.
        for (const char* folder : {"Maps", "MacroBank", "Textfiles", "Wave", "ContestLog"}) {
            QVERIFY(QDir(user + "/" + folder).exists());
        }
    }

    void windowTitle() {
        // The revision is written straight after the minor number: 2, 1, 17 gives "2.117" and 1,
        // 0, 1 gives "1.01".
        QCOMPARE(StartupValues::windowTitle(2, 1, 17),
                 QStringLiteral("Morvik Ver.2.117 - ***Tavrin***"));
        QCOMPARE(StartupValues::windowTitle(1, 0, 1),
                 QStringLiteral("Morvik Ver.1.01 - ***Tavrin***"));
    }

    // One stored string is converted two ways. comportFromSetting keeps only 1 to 8 and turns
    // everything else into 1. deviceValueFromSetting keeps any integer and turns a missing or
    // non-numeric value into -1. For example, "9" gives port 1 but device 9, and "COM2" gives 1
    // and -1.
    void storedValues_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("comport");
        QTest::addColumn<int>("device");
        QTest::newRow("missing") << QString() << 1 << -1;
        QTest::newRow("zero") << "0" << 1 << 0;
        QTest::newRow("three") << "3" << 3 << 3;
        QTest::newRow("eight") << "8" << 8 << 8;
        QTest::newRow("out of range") << "9" << 1 << 9;
        QTest::newRow("minus one") << "-1" << 1 << -1;
        QTest::newRow("junk") << "COM2" << 1 << -1;
    }
    void storedValues() {
        QFETCH(QString, stored);
        QFETCH(int, comport);
        QFETCH(int, device);
        QCOMPARE(StartupValues::comportFromSetting(stored), comport);
        QCOMPARE(StartupValues::deviceValueFromSetting(stored), device);
    }

    void modeCodes() {
        // Mode codes 0 to 4 sit at list positions 0 to 4, and code 8 sits at position 5, so six
        // entries cover all codes.
        const QList<QPair<int, int>> codeToPosition = {{0, 0}, {1, 1}, {2, 2},
                                                       {3, 3}, {4, 4}, {8, 5}};
        for (const auto& [code, position] : codeToPosition) {
            // Both directions are checked on every pair, so the two functions must stay exact
            // inverses of each other.
            QCOMPARE(StartupValues::modeListPosition(code), position);
            QCOMPARE(StartupValues::modeCodeForPosition(position), code);
        }
    }

    void devicePositions() {
        // A device value is one less than its list position, because position 0 is taken by
        // autodetect (-1). So value 0 is at position 1 and position 3 gives value 2.
        QCOMPARE(StartupValues::devicePositionForValue(-1), 0);  // "Autodetect"
        QCOMPARE(StartupValues::devicePositionForValue(0), 1);
        QCOMPARE(StartupValues::deviceValueForPosition(0), -1);
        QCOMPARE(StartupValues::deviceValueForPosition(3), 2);
    }

    void callsignCut_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The home callsign is what remains after a "-" suffix and any "/" parts are dropped.
        QTest::newRow("portable") << "DL1XYZ/P"
                                  << "DL1XYZ";
        QTest::newRow("ssid") << "DL1XYZ-2"
                              << "DL1XYZ";
        QTest::newRow("both") << "DL1XYZ-2/P"
                              << "DL1XYZ";
        // The home callsign is the longest part, also after a foreign prefix.
        QTest::newRow("prefix first") << "OZ/DL1XYZ"
                                      << "DL1XYZ";
        // Among "PA", "DL1XYZ" and "P", the six-character part is the longest and is kept.
        QTest::newRow("prefix and portable") << "PA/DL1XYZ/P"
                                             << "DL1XYZ";
        // Both parts have five characters, so the tie goes to the first part.
        QTest::newRow("equal parts: the earlier") << "DL1AB/PA1CD"
                                                  << "DL1AB";
        QTest::newRow("plain") << "DL1XYZ"
                               << "DL1XYZ";
        // An empty callsign stays empty.
        QTest::newRow("empty") << ""
                               << "";
    }
    void callsignCut() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(StartupValues::cutCallsignSuffix(typed), stored);
    }

    // The station profile: defaults from an empty store, and what "Save and Exit" keeps.
    void stationProfileStored() {
        const QString app = operatorApplicationName(QStringLiteral("XY1AB"));
        const StationProfile empty = StationProfile::load(app);
        QCOMPARE(empty.comport, 1);
        QCOMPARE(empty.pttLine(), 0);
        QCOMPARE(empty.soundcardTX, -1);
        QCOMPARE(empty.callSuffix(), QString());

        StationProfile profile;
        profile.callsign = "DL1XYZ";
        profile.locator = "JO65AA";
        profile.name = "Anna";
        profile.power = "25";
        profile.smtpServer = "smtp.example.org";
        profile.email = "anna@example.org";
        profile.callOption = 3;
        profile.soundcardRX = 2;
        // save writes the profile fields and sets "Ops" to "1". It does not write the port, which
        // is stored only by savePort.
        profile.save(app);
        QCOMPARE(SettingsStore::read(app, "Settings", "Ops"), QStringLiteral("1"));
        QCOMPARE(SettingsStore::read(app, "Settings", "Comport"), QString());  // stored alone
        // The comparison uses the profile's equality operator, so every field that save writes
        // must load back unchanged.
        QCOMPARE(StationProfile::load(app), profile);
        profile.comport = 4;
        profile.ptt = 2;
        // The port and the PTT line are written by their own calls, and after them the whole
        // profile again loads back equal.
        profile.savePort(app);
        profile.savePtt(app);
        QCOMPARE(StationProfile::load(app), profile);
        // A stored suffix no option stands for survives a save.
        SettingsStore::write(app, "Settings", "CallOpt", "7");
        StationProfile loaded = StationProfile::load(app);
        loaded.save(app);
        QCOMPARE(SettingsStore::read(app, "Settings", "CallOpt"), QStringLiteral("7"));
    }

    void soundDeviceEntries() {
        using SoundDeviceList::Device;
        // The list always has five entries: "Autodetect", four device slots, and a last slot
        // marked with "!" when it is empty.
        QCOMPARE(SoundDeviceList::entriesFor({}),
                 (QStringList{"Autodetect", "No Soundcard", "No Soundcard", "No Soundcard",
                              "No Soundcard!"}));
        // Supported devices fill the slots in order, and the slots that remain show the empty-slot
        // texts.
        QCOMPARE(SoundDeviceList::entriesFor({Device{"Card A", true}, Device{"Card B", true}}),
                 (QStringList{"Autodetect", "Card A", "Card B", "No Soundcard", "No Soundcard!"}));
        // A device without 44.1 kHz 16-bit stereo repeats the text before it; none -> empty.
        QCOMPARE(SoundDeviceList::entriesFor(
                     {Device{"Mono", false}, Device{"Card B", true}, Device{"Mono 2", false}}),
                 (QStringList{"Autodetect", "", "Card B", "Card B", "No Soundcard!"}));
        // Only four devices fit.
        QList<Device> six;
        for (int i = 0; i < 6; ++i) {
            // Six supported devices are offered, more than the four slots.
            six.append(Device{QString("Card %1").arg(i), true});
        }
        QCOMPARE(SoundDeviceList::entriesFor(six).size(), 5);
        // Only the first four devices are listed, so the fifth entry is the fourth device ("Card
        // 3") and not an empty-slot text.
        QCOMPARE(SoundDeviceList::entriesFor(six).last(), QStringLiteral("Card 3"));
    }
};

// No widgets are used, so a core application without GUI is enough.
QTEST_GUILESS_MAIN(TestCoreStore)
#include "test_core_store.moc"
