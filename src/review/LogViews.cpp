/*
 * Builds the DXCC, IOTA, e-mail and locator grids by walking every record of a LogRecordStore
 * once, from 1 to count(), each function returning rows of cell texts for LogViewModel.
 */
#include "review/LogViews.h"

#include <QHash>

#include "core/BlankText.h"
#include "geo/Pelkor.h"

namespace LogViews {

QVector<QStringList> dxccRows(const LogRecordStore& log) {
    QVector<QStringList> rows;
    // Keys the prefixes already listed, so only the first record of each entity makes a row.
    QHash<QString, int> listed;
    for (int n = 1; n <= log.count(); ++n) {
        const QString dxcc = log.record(n).field(LogField::Dxcc);
        const QString prefix = trimBlanks(dxcc.left(6));
        if (prefix.isEmpty() || listed.contains(prefix)) {
            continue;
        }
        listed.insert(prefix, rows.size());
        rows.append({prefix, trimBlanks(dxcc.mid(6, 3)), trimBlanks(trimBlanks(dxcc).mid(8))});
    }
    return rows;
}

QVector<QStringList> iotaRows(const LogRecordStore& log) {
    QVector<QStringList> rows;
    for (int n = 1; n <= log.count(); ++n) {
        const QString iota = log.trimmed(n, LogField::Iota);
        if (!iota.isEmpty()) {
            rows.append({iota, log.trimmed(n, LogField::Dxcc)});
        }
    }
    return rows;
}

QVector<QStringList> emailRows(const LogRecordStore& log) {
    QVector<QStringList> rows;
    for (int n = 1; n <= log.count(); ++n) {
        // The raw field is tested first, so records without "@" are skipped before their Info text
        // is decoded.
        if (!log.field(n, LogField::Info).contains('@')) {
            continue;
        }
        // Split at single blanks: runs of blanks give empty words, which hold no "@"; a record
        // with two addresses gives two rows.
        const QStringList words = log.record(n).field(LogField::Info).split(u' ');
        for (const QString& word : words) {
            if (word.contains(u'@')) {
                rows.append(
                    {LogRecord::qsoNumberText(n), log.trimmed(n, LogField::Callsign), word});
            }
        }
    }
    return rows;
}

QVector<QStringList> wwlRows(const LogRecordStore& log, const QString& ownLocator) {
    QVector<QStringList> rows;
    Pelkor pelkor;
    for (int n = 1; n <= log.count(); ++n) {
        const QString other = trimBlanks(log.trimmed(n, LogField::Locator).mid(10, 6));
        QString distance;
        if (!other.isEmpty()) {
            // Records without another locator still get a row, with locator and distance empty.
            pelkor.setFromLocator(trimBlanks(ownLocator));
            pelkor.setToLocator(other);
            distance = QString::number(pelkor.Distance()) + QStringLiteral(" Km");
        }
        rows.append(
            {LogRecord::qsoNumberText(n), log.trimmed(n, LogField::Callsign), other, distance});
    }
    return rows;
}

}  // namespace LogViews
