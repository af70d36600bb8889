#pragma once

#include <QString>

// The logbook's mode text (the transmit-mode selector: "BPSK", "QPSK USB", "QPSK LSB",
// "PSK63", "TUNE", "TUNE /CWID") against ADIF MODE and SUBMODE.
struct AdifMode {
    QString mode;          // ADIF MODE enumeration ("PSK")
    QString submode;       // ADIF SUBMODE ("PSK31"), may be empty
    bool assumed = false;  // the text names no QSO mode (TUNE, blank, unknown): PSK31 assumed

    // BPSK -> PSK/PSK31, QPSK USB or LSB -> PSK/QPSK31, PSK63 -> PSK/PSK63. A tune carrier
    // is no QSO mode: TUNE, TUNE /CWID, a blank or an unknown text give PSK/PSK31, marked
    // assumed. Texts that already name an ADIF mode or PSK submode ("CW", "PSK125") are kept.
    static AdifMode fromLogText(const QString& text);
    // The mode text the logbook keeps for an ADIF MODE and SUBMODE: PSK31 -> "BPSK",
    // QPSK31 -> "QPSK USB", PSK63 -> "PSK63", otherwise the submode or the mode as written
    // (an ADIF 2 MODE of "PSK31", "QPSK31" or "PSK63" counts as that submode).
    static QString toLogText(const QString& mode, const QString& submode);
};
