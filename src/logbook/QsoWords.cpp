/*
 * Small text rules for the QSO panel, as free functions that share no state. rawCallsign strips
 * portable parts. routeMonitorWord sorts a double-clicked RX Monitor word by its shape into a
 * target and the text that target takes. locatorInLine scans a received line for the other
 * station's locator, and both of these build on isLocatorWord. safeFileStem turns a callsign into
 * a usable file name.
 */
#include "logbook/QsoWords.h"

#include <QStringList>

namespace QsoWords {

namespace {
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isNumber(QStringView text) {
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}
}  // namespace

QString rawCallsign(const QString& callsign) {
    if (!callsign.contains(u'/')) {
        return callsign;
    }
    QString longest;
    // Example: "OZ/DL1XYZ/P" splits into OZ, DL1XYZ and P and gives DL1XYZ; for "PA/OZ" the strict
    // > keeps PA.
    for (const QString& part : callsign.split(u'/')) {
        if (part.size() > longest.size()) {
            longest = part;
        }
    }
    return longest;
}

QString capitalized(const QString& word) {
    if (word.isEmpty()) {
        return word;
    }
    return word.left(1).toUpper() + word.mid(1).toLower();
}

bool isLocatorWord(const QString& word) {
    // The size test comes first so at(2) and at(3) are in range: "JO65HP" passes, "DL1XYZ" fails
    // at X and "123456" fails as all digits.
    return word.size() == 6 && isDigit(word.at(2)) && isDigit(word.at(3)) && !isNumber(word);
}

MonitorWord routeMonitorWord(const QString& word, bool qthFlag) {
    QString w = word.trimmed();
    w.replace(QChar(216), u'0');
    // The order of the tests settles overlaps: a locator shape beats every other rule, then a
    // five-character word ending in three digits ("EU029") is an IOTA, and only after both does
    // Alt send the word to QTH.
    if (isLocatorWord(w)) {
        return {MonitorWordTarget::MonitorLocator, w.toUpper()};
    }
    if (w.size() == 5 && isNumber(QStringView(w).mid(2, 3))) {
        return {MonitorWordTarget::Iota, w.toUpper()};
    }
    if (qthFlag) {
        return {MonitorWordTarget::Qth, capitalized(w)};
    }
    bool digits = false;
    bool letters = false;
    bool others = false;
    // Letters are ASCII only, so "Søren" still goes to Name (ø counts as other); "599" goes to
    // RstReceived, "DL1XYZ" to the callsign, and "14.070" or an empty word to Nothing.
    for (QChar c : w) {
        digits = digits || isDigit(c);
        letters = letters || isLetter(c);
        others = others || (!isDigit(c) && !isLetter(c));
    }
    if (letters && !digits) {
        return {MonitorWordTarget::Name, capitalized(w)};
    }
    if (digits && !letters && !others) {
        return {MonitorWordTarget::RstReceived, w};
    }
    if (digits && letters) {
        return {MonitorWordTarget::MonitorCallsign, w.toUpper()};
    }
    return {};
}

std::optional<QString> locatorInLine(const QString& line, const QString& ownLocator) {
    const QString own = ownLocator.trimmed().toUpper();
    for (const QString& word : line.split(u' ', Qt::SkipEmptyParts)) {
        for (qsizetype at = 0; at + 6 <= word.size(); ++at) {
            const QStringView window = QStringView(word).mid(at, 6);
            // This returns at once and abandons all later words too: in "145.500" the first window
            // "145.50" ends the search.
            if (isNumber(window.left(2)) || isNumber(window.right(2))) {
                return std::nullopt;
            }
            if (isLocatorWord(window.toString())) {
                const QString found = window.toString().trimmed().toUpper();
                if (found != own) {
                    return found;
                }
                break;  // the own locator: the next word
            }
        }
    }
    return std::nullopt;
}

QString safeFileStem(const QString& callsign) {
    QString stem;
    for (QChar c : callsign.trimmed()) {
        if (c == u'/' || c == u'\\') {
            stem += u'-';
        } else if (c.unicode() >= 32 && c.unicode() != 127) {
            stem += c;
        }
    }
    // The "-" put in can never form a new "..", so the loop ends; "a...b" becomes "a-.b".
    while (stem.contains(QStringLiteral(".."))) {
        stem.replace(QStringLiteral(".."), QStringLiteral("-"));
    }
    return stem;
}

}  // namespace QsoWords
