#pragma once

#include <QString>
#include <QStringList>

// The IOTA island lists, one 8-bit text file a continent in Lister/ ("AF.lst" ... "SA.lst"),
// one island group a line: reference;prefix;name;... Every line counts, an empty one too.
namespace IotaList {

struct Continent {
    const char* code;     // "AF"
    const char* caption;  // "Africa (AF)"
};
inline constexpr Continent kContinents[] = {
    {"AF", "Africa (AF)"},      {"AN", "Antarctic (AN)"},     {"AS", "Asian (AS)"},
    {"EU", "Europe (EU)"},      {"NA", "North America (NA)"}, {"OC", "Ocean (OC)"},
    {"SA", "South America (SA)"},
};

// The lines of a continent's file; none when it is missing.
QStringList readLines(const QString& listerFolder, const QString& code);
// Field 1, " - ", field 2 padded to 10 characters (a longer one in full), field 3; missing
// fields are empty.
QString displayLine(const QString& line);

}  // namespace IotaList
