#pragma once

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

#include "lists/DxccList.h"

// The program folder's DXCC lists held in memory for one export or import, so thousands of
// records need not walk the files once each: dxcc.lst (the prefix rule), Country.lst (entity
// names) and DxccNumbers.lst (the ADIF entity number of each entity prefix, lines
// "PREFIX;NUMBER"). A missing list simply finds nothing.
class DxccTables {
public:
    DxccTables() = default;
    static DxccTables load(const QString& programFolder);
    static QString numbersPathIn(const QString& programFolder);  // Lister/DxccNumbers.lst

    // The first dxcc.lst entry whose prefix starts the trimmed, upper-cased callsign.
    std::optional<DxccEntry> match(const QString& callsign) const;
    // The ADIF entity number of an entity prefix (trimmed); 0 when unknown.
    int entityNumber(const QString& entityPrefix) const;
    // Entity prefix of an ADIF entity number; empty when unknown.
    QString entityPrefixOf(int number) const;
    // The Country.lst name of an entity prefix, trimmed; empty when unknown.
    QString countryName(const QString& entityPrefix) const;

private:
    QVector<DxccEntry> entries_;
    QVector<QString> prefixes_;  // each entry's prefix without trailing blanks
    // Entry numbers by the first character of their prefix, in file order; a blank prefix
    // (which matches every callsign) is kept apart.
    QHash<QChar, QVector<int>> byFirst_;
    int firstBlank_ = -1;
    QHash<QString, int> numbers_;
    QHash<QString, QString> names_;
};
