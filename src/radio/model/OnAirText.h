#pragma once

#include <QString>

// PSK31 carries 8-bit characters: ISO-8859-1 (Latin-1) on the air. Text from the keyboard,
// macros and text files may hold characters beyond it; each goes out as its closest Latin-1
// form (a typographic quote as the plain one, a dash as "-", an accented letter outside
// Latin-1 as its base letter, "€" as "E") or as "?" when it has none. One character in, one
// character out (a character written as a surrogate pair is one "?"), so the transmit pane
// shows exactly what is sent.
namespace OnAirText {

// The Latin-1 code (0-255) that `code` (a UTF-16 unit) goes out as; -1 for the second half of
// a surrogate pair, whose first half already went out as "?".
int latin1Code(int code);
// The whole text as it goes out.
QString toLatin1(const QString& text);

}  // namespace OnAirText
