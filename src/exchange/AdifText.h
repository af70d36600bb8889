#pragma once

#include <QString>

// Text conversions between the logbook's 8-bit fields and ADIF data.
namespace AdifText {

// ADIF String data: ASCII 32..126 only. Letters with accents lose them (é -> e); the Nordic
// and German letters take their usual spelling (æ -> ae, ø -> oe, å -> aa, ä -> ae, ö -> oe,
// ü -> ue, ß -> ss); anything else becomes "?". Line breaks and other control characters
// become blanks.
QString toAscii(const QString& text);
// A callsign as ADIF data: as toAscii, but a slashed zero (Ø, ø) is the digit 0.
QString callsignToAscii(const QString& text);

// Data of our own APP_MORVIK_ fields: the field's 8-bit text, with "%" and every character
// outside ASCII 32..126 written as "%" and two hex digits of its ISO-8859-1 code.
QString escape(const QString& latin1Text);
// The reverse; a malformed escape is kept as it stands.
QString unescape(const QString& data);

// Text read from an ADIF file as the logbook stores it (ISO-8859-1): a character outside it
// loses its accent where that brings it inside (Ł -> L, č -> c) and is "?" otherwise.
// *changed is set when some character had to be replaced.
QString toRecordText(const QString& text, bool* changed = nullptr);

// The QSO frequency box text in kHz ("14070.150") as ADIF FREQ in MHz ("14.070150"), by
// moving the decimal point, so every digit is kept. Empty when the text is not a plain
// decimal number.
QString kHzToMHz(const QString& kHz);
// The reverse: FREQ in MHz ("14.07") as kHz text ("14070"). Empty when not a number.
QString mHzToKHz(const QString& mHz);

// True for ADIF Number data: an optional minus, digits, an optional "." and digits.
bool isNumber(const QString& text);
// True for ADIF Integer data without a sign (digits only).
bool isDigits(const QString& text);

}  // namespace AdifText
