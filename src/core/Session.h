#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "core/SettingsStore.h"
#include "core/StationProfile.h"

// The station state shared by the main window and the other windows for one run: who is
// logged on and what start-up read from the settings store.
struct Session {
    QString logOnCallsign;   // as typed at log-on, upper case
    QString logFileName;     // station callsign + ".dat", below LogData
    int currentChannel = 1;  // 1 = "TRX Window" (engine channel 0), 2 = "RX Monitor"
    // The station data (callsign, locator, name, power, mail, suffix, sound devices, PTT
    // port and line): loaded at start-up and operator switch, edited by the Settings dialog.
    StationProfile station;

    // QSO texts per window channel (index 0 for channel 1, 1 for channel 2).
    struct ChannelTexts {
        QString callsign, name, qth, locator, info;
        QString dxcc = QStringLiteral("DXCC");
    };
    std::array<ChannelTexts, 2> channelTexts{};
    std::array<int, 2> squelchLevel{25, 25};

    int pskTxMode = 0;
    QString colorFile;

    struct MapValues {
        QString cdDrive, top, height, left, width, mapFileDir, mapFileName, mapName;
    } maps;

    QString applicationName() const { return operatorApplicationName(logOnCallsign); }
    QString read(const QString& section, const QString& key) const {
        return SettingsStore::read(applicationName(), section, key);
    }
    void write(const QString& section, const QString& key, const QString& value) const {
        SettingsStore::write(applicationName(), section, key, value);
    }
};
