#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The callbook reader: a callbook data folder (a mounted callbook CD or a copy of it) looked
// up by callsign, offering the four properties the look-up windows use.
//
// The folder holds two text files (UTF-8, one record a line, fields separated by ";", field 0
// the callsign; lines that are empty or start with "#" are skipped; file names matched
// without regard to case):
//   Callbook.txt     the standard layout (AltLayout false), at least 13 fields:
//                     1 "Surname, First name, Town", 2 street, 3 town, 11 postal code,
//                     12 state or country; the others are free.
//   CallbookAlt.txt  the alternate layout (AltLayout true), at least 25 fields:
//                     1 "Surname, First name, Town", 3 town, 11 postal code, 12 country,
//                     24 the operator's name as it is used on the air.
// Callbook.txt is searched first; the first record whose callsign equals the look-up
// callsign (compared without regard to case) is the result.
class RacInfo {
public:
    static constexpr auto kNoInfo = "No info available";

    void setCdPath(const QString& path) { cdPath_ = path; }
    const QString& cdPath() const { return cdPath_; }
    // Setting the callsign looks it up.
    void setLookupCall(const QString& callsign);
    const QString& lookupCall() const { return call_; }
    // Empty (no callsign set), "No info available" (not found, or no readable callbook in
    // the folder), or the record found.
    const QString& lookupResult() const { return result_; }
    // The record found has the alternate layout.
    bool altLayout() const { return alt_; }

private:
    QString cdPath_;
    QString call_;
    QString result_;
    bool alt_ = false;
};

// What the look-up windows take from a record.
namespace RacRecord {

// The result window's lines: parts 0, 1 and 2 of field 1 (trimmed) and field 11 + " " +
// field 12; a missing field or part skips its line.
QStringList resultLines(const QString& result);
// "Copy to Log": the name and the QTH; nothing where the fields are missing.
std::optional<QString> name(const QString& result, bool altLayout);
std::optional<QString> qth(const QString& result, bool altLayout);
// The map's information text for a station: fields 0, 1 and 12 (alternate layout) or 0, 1,
// 2 and 3, one a line; "No info available" stays as it is.
QString mapInfo(const QString& result, bool altLayout);

}  // namespace RacRecord
