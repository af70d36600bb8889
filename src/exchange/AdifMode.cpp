/*
 * Maps the logbook's mode text to an ADIF MODE and SUBMODE and back, using two fixed lists of
 * recognised values. fromLogText checks BPSK, then sideband QPSK, then PSK submodes, then other
 * modes. Anything unrecognised falls back to PSK/PSK31 with assumed set. toLogText reverses the
 * two PSK31 names and otherwise returns the submode, or the mode when there is none.
 */
#include "exchange/AdifMode.h"

#include <QStringList>

namespace {

// ADIF 3.1 MODE values a logbook of ours may meet.
const QStringList& adifModes() {
    // Bare PSK is on this list, but fromLogText refuses it as a mode by itself.
    static const QStringList modes = {
        QStringLiteral("AM"),      QStringLiteral("ARDOP"),        QStringLiteral("ATV"),
        QStringLiteral("CHIP"),    QStringLiteral("CLO"),          QStringLiteral("CONTESTI"),
        QStringLiteral("CW"),      QStringLiteral("DIGITALVOICE"), QStringLiteral("DOMINO"),
        QStringLiteral("DYNAMIC"), QStringLiteral("FAX"),          QStringLiteral("FM"),
        QStringLiteral("FSK441"),  QStringLiteral("FT8"),          QStringLiteral("HELL"),
        QStringLiteral("ISCAT"),   QStringLiteral("JT4"),          QStringLiteral("JT6M"),
        QStringLiteral("JT9"),     QStringLiteral("JT44"),         QStringLiteral("JT65"),
        QStringLiteral("MFSK"),    QStringLiteral("MSK144"),       QStringLiteral("MT63"),
        QStringLiteral("OLIVIA"),  QStringLiteral("OPERA"),        QStringLiteral("PAC"),
        QStringLiteral("PAX"),     QStringLiteral("PKT"),          QStringLiteral("PSK"),
        QStringLiteral("PSK2K"),   QStringLiteral("Q15"),          QStringLiteral("QRA64"),
        QStringLiteral("ROS"),     QStringLiteral("RTTY"),         QStringLiteral("RTTYM"),
        QStringLiteral("SSB"),     QStringLiteral("SSTV"),         QStringLiteral("T10"),
        QStringLiteral("THOR"),    QStringLiteral("THRB"),         QStringLiteral("TOR"),
        QStringLiteral("V4"),      QStringLiteral("VOI"),          QStringLiteral("WINMOR"),
        QStringLiteral("WSPR")};
    return modes;
}

// ADIF SUBMODE values of MODE PSK.
const QStringList& pskSubmodes() {
    // A logbook text matching one of these is exported as MODE PSK with the text as SUBMODE.
    static const QStringList submodes = {
        QStringLiteral("8PSK125"),    QStringLiteral("8PSK125F"),   QStringLiteral("8PSK125FL"),
        QStringLiteral("8PSK250"),    QStringLiteral("8PSK250F"),   QStringLiteral("8PSK250FL"),
        QStringLiteral("8PSK500"),    QStringLiteral("8PSK500F"),   QStringLiteral("8PSK1000"),
        QStringLiteral("8PSK1000F"),  QStringLiteral("8PSK1200F"),  QStringLiteral("FSK31"),
        QStringLiteral("PSK10"),      QStringLiteral("PSK31"),      QStringLiteral("PSK63"),
        QStringLiteral("PSK63F"),     QStringLiteral("PSK63RC4"),   QStringLiteral("PSK63RC5"),
        QStringLiteral("PSK63RC10"),  QStringLiteral("PSK63RC20"),  QStringLiteral("PSK63RC32"),
        QStringLiteral("PSK125"),     QStringLiteral("PSK125C12"),  QStringLiteral("PSK125R"),
        QStringLiteral("PSK125RC10"), QStringLiteral("PSK125RC12"), QStringLiteral("PSK125RC16"),
        QStringLiteral("PSK125RC4"),  QStringLiteral("PSK125RC5"),  QStringLiteral("PSK250"),
        QStringLiteral("PSK250C6"),   QStringLiteral("PSK250R"),    QStringLiteral("PSK250RC2"),
        QStringLiteral("PSK250RC3"),  QStringLiteral("PSK250RC5"),  QStringLiteral("PSK250RC6"),
        QStringLiteral("PSK250RC7"),  QStringLiteral("PSK500"),     QStringLiteral("PSK500C2"),
        QStringLiteral("PSK500C4"),   QStringLiteral("PSK500R"),    QStringLiteral("PSK500RC2"),
        QStringLiteral("PSK500RC3"),  QStringLiteral("PSK500RC4"),  QStringLiteral("PSK800C2"),
        QStringLiteral("PSK800RC2"),  QStringLiteral("PSK1000"),    QStringLiteral("PSK1000C2"),
        QStringLiteral("PSK1000R"),   QStringLiteral("PSK1000RC2"), QStringLiteral("PSKAM10"),
        QStringLiteral("PSKAM31"),    QStringLiteral("PSKAM50"),    QStringLiteral("PSKFEC31"),
        QStringLiteral("QPSK31"),     QStringLiteral("QPSK63"),     QStringLiteral("QPSK125"),
        QStringLiteral("QPSK250"),    QStringLiteral("QPSK500"),    QStringLiteral("SIM31")};
    return submodes;
}

}  // namespace

AdifMode AdifMode::fromLogText(const QString& text) {
    // Collapsing spaces and upper-casing lets "qpsk  usb" compare equal to "QPSK USB".
    const QString t = text.simplified().toUpper();
    if (t == QLatin1String("BPSK") || t == QLatin1String("BPSK31")) {
        return {QStringLiteral("PSK"), QStringLiteral("PSK31"), false};
    }
    // Both sidebands give the same QPSK31 submode, so the sideband is lost here. toAdif's
    // round-trip check then sees the difference and keeps the original text in its own field.
    if (t.startsWith(QLatin1String("QPSK")) &&
        (t.endsWith(QLatin1String("USB")) || t.endsWith(QLatin1String("LSB")))) {
        return {QStringLiteral("PSK"), QStringLiteral("QPSK31"), false};
    }
    // Submodes are checked before modes. So "PSK63" becomes PSK/PSK63 rather than being looked for
    // among the modes.
    if (pskSubmodes().contains(t)) {
        return {QStringLiteral("PSK"), t, false};
    }
    // Excluding "PSK" sends a bare "PSK" to the assumed PSK31 fallback instead of a MODE without a
    // SUBMODE.
    if (adifModes().contains(t) && t != QLatin1String("PSK")) {
        return {t, QString(), false};
    }
    // Blank text, TUNE and any unlisted text all land here.
    return {QStringLiteral("PSK"), QStringLiteral("PSK31"), true};
}

QString AdifMode::toLogText(const QString& mode, const QString& submode) {
    const QString m = mode.trimmed().toUpper();
    QString s = submode.trimmed().toUpper();
    // With MODE "PSK63" and no SUBMODE, s becomes "PSK63", which is what is returned.
    if (s.isEmpty() && pskSubmodes().contains(m)) {
        s = m;  // ADIF 2 wrote the PSK speeds as modes
    }
    // Only these two submodes get a logbook name of their own. Every other submode is returned
    // upper-cased as it came.
    if (s == QLatin1String("PSK31")) {
        return QStringLiteral("BPSK");
    }
    if (s == QLatin1String("QPSK31")) {
        return QStringLiteral("QPSK USB");
    }
    // With no submode, the mode comes back upper-cased and unchecked. MODE "CW" gives "CW", and an
    // unlisted mode passes through unchanged.
    return s.isEmpty() ? m : s;
}
