#pragma once

#include <QString>

class LogViewModel;

// The ";"-separated export of the viewer's grid: one line per grid row, the title row first,
// the cells of every column joined by ";", CR LF. A cell that holds ";", a double quote or a
// line break is quoted as CSV does ("..." with inner quotes doubled), so it stays one field.
namespace LogExport {

// The message shown before exporting.
QString notice();

// LogData file of the export: the own callsign (trimmed, kept inside the folder) + ".txt".
QString pathFor(const QString& logDataFolder, const QString& callsign);

QString field(const QString& cell);
QString line(const LogViewModel& grid, int gridRow);

// Writes every grid row to path (8-bit text), replacing any file there.
bool write(const QString& path, const LogViewModel& grid);

}  // namespace LogExport
