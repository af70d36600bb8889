/*
 * Writes every grid row, title row included, as one ";"-joined line. field() quotes a cell only
 * when it holds a separator, a quote or a line break. write() saves the lines with CR LF through
 * QSaveFile.
 */
#include "review/LogExport.h"

#include <QSaveFile>

#include "lists/FixedField.h"
#include "logbook/Logbook.h"
#include "review/LogViewModel.h"

namespace LogExport {

QString notice() {
    return QStringLiteral(
        "This will export your log as a ; separated textfile, located in LOGDATA dir");
}

QString pathFor(const QString& logDataFolder, const QString& callsign) {
    // The last four characters of the logbook's file name for the callsign are dropped and ".txt"
    // is appended.
    return logDataFolder + u'/' + Logbook::fileNameFor(callsign).chopped(4) +
           QStringLiteral(".txt");
}

QString field(const QString& cell) {
    if (!cell.contains(u';') && !cell.contains(u'"') && !cell.contains(u'\n') &&
        !cell.contains(u'\r')) {
        return cell;
    }
    QString quoted = cell;
    // Inner quotes are doubled before the whole cell is wrapped, so a"b;c becomes "a""b;c".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString line(const LogViewModel& grid, int gridRow) {
    QString out;
    for (int c = 0; c < grid.gridColumnCount(); ++c) {
        if (c > 0) {
            out += u';';
        }
        out += field(grid.cell(gridRow, c));
    }
    return out;
}

bool write(const QString& path, const LogViewModel& grid) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int row = 0; row < grid.gridRowCount(); ++row) {
        // Each line goes through FixedField::toLatin1 before writing, and commit then replaces any
        // earlier file only if every write succeeded.
        file.write(FixedField::toLatin1(line(grid, row)));
        file.write("\r\n");
    }
    return file.commit();
}

}  // namespace LogExport
