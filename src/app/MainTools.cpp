// The main window's tools: palettes, capture, clock, launchers, output levels, wave recording,
// and the map tab.
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QUrl>

#include "app/AutoPage.h"
#include "app/DisplayPanel.h"
#include "app/Main.h"
#include "app/QsoPanel.h"
#include "app/TransmitPanel.h"
#include "core/ProgramFolder.h"
#include "geo/ui/Map.h"
#include "geo/ui/MapTab.h"
#include "logbook/QsoInProgress.h"
#include "logbook/QsoWords.h"
#include "net/Callbook.h"
#include "net/RacInfo.h"
#include "net/ui/NetButtons.h"
#include "radio/engine/SoundDeviceList.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatingController.h"
#include "radio/ui/SwitchButton.h"
#include "tools/Launchers.h"
#include "tools/Mixer.h"
#include "tools/ui/Capture.h"
#include "tools/ui/Clock.h"
#include "tools/ui/MixerControls.h"
#include "tools/ui/Palform.h"
#include "tools/ui/ToolsPage.h"
#include "tools/ui/WaveRecorder.h"

// Connects the buttons of the main window's Tools tab to palette loading and editing, window
// capture, a UTC clock, detached external programs, the system mixer and wave recording, and
// builds the Map tab with its callbook look-up. Every handler ends by giving the keyboard back to
// the send box through focusTyping. The palette editor and clock windows are made on first use,
// kept in members and shown again on later clicks. The wave recorder reaches the engine only
// through the callback bundle built in buildTools. buildTools reads transmit_, autoPage_, display_
// and operating_, so those must exist before it runs, and setUpMixer needs the mixer_ it creates.
void Main::focusTyping() { transmit_->sendText->setFocus(); }

// startDetached runs the program independently of this process, with the program folder as its
// working directory. A false return, such as for a missing file, is reported by name through
// showEngineMessage.
void Main::startProgram(const QString& program, const QStringList& arguments) {
    // Each argument goes to the program as it is: no shell sees it.
    if (!QProcess::startDetached(program, arguments, ProgramFolder::path())) {
        showEngineMessage(QStringLiteral("Could not start %1.").arg(program));
    }
}

void Main::buildTools() {
    // The Tools page goes into the lower tab strip, and its buttons are wired below.
    tools_ = new ToolsPage;
    lowerTabs_->addTab(tools_, QStringLiteral("Tools"));
    const QString folder = ProgramFolder::path();

    connect(tools_->waterfallPal, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("WaterFall Colors."), ProgramFolder::filePath(QStringLiteral("Pal")),
            QStringLiteral("Color files (*.pal)"));
        // A cancelled dialog returns an empty path, so the engine palette and the ColorFile
        // setting stay as they were.
        if (!path.isEmpty()) {
            engine_->LoadPalette(path);
            // The colour file kept in the session is also handed to the multi-receiver launcher,
            // so that program gets the same palette file.
            session_.colorFile = path;
            session_.write(QStringLiteral("Settings"), QStringLiteral("ColorFile"), path);
            // The click switches the display to the waterfall style after the new palette is
            // loaded.
            display_->styleWaterfall->click();
        }
        focusTyping();
    });
    connect(tools_->palFileMaker, &QPushButton::clicked, this, [this] {
        // The editor window is made only once. Its callback loads the chosen palette straight into
        // the engine, and closing it returns the keyboard.
        if (!palform_) {
            palform_ = new Palform(ProgramFolder::filePath(QStringLiteral("Pal")),
                                   ProgramFolder::filePath(QStringLiteral("Paltest.tmp")),
                                   [this](const QString& path) { engine_->LoadPalette(path); }, this);
            connect(palform_, &Palform::closed, this, &Main::focusTyping);
        }
        palform_->show();
        palform_->raise();
    });
    connect(tools_->capture, &QPushButton::clicked, this, [this] {
        focusTyping();
        // The capture file name uses the raw form of channel 1's callsign. An empty returned path
        // is treated as a failed write.
        if (captureWindow(this, ProgramFolder::filePath(QStringLiteral("Captures")),
                          QsoWords::rawCallsign(qso(1).text(QsoField::Callsign).trimmed()))
                .isEmpty()) {
            showEngineMessage(QStringLiteral("The capture could not be written to Captures."));
        }
    });
    connect(tools_->utcClock, &QPushButton::clicked, this, [this] {
        // A single clock window is made and kept, and later clicks only show it again.
        if (!clock_) {
            clock_ = new Clock(this);
        }
        clock_->show();
        focusTyping();
    });
    connect(tools_->multiRx, &QPushButton::clicked, this, [this] {
        // The launcher gets its arguments from the station's receive soundcard index and the
        // current colour file.
        startProgram(ProgramFolder::filePath(QStringLiteral("PSK31MultiRX")),
                     Launchers::multiRxArguments(session_.station.soundcardRX, session_.colorFile));
    });
    connect(tools_->helpFile, &QPushButton::clicked, this, [this] {
        // The help page is opened by the desktop's default handler for local files.
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(ProgramFolder::filePath(QStringLiteral("Help/Morvik.html"))));
        focusTyping();
    });
    connect(tools_->runExternal, &QPushButton::clicked, this, [this] {
        // Any file the operator picks is started with no arguments.
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Run External Program."),
                                                          ProgramFolder::path());
        if (!path.isEmpty()) {
            startProgram(path, {});
        }
        focusTyping();
    });
    connect(tools_->openText, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open a txt file."),
                                                          ProgramFolder::path(),
                                                          QStringLiteral("Text files (*.txt)"));
        if (!path.isEmpty()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        }
        focusTyping();
    });
    connect(tools_->rostam, &QPushButton::clicked, this, [this] {
        // The program receives channel 1's raw callsign and its locator box text as they stand at
        // the moment of the click.
        startProgram(ProgramFolder::filePath(QStringLiteral("Rostam")),
                     Launchers::rostamArguments(
                         QsoWords::rawCallsign(qso(1).text(QsoField::Callsign).trimmed()),
                         qso(1).text(QsoField::Locator)));
    });
    connect(tools_->openMixer, &QPushButton::clicked, this, [this] {
        focusTyping();
        // The desktop's own mixer: PulseAudio's volume control, else ALSA's in a terminal.
        if (!QProcess::startDetached(QStringLiteral("pavucontrol"), {}) &&
            !QProcess::startDetached(QStringLiteral("x-terminal-emulator"),
                                     {QStringLiteral("-e"), QStringLiteral("alsamixer")})) {
            showEngineMessage(QStringLiteral("No mixer program was found (install pavucontrol)."));
        }
    });
    // Here these radio buttons only return the keyboard. The wave recorder reads the transmit
    // choice itself through tools_->sourceTx.
    for (QRadioButton* source : {tools_->sourceRx, tools_->sourceTx}) {
        connect(source, &QRadioButton::clicked, this, &Main::focusTyping);
    }
    // The mixer controls get an ALSA mixer built with the Err.Log path, and they live on the Tools
    // page.
    mixer_ = new MixerControls(tools_, makeAlsaMixer(ProgramFolder::filePath(QStringLiteral("Err.Log"))), this);

    // These callbacks are listed in the field order of WaveRecorder::Engine: stop the soundcard,
    // start a test, set the record file, set the playback file, give the playback length, restore
    // the receive frequencies, and give the mode name.
    WaveRecorder::Engine waveEngine{
        [this] { engine_->StopSoundcard(); },
        [this](bool transmitDevice, int mode) {
            // A true flag picks the station's transmit soundcard and false picks the receive one.
            // The 2 and the mode are passed to the engine unchanged.
            engine_->StartSoundcardTest(transmitDevice ? session_.station.soundcardTX
                                                       : session_.station.soundcardRX,
                                        2, mode);
        },
        [this](const QString& path) { engine_->SetRecordFile(path, -1, false); },
        [this](const QString& path) { engine_->SetPlaybackFile(path, 0); },
        [this] { return double(engine_->PlaybackLength()); },
        [this] {
            for (int channel : {0, 1}) {
                // Channels 0 and 1 get back the frequencies saved under Setup/Freq-0 and Freq-1. A
                // missing or non-numeric value reads as 0 and is skipped, so that channel keeps
                // its current frequency.
                const int hz = session_.read(QStringLiteral("Setup"), QStringLiteral("Freq-%1").arg(channel)).toInt();
                if (hz > 0) {
                    engine_->setRxFrequency(channel, hz);
                }
            }
        },
        [this] { return transmit_->pskMode->currentText(); }};
    // The recorder drives the auto page's record and playback buttons, the soundcard and test-mode
    // boxes, the transmit source choice, and the limit, time and state widgets, and it stores its
    // files under Wave.
    wave_ = new WaveRecorder({autoPage_->waveRecord, autoPage_->wavePlayback,
                              {transmit_->soundCard, transmit_->testMode}, tools_->sourceTx,
                              tools_->recordLimit, tools_->waveTime, tools_->waveState},
                             waveEngine, ProgramFolder::filePath(QStringLiteral("Wave")),
                             [this] { focusTyping(); }, this);
    // Each status tick of the operating controller advances the recorder's timing.
    connect(operating_, &OperatingController::statusTicked, wave_, &WaveRecorder::statusTick);
}

void Main::setUpMixer() {
    // The device list is offset by one from the soundcard index, so index 2 reads entry 3. A
    // negative index, or one past the list's end (value() returns an empty string), gives an empty
    // description.
    const int tx = session_.station.soundcardTX;
    const QString description = tx >= 0 ? SoundDeviceList::initialEntries().value(tx + 1) : QString();
    mixer_->setUp(alsaMixerDeviceFor(description));
}

void Main::buildMapTab() {
    // The sources are callbacks, so the map reads the current session, logbook path, station and
    // channel 1 contact each time it asks instead of values copied now.
    MapTab::Sources sources{ProgramFolder::path(), [this] { return session_.applicationName(); },
                            [this] { return logbookPath(); }, [this] { return session_.station; },
                            [this] {
                                // The map gets channel 1's callsign and locator as a pair of the
                                // raw box texts.
                                return std::make_pair(qso(1).text(QsoField::Callsign),
                                                      qso(1).text(QsoField::Locator));
                            }};
    mapTab_ = new MapTab(sources);
    lowerTabs_->addTab(mapTab_, QStringLiteral("Map"));
    connect(mapTab_, &MapTab::done, this, &Main::focusTyping);
    // The callbook entries of the map's menu.
    connect(mapTab_, &MapTab::cdDriveRequested, netButtons_, &NetButtons::askCdDrive);
    connect(mapTab_, &MapTab::callbookRequested, this, [this](const QString& station) {
        QString text;
        // With no drive path set, the map shows a prompt to set one instead of attempting a
        // look-up.
        if (session_.maps.cdDrive.isEmpty()) {
            text = QStringLiteral("No CDdrive path. Go to CONFIG/RAC");
        } else {
            RacInfo rac;
            rac.setCdPath(session_.maps.cdDrive);
            // The look-up uses Callbook::baseCallsign of the station, while the window title shows
            // the station exactly as the map gave it.
            rac.setLookupCall(Callbook::baseCallsign(station));
            // An empty result shows RacInfo's fixed no-information text. Otherwise the record is
            // formatted with the layout the look-up reported.
            text = rac.lookupResult().isEmpty() ? QString::fromLatin1(RacInfo::kNoInfo)
                                                : RacRecord::mapInfo(rac.lookupResult(), rac.altLayout());
        }
        mapTab_->mapWindow()->showInfo(QStringLiteral("Callbook info for ") + station, text);
    });
}
