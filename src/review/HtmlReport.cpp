/*
 * Writes the viewer's grid as a fixed-width text report inside a minimal HTML page. lines() builds
 * a version header, a station line, a ruled title line and one line per grid row after row 0. Each
 * cell is padded through its mask by applyMask, and the whole row is escaped afterwards. Full uses
 * 106-dash rules and prints no count, while the other kinds use 85-dash rules and end with a row
 * count. write() saves the lines as Latin-1 with CR LF through QSaveFile.
 */
#include "review/HtmlReport.h"

#include <QSaveFile>

#include "review/LogViewModel.h"

namespace HtmlReport {

namespace {
const QString kLine85 = QString(85, u'-');
const QString kLine106 = QString(106, u'-');

struct Cell {
    int column;
    const char* mask;
};

// One escaped report line from a grid row: the cells through their masks; the last cell is
// never cut, as nothing follows it.
QString rowLine(const LogViewModel& grid, int row, std::initializer_list<Cell> cells) {
    QString line;
    int i = 0;
    for (const Cell& c : cells) {
        // The prefix increment makes i count cells from 1, so last is true only for the final cell
        // in the list.
        const bool last = ++i == int(cells.size());
        line += applyMask(grid.cell(row, c.column), QLatin1String(c.mask), !last);
    }
    return escape(line);
}

void appendRows(QStringList& out, const LogViewModel& grid, std::initializer_list<Cell> cells) {
    // Starts at 1 because grid row 0 is the title row, which the report replaces with its own
    // heading.
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        out << rowLine(grid, row, cells);
    }
}
}  // namespace

QString applyMask(const QString& text, const QString& mask, bool cut) {
    // The mask's first character is skipped without being read; only the run of "@" after it
    // counts as places.
    qsizetype runEnd = 1;  // after the "!"
    while (runEnd < mask.size() && mask.at(runEnd) == u'@') {
        ++runEnd;
    }
    const qsizetype places = runEnd - 1;
    const QString tail = mask.mid(runEnd);
    const QString shown = cut ? text.left(places) : text;
    // Take the mask "!@@@-", which has 3 places and the tail "-". "59" becomes "59 -". "5999"
    // becomes "599-" when cut and "5999-" when not cut, because leftJustified never shortens the
    // text.
    return shown.leftJustified(places, u' ') + tail;
}

QString escape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') {
            out += QStringLiteral("&amp;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            out += QStringLiteral("&gt;");
        } else if (c.unicode() > 126) {
            out += QStringLiteral("&#%1;").arg(c.unicode());
        } else {
            out += c;
        }
    }
    return out;
}

QStringList lines(Kind kind, const LogViewModel& grid, const Head& head) {
    QStringList out;
    out << QStringLiteral("<BODY LINK=#00FF00 VLINK=#008000 ALINK=#FF0000>");
    out << QStringLiteral("<font size=+2>Morvik ver.%1.%2%3</font><br>")
               .arg(head.major)
               .arg(head.minor)
               .arg(head.revision);
    // Counts the data rows without the title row, so a grid of 41 rows ends the report with "40
    // DXCC's".
    const int rows = grid.gridRowCount() - 1;
    if (kind == Kind::Full) {
        out << QStringLiteral("<pre>") << QStringLiteral("<font size=-1>");
        out << escape(QStringLiteral("Full Log - ") + head.callsign + QStringLiteral(" / ") +
                      head.name);
        out << kLine106
            << QStringLiteral(
                   "QSO#  Qsodate  UTC        Call      DXCC                      "
                   "S-RST-R   Locator Dist and Dir")
            << kLine106;
        appendRows(out, grid,
                   {{0, "!@@@@@@"},
                    {7, "!@@@@@@@@@@@@@@@@@@@@"},
                    {1, "!@@@@@@@@@@@"},
                    {2, "!@@@@@@@@@@@@@@@@@@@@@@@@ "},
                    {8, "!@@@-"},
                    {9, "!@@@   "},
                    {13, "!@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"}});
        return out;
    }
    out << QStringLiteral("<font size=-1>") << QStringLiteral("<pre>");
    // The caption, callsign and name are joined first and then escaped, as grid rows are.
    out << escape(head.caption + u' ' + head.callsign + QStringLiteral(" / ") + head.name);
    out << kLine85;
    switch (kind) {
        case Kind::Dxcc:
            out << QStringLiteral("DXCC  Kont  Country") << kLine85;
            appendRows(out, grid, {{0, "!@@@@@@"}, {1, "!@@@@@@"}, {2, "!@@@@@@@@@@@@@@@@@@@@@"}});
            out << kLine85 << QString::number(rows) + QStringLiteral(" DXCC's");
            break;
        case Kind::Iota:
            out << QStringLiteral("IOTA   DXCC") << kLine85;
            appendRows(out, grid, {{0, "!@@@@@@@"}, {1, "!@@@@@@@@@@@@@@@@@@@@@@@@@"}});
            out << kLine85 << QString::number(rows) + QStringLiteral(" IOTA Island's");
            break;
        case Kind::IotaView:
            out << QStringLiteral("IOTA  DXCC") << kLine85;
            appendRows(out, grid, {{0, "!@@@@@@"}, {1, "!@@@@@@"}});
            out << kLine85 << QString::number(rows) + QStringLiteral(" IOTA Island's");
            break;
        case Kind::Full:
            break;
    }
    out << kLine85;
    return out;
}

bool write(const QString& path, Kind kind, const LogViewModel& grid, const Head& head) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // By this point every line is plain ASCII (fixed literals, numbers and escaped text), so
    // toLatin1 keeps each character.
    for (const QString& line : lines(kind, grid, head)) {
        file.write(line.toLatin1());
        file.write("\r\n");
    }
    // commit replaces the target only when every write succeeded. Otherwise any earlier file stays
    // in place and false is returned.
    return file.commit();
}

}  // namespace HtmlReport
