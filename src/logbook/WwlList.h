#pragma once

#include <QString>
#include <optional>

// Lister/WWL.lst: plain text lines, each a station's callsign followed by blanks, its
// six-character Maidenhead locator in characters 12 to 17, then anything. Lines starting
// with ";" are remarks.
namespace WwlList {

QString pathIn(const QString& programFolder);  // <folder>/Lister/WWL.lst

// The locator of the first line whose callsign (the line's first word) equals the trimmed
// callsign exactly; nothing when no line matches or the file is missing. A whole-callsign
// match, so OZ1ABC never takes the locator of OZ1ABCD.
std::optional<QString> locatorOf(const QString& listPath, const QString& callsign);

}  // namespace WwlList
