/*
 * Holds one record as 20 display strings, where row r maps to field r-1. The constructor fills row
 * 0 with the QSO number text and rows 1-19 with trimmed fields. The edit methods rewrite rows: a
 * callsign entry refreshes the DXCC and position rows, a locator entry rebuilds the distance line,
 * and list choices set band, frequency or mode. record() writes rows 1-19 back into a fresh
 * LogRecord.
 */
#include "review/LogRecordEditor.h"

#include <QFile>

#include "core/BlankText.h"
#include "geo/LocatorDistanceText.h"
#include "geo/Pelkor.h"
#include "lists/DxccList.h"

LogRecordEditor::LogRecordEditor(int qsoNumber, const LogRecord& record, Context context)
    : qso_(qsoNumber), context_(std::move(context)) {
    values_[0] = QStringLiteral("QSO # - ") + LogRecord::qsoNumberText(qsoNumber);
    for (int row = 1; row < kRows; ++row) {
        values_[row] = record.trimmed(LogField(row - 1));
    }
}

QString LogRecordEditor::title(int row) {
    return row == 0 ? QStringLiteral("QSO # *") : LogRecord::columnTitle(LogField(row - 1));
}

bool LogRecordEditor::isEditable(int row) {
    // The frequency, DXCC and position rows change only as side effects of band and callsign
    // entry.
    return row >= 1 && row < kRows && row != kFrequencyRow && row != kDxccRow &&
           row != kLatitudeRow && row != kLongitudeRow;
}

bool LogRecordEditor::hasList(int row) {
    return row == kBandRow || row == kModeRow;
}

bool LogRecordEditor::isUpperCase(int row) {
    return row == kCallsignRow || row == kLocatorRow;
}

int LogRecordEditor::nextRow(int row) {
    // Row 19 wraps to 1, so tabbing never lands on the QSO number row.
    return row + 1 >= kRows ? 1 : row + 1;
}

QString LogRecordEditor::editStart(int row, const QString& typed) const {
    // A first character above the blank starts the edit with that character alone, so "k" on the
    // callsign row gives "K". Empty input, or input that starts with a blank or control character,
    // keeps the present value.
    if (!typed.isEmpty() && typed.at(0).unicode() > u' ') {
        const QString first = typed.left(1);
        return isUpperCase(row) ? first.toUpper() : first;
    }
    return row == kLocatorRow ? otherLocatorIn(values_.at(row)) : values_.at(row);
}

void LogRecordEditor::enterText(int row, const QString& text) {
    if (row < 1 || row >= kRows) {
        return;
    }
    if (row == kLocatorRow) {
        // Only the other station's locator is edited; it is checked as the QSO panel checks
        // it and the line is rebuilt. An empty entry stays empty.
        const QString other = trimBlanks(text).toUpper();
        Pelkor pelkor;
        // When no distance text comes back, the trimmed, upper-cased locator itself is stored.
        values_[row] = locatorBoxDistanceText(pelkor, context_.ownLocator, other).value_or(other);
        return;
    }
    values_[row] = isUpperCase(row) ? text.toUpper() : text;
    if (row == kCallsignRow) {
        // When no DXCC entry matches, the DXCC and position rows keep their earlier values.
        if (const auto entry = DxccList::match(context_.dxccListPath, values_[row])) {
            values_[kDxccRow] = trimBlanks(entry->boxText());
            values_[kLatitudeRow] = trimBlanks(entry->latitude);
            values_[kLongitudeRow] = trimBlanks(entry->longitude);
        }
    }
}

void LogRecordEditor::chooseListLine(int row, const QString& line) {
    if (row == kBandRow) {
        const QStringList fields = line.split(u';');
        // A line "20;m;14070" gives band "20m" and frequency "14070". Missing fields give empty
        // text.
        values_[kBandRow] = fields.value(0) + fields.value(1);
        values_[kFrequencyRow] = fields.value(2);
    } else if (row == kModeRow) {
        values_[kModeRow] = line;
    }
}

LogRecord LogRecordEditor::record() const {
    LogRecord r;
    for (int row = 1; row < kRows; ++row) {
        r.setField(LogField(row - 1), values_.at(row));
    }
    return r;
}

QString LogRecordEditor::otherLocatorIn(const QString& value) {
    const qsizetype arrow = value.indexOf(QStringLiteral(" -> "));
    if (arrow < 0) {
        return trimBlanks(value);
    }
    // The 4 skips " -> ", so "X -> JO22 - 120 km" yields "JO22", and with no " - " after it the
    // rest of the value is taken.
    const qsizetype from = arrow + 4;
    const qsizetype dash = value.indexOf(QStringLiteral(" - "), from);
    return trimBlanks(dash < 0 ? value.mid(from) : value.mid(from, dash - from));
}

QStringList LogRecordEditor::readListFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Strips LF, CR LF or any trailing run of them; an empty line still becomes an empty
        // entry.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        lines << QString::fromLatin1(line);
    }
    return lines;
}
