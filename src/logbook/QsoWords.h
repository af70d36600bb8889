#pragma once

#include <QString>
#include <optional>

// The small text rules of the QSO panel: the raw callsign, the pop-up menu's word forms, the
// routing of a word double-clicked in the RX Monitor pane and the locator picked out of a
// received line.
namespace QsoWords {

// The callsign without portable parts: split at every "/", the longest part (the earlier on
// equal length); the whole callsign when it holds no "/".
QString rawCallsign(const QString& callsign);

// First character upper case, the rest lower case ("hans" -> "Hans").
QString capitalized(const QString& word);

// True for a six-character word whose characters 3 and 4 are digits and that is not all
// digits: the shape of a Maidenhead locator.
bool isLocatorWord(const QString& word);

// Where a word double-clicked in the RX Monitor pane goes.
enum class MonitorWordTarget {
    Nothing,
    MonitorLocator,  // Text12, as a distance line
    Iota,            // the panel's Iota, upper case
    Qth,             // the panel's QTH, capitalised
    Name,            // the panel's OperatorName, capitalised
    RstReceived,     // the panel's RSTreceived, as it stands
    MonitorCallsign  // Text13, upper case, then the monitor look-ups
};
struct MonitorWord {
    MonitorWordTarget target = MonitorWordTarget::Nothing;
    QString text;  // the word in the form its target takes
};
// word: as the pane gives it (trimmed here, the slashed zero 216 read as "0").
// qthFlag: a key was pressed with Alt, so a plain word goes to QTH.
MonitorWord routeMonitorWord(const QString& word, bool qthFlag);

// The other station's locator in a completed received line, upper case: the words are read in
// order; a six-character window slides along each word; a window that begins or ends with two
// digits ends the search (a frequency or a number, not a locator); a window with digits at 3
// and 4 that is not all digits is a locator. The own locator (the station's, echoed back by
// the other side) is passed over and the search goes on.
std::optional<QString> locatorInLine(const QString& line, const QString& ownLocator);

// A file name built from a callsign for Saved/ or ContestLog/: "/" becomes "-"; any other path
// separator, a control character or ".." never reaches the file system. Empty when nothing
// usable is left.
QString safeFileStem(const QString& callsign);

}  // namespace QsoWords
