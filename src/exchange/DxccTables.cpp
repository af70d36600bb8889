/*
 * Loads entries, country names and entity numbers from list files in the program folder and
 * answers prefix lookups. load keeps prefixes_ parallel to entries_, indexes them by first
 * character in byFirst_, and records the first blank prefix. match uses these indexes so that file
 * order decides which entry wins.
 */
#include "exchange/DxccTables.h"

#include <QFile>

#include "lists/CountryList.h"
#include "lists/FixedField.h"

DxccTables DxccTables::load(const QString& programFolder) {
    DxccTables t;
    t.entries_ = DxccList::readAll(DxccList::pathIn(programFolder));
    for (const DxccEntry& e : t.entries_) {
        QString prefix = e.prefix;
        // Fixed-width prefixes are padded with blanks, which would otherwise make startsWith fail.
        while (prefix.endsWith(u' ')) {
            prefix.chop(1);
        }
        if (prefix.isEmpty() && t.firstBlank_ < 0) {
            t.firstBlank_ = int(t.prefixes_.size());
        } else if (!prefix.isEmpty()) {
            t.byFirst_[prefix.at(0)].append(int(t.prefixes_.size()));
        }
        t.prefixes_.append(prefix);
    }
    for (const CountryEntry& c : CountryList::readAll(CountryList::pathIn(programFolder))) {
        t.names_.insert(c.entityKey(), c.name());
    }
    QFile numbers(numbersPathIn(programFolder));
    if (numbers.open(QIODevice::ReadOnly)) {
        while (!numbers.atEnd()) {
            // Each line is "prefix;number". A line without a positive number is skipped, and a
            // missing file leaves no numbers.
            const QList<QByteArray> parts = numbers.readLine().trimmed().split(';');
            bool ok = false;
            const int number = parts.size() >= 2 ? parts[1].toInt(&ok) : 0;
            if (ok && number > 0) {
                t.numbers_.insert(QString::fromLatin1(parts[0]), number);
            }
        }
    }
    return t;
}

QString DxccTables::numbersPathIn(const QString& programFolder) {
    return programFolder + QStringLiteral("/Lister/DxccNumbers.lst");
}

std::optional<DxccEntry> DxccTables::match(const QString& callsign) const {
    const QString call = FixedField::trimBlanks(callsign).toUpper();
    // Only entries whose prefix starts with the callsign's first character can match, and a
    // blank prefix matches from where it stands.
    const int blank = firstBlank_ < 0 ? int(entries_.size()) : firstBlank_;
    for (int i : byFirst_.value(call.isEmpty() ? QChar() : call.at(0))) {
        // The first blank prefix matches any call, so no entry after it can be reached; candidates
        // come in file order.
        if (i > blank) {
            break;
        }
        if (call.startsWith(prefixes_[i])) {
            return entries_[i];
        }
    }
    // When no candidate matches, the first blank entry is the fallback.
    if (firstBlank_ >= 0) {
        return entries_[firstBlank_];
    }
    return std::nullopt;
}

int DxccTables::entityNumber(const QString& entityPrefix) const {
    return numbers_.value(FixedField::trimBlanks(entityPrefix), 0);
}

QString DxccTables::entityPrefixOf(int number) const {
    // A linear search: the first key met with that number is returned, or an empty string when
    // there is none.
    for (auto it = numbers_.cbegin(); it != numbers_.cend(); ++it) {
        if (it.value() == number) {
            return it.key();
        }
    }
    return {};
}

QString DxccTables::countryName(const QString& entityPrefix) const {
    return names_.value(FixedField::trimBlanks(entityPrefix));
}
