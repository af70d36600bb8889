#pragma once

#include <QString>

#include <optional>

#include "core/StationProfile.h"
#include "logbook/LogRecord.h"
#include "logbook/QsoValue.h"

// What the macro tags read and do: the main window answers for the current channel. Every
// value is read at the moment its tag is reached, so an action earlier in the same macro (a
// cleared panel, a logged QSO) shows in the values after it.
class MacroContext {
public:
    virtual ~MacroContext() = default;

    virtual StationProfile station() const = 0;
    virtual QsoValue qso() const = 0;  // the contact of the current channel
    virtual QString peakImd() const = 0;     // the current channel's IMD box
    virtual QString frequency() const = 0;   // the QSO frequency box
    virtual QString band() const = 0;        // the band list's text
    virtual QString pskMode() const = 0;     // the PSK mode list's text
    virtual QString utcTime() const = 0;     // rendered
    virtual QString utcDate() const = 0;     // rendered
    virtual QString version() const = 0;     // "2.117"
    // The number the next QSO gets in the log being written (the logbook, or the contest log
    // in contest mode): its record count plus one.
    virtual int nextQsoNumber() const = 0;
    // The most recent earlier QSO found by the last successful previous-contact lookup.
    virtual std::optional<LogRecord> lastContact() const = 0;
    // The folder that file tags read from (Textfiles/ of the program folder).
    virtual QString textFolder() const = 0;

    virtual void clearReceive() = 0;  // the current channel's pane and the saved text
    virtual void clearTyping() = 0;   // the typing box
    // Appends the current channel's contact to the log being written and clears the panel;
    // returns an empty text, or why nothing was appended.
    virtual QString logQso() = 0;
    virtual void clearQso() = 0;
};
