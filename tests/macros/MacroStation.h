#pragma once

#include "macros/MacroContext.h"

// The station, the panel and the log as plain values for macro tests; actions are counted and
// change the values as the main window does, so the reading order of the tags shows.
struct MacroStation : MacroContext {
    StationProfile profile;
    QsoValue contact;
    QString imd, freq = QStringLiteral("14070.000"), bandText = QStringLiteral("20m"),
                 mode = QStringLiteral("BPSK");
    int logCount = 0;
    std::optional<LogRecord> last;
    QString folder;
    int clearedReceive = 0, clearedTyping = 0, logged = 0;
    QString logRefusal;

    StationProfile station() const override { return profile; }
    QsoValue qso() const override { return contact; }
    QString peakImd() const override { return imd; }
    QString frequency() const override { return freq; }
    QString band() const override { return bandText; }
    QString pskMode() const override { return mode; }
    QString utcTime() const override { return QStringLiteral("12:34:56"); }
    QString utcDate() const override { return QStringLiteral("2026-12-13"); }
    QString version() const override { return QStringLiteral("2.117"); }
    int nextQsoNumber() const override { return logCount + 1; }
    std::optional<LogRecord> lastContact() const override { return last; }
    QString textFolder() const override { return folder; }
    void clearReceive() override { ++clearedReceive; }
    void clearTyping() override { ++clearedTyping; }
    QString logQso() override {
        if (!logRefusal.isEmpty()) {
            return logRefusal;
        }
        ++logged;
        ++logCount;
        contact = {};
        return {};
    }
    void clearQso() override { contact = {}; }
};
