// The main window's start-up and shut-down sequences.
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/StartupValues.h"
#include "app/DisplayPanel.h"
#include "app/Main.h"
#include "geo/ui/MapTab.h"
#include "app/QsoPanel.h"
#include "app/RxMonitorPanel.h"
#include "app/Settings.h"
#include "app/TransmitPanel.h"
#include "app/TrxWindowPanel.h"
#include "logbook/Logbook.h"
#include "radio/ui/ClickBox.h"
#include "radio/ui/SMeterX.h"
#include "radio/engine/WinPSKX.h"
#include "radio/model/BandList.h"

#include <exception>

using StartupValues::toInt;

namespace {

// Section names in the settings store.
const QString kSettings = QStringLiteral("Settings");
const QString kSetup = QStringLiteral("Setup");
const QString kMaps = QStringLiteral("Maps");

const QColor kYellow(255, 255, 0);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// Start-up goes on whatever one step meets: a failing step is skipped.
template <class Step>
void ignoringErrors(Step&& step) {
    // Only std::exception is caught; anything else thrown by a step leaves Start_Ini or shutDown.
    try {
        step();
    } catch (const std::exception& error) {
        qWarning("Morvik start-up step skipped: %s", error.what());
    }
}

// The combo box shows these names in this order; the stored mode number is turned into a list
// position by modeListPosition, so position and mode number need not match.
const QStringList kModeNames = {QStringLiteral("BPSK"),       QStringLiteral("QPSK USB"),
                                QStringLiteral("QPSK LSB"),   QStringLiteral("TUNE"),
                                QStringLiteral("TUNE /CWID"), QStringLiteral("PSK63")};

}  // namespace

void Main::load() {
    session_.logOnCallsign =
        SettingsStore::read(kProductName, kSettings, QStringLiteral("LastCall"));
    // The range labels start out showing the current values of the two range bars.
    display_->minLabel->setText(QString::number(display_->rangeLow->value()));
    display_->maxLabel->setText(QString::number(display_->rangeHigh->value()));
    session_.currentChannel = 1;
    setWindowTitle(StartupValues::windowTitle(MORVIK_VERSION_MAJOR, MORVIK_VERSION_MINOR,
                                              MORVIK_VERSION_REVISION));
    Start_Ini();
    // Focus goes to the typing box before the Settings dialog, so the keyboard is back there once
    // the modal dialog closes.
    transmit_->sendText->setFocus();
    // An empty "Ops" entry stands for an operator who never saved settings.
    if (session_.read(kSettings, QStringLiteral("Ops")).isEmpty()) {
        openSettings();
    }
}

void Main::Start_Ini() {
    WinPSKX& engine = *engine_;

    ignoringErrors([&] {
        // ensureFolder returns the path even when it cannot create the folder; isDir is false when
        // a plain file of that name exists, and that case is reported without stopping start-up.
        for (const char* folder : {"LogData", "Saved", "MapFiles", "Captures"}) {
            const QString path = ProgramFolder::ensureFolder(QString::fromLatin1(folder));
            if (!QFileInfo(path).isDir()) {
                showEngineMessage(tr("The folder %1 cannot be created: a file of that name is "
                                     "in the way")
                                      .arg(path));
            }
        }
    });

    ignoringErrors([&] {
        for (int channel = 0; channel < WinPSKX::kChannels; ++channel) {
            engine.SetChannelParameterA(channel, 45);
            engine.setRxFrequency(channel, 1500);
            engine.SetChannelParameterB(channel, 50);
            engine.EnableChannel(channel, true);
        }
    });

    ignoringErrors([&] {
        engine.setDisplayStyle(0);
        engine.setDisplayOptions(25);
        engine.SetMarker(0, 0, 3, kYellow);
        engine.AssignMarker(0, 0);
        engine.SetMarker(1, 0, 3, kGreen);
        engine.AssignMarker(1, 1);
        engine.SetLabel(1, QStringLiteral("Morvik"), -12, false, false, kYellow);
        engine.SetLabel(2, QStringLiteral("Morvik"), -12, false, false, kRed);
        // Grey.pal is only the default: a stored ColorFile is loaded later in this sequence and
        // replaces it.
        engine.LoadPalette(ProgramFolder::filePath(QStringLiteral("Pal/Grey.pal")));
        engine.SetDisplayRange(display_->rangeLow->value(), display_->rangeHigh->value());
    });

    // Band list: a malformed line keeps the bands before it and is shown; start-up goes on.
    ignoringErrors([&] {
        bandLists_->setProgramFolder(ProgramFolder::path());
        // reportBandListError shows a given error text only once, so rerunning Start_Ini after an
        // operator switch does not repeat the warning.
        reportBandListError(bandLists_->LoadBandList());
    });
    ignoringErrors([&] {
        QComboBox* band = qso_->band;
        bool ok = false;
        // The stored band index is used only when it parses and lies inside the list: a stored 7
        // with five bands is ignored and the first band is chosen.
        const int stored = session_.read(kSetup, QStringLiteral("Band")).trimmed().toInt(&ok);
        // Signals stay blocked so the band handlers do not fire during start-up; the frequency box
        // is filled directly below instead.
        const QSignalBlocker quiet(band);
        if (ok && stored >= 0 && stored < band->count()) {
            band->setCurrentIndex(stored);
        }
        if (band->currentIndex() < 0 && band->count() > 0) {
            band->setCurrentIndex(0);
        }
        qso_->frequency->setText(bandLists_->frequencyOf(band->currentIndex()));
    });

    ignoringErrors([&] {
        // The transmit frequency follows channel 0's receive frequency, which is 1500 Hz after the
        // channel step above.
        transmit_->txFrequency->setText(QString::number(engine.RxFrequency(0)));
        engine.setTxFrequency(engine.RxFrequency(0));
        engine.SetChannelParameterC(0, 0);
        engine.SetChannelParameterC(1, 0);
    });

    ignoringErrors([&] {
        for (SMeterX* meter : {trxWindow_->meter, rxMonitor_->meter}) {
            meter->setMeterStyle(1);
            meter->setPeakHold(false);
            meter->setSquelchLevel(25);
            meter->setMeterColor(kYellow);
        }
        // The session keeps the same squelch of 25 as the meters, since Auto CQ compares signal
        // level with the session value.
        session_.squelchLevel = {25, 25};
        middleMeter_->setMeterStyle(2);
    });

    ignoringErrors([&] {
        for (Session::ChannelTexts& texts : session_.channelTexts) {
            texts = Session::ChannelTexts{};
        }
    });

    // The station profile from the store (read afresh, for an operator switch brings another
    // operator's), shown in the hidden Settings dialog, and its PTT port set up.
    ignoringErrors([&] {
        // The profile is read afresh because an operator switch brings another station; the
        // logbook file name follows that station's callsign.
        session_.station = StationProfile::load(session_.applicationName());
        session_.logFileName = Logbook::fileNameFor(session_.station.callsign);
        settings_->showProfile();
    });
    // PTT is set up after the profile load so it uses the new profile's port and line.
    ignoringErrors([&] { applyPtt(); });

    ignoringErrors([&] {
        session_.pskTxMode = toInt(session_.read(kSettings, QStringLiteral("PSKTXmode")), 0);
        QComboBox* modes = transmit_->pskMode;
        const QSignalBlocker quiet(modes);
        modes->clear();  // a repeated start-up must not list the modes twice
        modes->addItems(kModeNames);
        modes->setCurrentIndex(StartupValues::modeListPosition(session_.pskTxMode));
        // Both channels transmit in the same stored mode.
        engine.SetMode(0, session_.pskTxMode);
        engine.SetMode(1, session_.pskTxMode);
    });

    ignoringErrors([&] {
        Session::MapValues& maps = session_.maps;
        maps.cdDrive = session_.read(kMaps, QStringLiteral("CDdrive"));
        maps.top = session_.read(kMaps, QStringLiteral("Top"));
        maps.height = session_.read(kMaps, QStringLiteral("Height"));
        maps.left = session_.read(kMaps, QStringLiteral("Left"));
        maps.width = session_.read(kMaps, QStringLiteral("Width"));
        maps.mapFileDir = session_.read(kMaps, QStringLiteral("MapFileDir"));
        maps.mapFileName = session_.read(kMaps, QStringLiteral("MapFileName"));
        maps.mapName = session_.read(kMaps, QStringLiteral("MapName"));
        // The user map is restored only after all eight map values have been read into the
        // session.
        mapTab_->restoreUserMap();
    });
    ignoringErrors([this] {
        // Running startMacros on every Start_Ini is what loads the new operator's macros after a
        // switch.
        startMacros();
    });

    ignoringErrors([&] {
        bool ok = false;
        const int style =
            session_.read(kSettings, QStringLiteral("SpectrumStyle")).trimmed().toInt(&ok);
        // A style is applied only when it parses and a button with that id exists; the engine is
        // set directly because the button's signals are blocked.
        if (ok && display_->styles->button(style)) {
            const QSignalBlocker quiet(display_->styles);
            display_->styles->button(style)->setChecked(true);
            engine.setDisplayStyle(style);
        }
    });
    ignoringErrors([&] {
        session_.colorFile = session_.read(kSettings, QStringLiteral("ColorFile"));
        // An empty ColorFile keeps Grey.pal from the display step.
        if (!session_.colorFile.isEmpty()) {
            engine.LoadPalette(session_.colorFile);
        }
    });

    ignoringErrors([&] {
        session_.currentChannel = 1;
        showActiveChannel();
    });
    ignoringErrors([&] {
        const QString split = session_.read(kSettings, QStringLiteral("TXDiff"));
        // A missing TXDiff shows as a split of 0.
        transmit_->split->setText(split.isEmpty() ? QStringLiteral("0") : split);
    });
    ignoringErrors([&] { setTrxWindowHeights(2895, 2055); });

    // The logbook count comes last, once logFileName has been set from the new profile.
    ignoringErrors([&] { showLogbookCount(); });

    // The signal is emitted even when some steps were skipped.
    emit startIniDone();
}

// The whole Start_Ini sequence runs again, so settings, band, mode, macros and logbook all follow
// the new callsign.
void Main::switchOperator(const QString& callsign) {
    session_.logOnCallsign = callsign;
    Start_Ini();
}

void Main::closeEvent(QCloseEvent* event) {
    shutDown();
    QWidget::closeEvent(event);
}

void Main::shutDown() {
    // Closing can arrive more than once; the flag makes the shut-down steps run a single time.
    if (shutDownDone_) {
        return;
    }
    shutDownDone_ = true;
    // From here on the window is going: what the engine reports on the way goes to the
    // error output, never into a window that would keep the program alive.
    disconnect(engine_, &WinPSKX::errorMessage, this, &Main::showEngineMessage);
    connect(engine_, &WinPSKX::errorMessage, this,
            [](const QString& message) { qWarning("Morvik: %s", qPrintable(message)); });
    if (engineMessage_) {
        engineMessage_->hide();
    }

    ignoringErrors([&] {
        // LastCall is written from the station profile's callsign, and load reads it back as the
        // log-on callsign at the next start.
        SettingsStore::write(kProductName, kSettings, QStringLiteral("LastCall"),
                             session_.station.callsign);
    });
    ignoringErrors([&] {
        // A fresh record-by-record copy of the logbook at every exit; the high range bar's
        // label shows the record count meanwhile. A logbook that cannot be read completely
        // keeps the backup as it was.
        const QString logPath = logbookPath();
        display_->maxLabel->setText(QString::number(Logbook(logPath).count()));
        bool keptPrevious = false;
        // A negative result means the logbook could not be read completely; keptPrevious is set
        // when the old backup held more records and was kept aside.
        if (backupLogbook(logPath, &keptPrevious) < 0) {
            qWarning("Morvik: the logbook %s cannot be read completely; its backup is kept as "
                     "it was",
                     qPrintable(logPath));
        } else if (keptPrevious) {
            qWarning("Morvik: the logbook %s holds fewer records than its backup; the backup is "
                     "kept as %s",
                     qPrintable(logPath), qPrintable(previousBackupPathFor(logPath)));
        }
    });
    // Removing a missing file only fails quietly.
    ignoringErrors([] { QFile::remove(ProgramFolder::filePath(QStringLiteral("Paltest.tmp"))); });
    ignoringErrors([&] { engine_->StopSoundcard(); });
    ignoringErrors([&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // This window is skipped because it is the one already closing.
            if (window != this && window->isVisible()) {
                window->close();
            }
        }
    });
}
