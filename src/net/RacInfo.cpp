/*
 * Looks a callsign up in the callbook folder's two text files and picks fields out of the record
 * found. setLookupCall stores the record in result_ and records in alt_ which file it came from.
 * The RacRecord functions take that result string and layout flag, split it on ";" at each call
 * and read fields by fixed index.
 */
#include "net/RacInfo.h"

#include <QFile>

#include "core/ProgramFolder.h"

namespace {
// The record of callsign in one callbook file; nothing when absent or unreadable.
std::optional<QString> findIn(const QString& path, const QString& callsign) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    while (!file.atEnd()) {
        // Each line is decoded as UTF-8 and trimmed, so the record returned has no line ending or
        // surrounding blanks.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // Only field 0 is compared, trimmed and without regard to case, so "xy1ab ;..." matches
        // "XY1AB"; the first matching line wins.
        if (line.section(QLatin1Char(';'), 0, 0).trimmed().compare(callsign, Qt::CaseInsensitive) ==
            0) {
            return line;
        }
    }
    return std::nullopt;
}

QString fieldAt(const QStringList& list, int index, bool& ok) {
    // Once a lookup fails, ok stays false, so a chain of calls reports failure if any index in it
    // was out of range.
    ok = ok && index < list.size();
    return ok ? list[index] : QString();
}
}  // namespace

void RacInfo::setLookupCall(const QString& callsign) {
    call_ = callsign.trimmed();
    // Cleared first, so an empty callsign leaves an empty result rather than the previous one.
    result_.clear();
    alt_ = false;
    if (call_.isEmpty()) {
        return;
    }
    const struct {
        const char* name;
        bool alt;
    } files[] = {{"Callbook.txt", false}, {"CallbookAlt.txt", true}};
    // The standard file comes before the alternate one. A missing or unreadable file yields
    // nothing from findIn, and the search moves on to the next file.
    for (const auto& file : files) {
        const QString path =
            ProgramFolder::resolveCaseInsensitive(cdPath_, QString::fromLatin1(file.name));
        if (auto record = findIn(path, call_)) {
            result_ = *record;
            alt_ = file.alt;
            return;
        }
    }
    // Reached only when neither file gave a matching record.
    result_ = QString::fromLatin1(kNoInfo);
}

QStringList RacRecord::resultLines(const QString& result) {
    const QStringList fields = result.split(QLatin1Char(';'));
    QStringList lines;
    if (fields.size() > 1) {
        const QStringList parts = fields[1].split(QLatin1Char(','));
        // Takes at most three parts: "Doe, John, Town" gives "Doe", "John" and "Town", and a field
        // 1 with one part gives one line.
        for (int i = 0; i < 3 && i < parts.size(); ++i) {
            lines.append(parts[i].trimmed());
        }
    }
    // Needs at least 13 fields; fields 11 and 12 go in untrimmed.
    if (fields.size() > 12) {
        lines.append(fields[11] + QLatin1Char(' ') + fields[12]);
    }
    return lines;
}

std::optional<QString> RacRecord::name(const QString& result, bool altLayout) {
    const QStringList fields = result.split(QLatin1Char(';'));
    bool ok = true;
    // Alternate layout reads field 24, standard reads part 0 of field 1. Any index out of range
    // makes ok false and the result nullopt.
    const QString value = altLayout
                              ? fieldAt(fields, 24, ok)
                              : fieldAt(fieldAt(fields, 1, ok).split(QLatin1Char(',')), 0, ok);
    return ok ? std::optional<QString>(value.trimmed()) : std::nullopt;
}

std::optional<QString> RacRecord::qth(const QString& result, bool altLayout) {
    const QStringList fields = result.split(QLatin1Char(';'));
    bool ok = true;
    if (altLayout) {
        // Both indices are checked before ok is read, so fewer than 13 fields give nullopt even
        // when field 3 exists.
        const QString town = fieldAt(fields, 3, ok).trimmed();
        const QString country = fieldAt(fields, 12, ok);
        return ok ? std::optional<QString>(town + QStringLiteral(", ") + country) : std::nullopt;
    }
    // Standard layout reads part 2 of field 1, so "Doe, John" with no town gives nullopt.
    const QString town = fieldAt(fieldAt(fields, 1, ok).split(QLatin1Char(',')), 2, ok);
    return ok ? std::optional<QString>(town.trimmed()) : std::nullopt;
}

QString RacRecord::mapInfo(const QString& result, bool altLayout) {
    if (result == QLatin1String(RacInfo::kNoInfo)) {
        return result;
    }
    const QStringList fields = result.split(QLatin1Char(';'));
    const QList<int> wanted = altLayout ? QList<int>{0, 1, 12} : QList<int>{0, 1, 2, 3};
    QStringList lines;
    for (const int index : wanted) {
        // Missing fields give empty lines, which keeps three or four lines whatever the record's
        // length.
        lines.append(index < fields.size() ? fields[index] : QString());
    }
    return lines.join(QLatin1Char('\n'));
}
