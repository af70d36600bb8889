/*
 * Splits a macro text into an ordered list of literal runs, tag names and file names, and checks
 * every tag before anything acts on it. parseMacro jumps from one "<" to the next and folds "<<"
 * escapes and numeric character codes into the current literal run. It flushes that run before
 * each named tag, so items keep reading order. The first bad tag discards every item gathered so
 * far and leaves only its reason.
 */
#include "macros/MacroParser.h"

#include <QSet>

namespace {

const QSet<QString>& knownTags() {
    // Built on the first call and shared afterwards. The body is lower-cased before lookup, so
    // "<CallSign>" matches "callsign".
    static const QSet<QString> tags = {
        QStringLiteral("mycall"),      QStringLiteral("lasttimeqso"),
        QStringLiteral("loc"),         QStringLiteral("dxcc"),
        QStringLiteral("callsign"),    QStringLiteral("name"),
        QStringLiteral("qth"),         QStringLiteral("rstsent"),
        QStringLiteral("rstrecieved"), QStringLiteral("logqso#"),
        QStringLiteral("clearrx"),     QStringLiteral("cleartx"),
        QStringLiteral("peakimd"),     QStringLiteral("utc"),
        QStringLiteral("date"),        QStringLiteral("start"),
        QStringLiteral("stop"),        QStringLiteral("cwid"),
        QStringLiteral("enter"),       QStringLiteral("newline"),
        QStringLiteral("frequency"),   QStringLiteral("band"),
        QStringLiteral("transmit_power"), QStringLiteral("log_qso"),
        QStringLiteral("clear_qso"),   QStringLiteral("advance_tx_serial_number"),
        QStringLiteral("rx_serial_number"), QStringLiteral("tx_serial_number"),
        QStringLiteral("contest_id"),  QStringLiteral("version"),
        QStringLiteral("pskmode"),     QStringLiteral("myname"),
    };
    return tags;
}

// An empty body would pass, but parseMacro drops empty bodies before calling this.
bool allDigits(const QString& body) {
    for (QChar c : body) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The code of a numeric tag body, or -1 above 255 (leading zeros allowed, any length).
int controlCode(const QString& body) {
    qsizetype first = 0;
    // Stops one short of the end so at least one digit stays: "000" keeps "0" and gives 0, "0065"
    // keeps "65" and gives 65.
    while (first < body.size() - 1 && body.at(first) == u'0') {
        ++first;
    }
    const QString digits = body.mid(first);
    // Four significant digits are over 255 without converting, e.g. "1000". Three digits are
    // converted and compared, so "256" also gives -1.
    if (digits.size() > 3) {
        return -1;
    }
    const int value = digits.toInt();
    return value > 255 ? -1 : value;
}

}  // namespace

bool isKnownMacroTag(const QString& body) { return knownTags().contains(body); }

ParsedMacro parseMacro(const QString& text) {
    ParsedMacro parsed;
    QString literal;
    // Called before each tag and at the end, so literal text and tags alternate in the order they
    // were read.
    auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            parsed.items.append({MacroItem::Kind::Literal, literal});
            literal.clear();
        }
    };
    // Returns a copy with no items, so the caller gets either a full item list or only an error,
    // never part of each.
    auto fail = [&](const QString& reason) {
        parsed.items.clear();
        parsed.error = reason;
        return parsed;
    };
    qsizetype at = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'<', at);
        if (open < 0) {
            literal += text.mid(at);
            break;
        }
        // Each tag is checked from its own "<": a text ending in "<" has no tag body at all.
        if (text.size() - open < 2) {
            return fail(QStringLiteral("malformed command"));
        }
        literal += text.mid(at, open - at);
        // "<<" becomes one "<" and the scan resumes after both characters: "a<<b" gives the
        // literal "a<b".
        if (text.at(open + 1) == u'<') {
            literal += u'<';
            at = open + 2;
            continue;
        }
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0) {
            return fail(QStringLiteral("< without matching >"));
        }
        // Lower-cased here, so file names also reach File items in lower case.
        const QString body = text.mid(open + 1, close - open - 1).toLower();
        at = close + 1;
        // "<>" is dropped without output or error.
        if (body.isEmpty()) {
            continue;
        }
        if (allDigits(body)) {
            const int code = controlCode(body);
            if (code < 0) {
                return fail(QStringLiteral("control code larger than 255"));
            }
            // The code joins the surrounding literal run: "ab<13>cd" gives one literal of five
            // characters.
            literal += QChar(char16_t(code));
            continue;
        }
        flushLiteral();
        if (body.startsWith(QStringLiteral("file: "))) {
            parsed.items.append({MacroItem::Kind::File, body.mid(6)});
        } else if (isKnownMacroTag(body)) {
            parsed.items.append({MacroItem::Kind::Tag, body});
        } else {
            return fail(QStringLiteral("unknown command: ") + body);
        }
    }
    flushLiteral();
    return parsed;
}
