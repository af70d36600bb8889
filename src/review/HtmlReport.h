#pragma once

#include <QString>
#include <QStringList>

class LogViewModel;

// "Log.html": a fixed-width text report of the viewer's grid (in its present order) in a
// minimal HTML page. Lines end in CR LF. Cell texts are padded by column masks: "!" followed
// by n "@" writes the text left-aligned in n places, and what follows the "@" run is written
// as it stands. Every text that came from the log or the station data is escaped for the
// page ("&", "<", ">", and characters beyond ASCII as numeric references) after it has been
// padded, so the columns line up as in the raw text and the file is plain ASCII.
namespace HtmlReport {

enum class Kind {
    Full,      // the full log
    Dxcc,      // the DXCC entities
    Iota,      // the IOTA references ("Html" on the IOTA view)
    IotaView,  // the report the IOTA view command writes as it builds the grid
};

struct Head {
    QString caption;   // the viewer's caption
    QString callsign;  // own callsign
    QString name;      // own name
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The text in the mask's places: padded with blanks, cut to them when cut is set (a cell
// followed by another), then the mask's literal tail.
QString applyMask(const QString& text, const QString& mask, bool cut = true);

// "&", "<" and ">" as entities, characters beyond ASCII as numeric references.
QString escape(const QString& text);

// The report's lines for the grid.
QStringList lines(Kind kind, const LogViewModel& grid, const Head& head);

// Writes the report to path, replacing any file there. False when it cannot be written.
bool write(const QString& path, Kind kind, const LogViewModel& grid, const Head& head);

}  // namespace HtmlReport
