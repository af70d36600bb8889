/*
 * Converts text between the logbook's ISO-8859-1 fields and ADIF data, and checks and rescales
 * numbers. toAscii and toRecordText walk the text by code point and use two fallbacks in opposite
 * order: spelledOut, a fixed table of spellings, and baseLetters, which drops accents by Unicode
 * decomposition. escape and unescape undo each other for Latin-1 text. The frequency conversions
 * move a decimal point as text, so no digit is lost to floating point.
 */
#include "exchange/AdifText.h"

#include <QRegularExpression>

namespace {

// Spellings for letters that have no accent-free base letter.
QString spelledOut(char32_t c) {
    switch (c) {
        case U'Æ':
            return QStringLiteral("AE");
        case U'æ':
            return QStringLiteral("ae");
        case U'Ø':
            return QStringLiteral("OE");
        case U'ø':
            return QStringLiteral("oe");
        case U'Å':
            return QStringLiteral("AA");
        case U'å':
            return QStringLiteral("aa");
        case U'Ä':
            return QStringLiteral("AE");
        case U'ä':
            return QStringLiteral("ae");
        case U'Ö':
            return QStringLiteral("OE");
        case U'ö':
            return QStringLiteral("oe");
        case U'Ü':
            return QStringLiteral("UE");
        case U'ü':
            return QStringLiteral("ue");
        case U'ß':
            return QStringLiteral("ss");
        case U'Þ':
            return QStringLiteral("TH");
        case U'þ':
            return QStringLiteral("th");
        case U'Ð':
            return QStringLiteral("D");
        case U'ð':
            return QStringLiteral("d");
        case U'Œ':
            return QStringLiteral("OE");
        case U'œ':
            return QStringLiteral("oe");
        case U'Ł':
            return QStringLiteral("L");
        case U'ł':
            return QStringLiteral("l");
        case U'°':
            return QStringLiteral(" deg");
        default:
            return {};
    }
}

// The character without its accents (NFD, combining marks dropped); empty when nothing is
// left.
QString baseLetters(char32_t c) {
    // For é the NFD form is e followed by a combining acute, so "e" is left. A letter that does
    // not decompose, such as Ł, comes back unchanged and gives an empty result.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    QString base;
    for (QChar d : decomposed) {
        if (d.category() != QChar::Mark_NonSpacing) {
            base.append(d);
        }
    }
    return base == QString::fromUcs4(&c, 1) ? QString() : base;
}

bool isPrintableAscii(char32_t c) {
    return c >= 0x20 && c <= 0x7E;
}

}  // namespace

namespace AdifText {

QString toAscii(const QString& text) {
    QString out;
    // Code points keep a character outside the BMP as one unit, so it gives one "?" rather than
    // two.
    for (char32_t c : text.toUcs4()) {
        if (isPrintableAscii(c)) {
            out.append(QChar(c));
        } else if (c < 0x20 || c == 0x7F) {
            out.append(u' ');
        } else if (const QString s = spelledOut(c); !s.isEmpty()) {
            out.append(s);
        } else if (const QString b = baseLetters(c);
                   !b.isEmpty() && b.size() == 1 && isPrintableAscii(b.at(0).unicode())) {
            out.append(b);
        } else {
            out.append(u'?');
        }
    }
    return out;
}

QString callsignToAscii(const QString& text) {
    QString zeros = text;
    // Slashed zeros become digits first, since toAscii would spell Ø as "OE".
    zeros.replace(QChar(0xD8), u'0').replace(QChar(0xF8), u'0');
    return toAscii(zeros);
}

QString escape(const QString& latin1Text) {
    QString out;
    for (QChar c : latin1Text) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u <= 0x7E && u != '%') {
            out.append(c);
        } else {
            // A character above 0xFF is written as the code of "?", "%3F". For example, "50%"
            // gives "50%25" and ø gives "%F8"; toUpper only affects the hex letters.
            const int code = u > 0xFF ? int('?') : int(u);
            out.append(QStringLiteral("%%1").arg(code, 2, 16, QLatin1Char('0')).toUpper());
        }
    }
    return out;
}

QString unescape(const QString& data) {
    QString out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        bool ok = false;
        // i + 2 is the index of the second hex digit. An escape cut short at the end, or one with
        // a non-hex digit such as "%4G", is copied as it stands.
        if (data.at(i) == u'%' && i + 2 < data.size()) {
            const int code = data.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(QChar(code));
                i += 2;
                continue;
            }
        }
        out.append(data.at(i));
    }
    return out;
}

QString toRecordText(const QString& text, bool* changed) {
    QString out;
    bool replaced = false;
    for (char32_t c : text.toUcs4()) {
        // Any character outside ISO-8859-1 sets changed, even when it maps to a letter.
        if (c <= 0xFF) {
            out.append(QChar(c));
            continue;
        }
        replaced = true;
        // Here accent removal comes first, so č gives c. Œ and Ł do not decompose, so spelledOut
        // gives "OE" and "L".
        const QString b = baseLetters(c);
        if (!b.isEmpty() && b.size() == 1 && b.at(0).unicode() <= 0xFF) {
            out.append(b);
        } else if (const QString s = spelledOut(c); !s.isEmpty()) {
            out.append(s);
        } else {
            out.append(u'?');
        }
    }
    if (changed) {
        *changed = replaced;
    }
    return out;
}

bool isNumber(const QString& text) {
    // Accepts "14.", ".5" and "-3". Rejects an empty string, a plus sign and exponents such as
    // "1e3".
    static const QRegularExpression re(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    return re.match(text).hasMatch();
}

bool isDigits(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d+$"));
    return re.match(text).hasMatch();
}

namespace {

// Moves the decimal point of a non-negative decimal number by shift places (positive: to the
// right), keeping every digit written.
QString shiftPoint(const QString& number, int shift) {
    if (!isNumber(number) || number.startsWith(u'-')) {
        return {};
    }
    const qsizetype dot = number.indexOf(u'.');
    QString whole = dot < 0 ? number : number.left(dot);
    QString fraction = dot < 0 ? QString() : number.mid(dot + 1);
    if (shift > 0) {
        // Shift right: "14.07" by 3 pads the fraction to "070", so whole becomes "14070" and the
        // fraction is empty.
        fraction = fraction.leftJustified(shift, u'0');
        whole += fraction.left(shift);
        fraction = fraction.mid(shift);
    } else {
        // Shift left: in "14070.150" by -3, whole keeps at least one digit more than the shift,
        // and its last three digits "070" move ahead of the fraction, giving "14" and "070150".
        // ".5" pads to "0000" and ends as "0.0005".
        whole = whole.rightJustified(-shift + 1, u'0');
        fraction = whole.right(-shift) + fraction;
        whole.chop(-shift);
    }
    while (whole.size() > 1 && whole.startsWith(u'0')) {
        whole.remove(0, 1);
    }
    if (whole.isEmpty()) {
        whole = QStringLiteral("0");
    }
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

}  // namespace

QString kHzToMHz(const QString& kHz) {
    return shiftPoint(kHz, -3);
}

QString mHzToKHz(const QString& mHz) {
    return shiftPoint(mHz, 3);
}

}  // namespace AdifText
