#pragma once

#include <QString>

// Conversions between stored setting texts and what the windows show. A value that is empty
// or does not convert gives the documented default.
namespace StartupValues {

// "Morvik Ver." + major + "." + minor and revision written together + " - ***Tavrin***".
QString windowTitle(int major, int minor, int revision);

// "Comport": 1-8; empty, 0 or anything unusable gives 1.
int comportFromSetting(const QString& stored);

// "PSKTXmode" code <-> position in the PSK mode list (position 5 is PSK63, code 8).
int modeListPosition(int modeCode);
int modeCodeForPosition(int position);

// Sound device lists: position 0 "Autodetect" stands for -1, position d+1 for device d.
int deviceValueFromSetting(const QString& stored);  // empty or unusable -> -1
int devicePositionForValue(int deviceValue);
int deviceValueForPosition(int position);

// "Save and Exit": the home callsign, the longest "/"-separated part (the earlier of equally
// long parts), and of that the text before the first "-".
QString cutCallsignSuffix(const QString& callsign);

// A whole number from a stored text, or `fallback` when it does not convert.
int toInt(const QString& text, int fallback);

}  // namespace StartupValues
