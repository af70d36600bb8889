/*
 * Imports an ADIF file in two steps. planAdifImport converts every QSO and drops duplicates
 * against the logbook and earlier QSOs in the file, without writing anything. commitAdifImport
 * then appends the planned records in one all-or-nothing step. A single bad QSO empties the plan.
 */
#include "exchange/AdifImport.h"

#include <QSet>

#include "exchange/AdifConvert.h"
#include "exchange/AdifReader.h"
#include "exchange/LogbookBatch.h"
#include "logbook/Logbook.h"

namespace {

// Callsign, date, time to the minute and band: what makes two records the same QSO.
QString duplicateKey(const LogRecord& r) {
    // Characters 9–12 of the eight-digit-dash-six-digit date-time text are hours and minutes, so
    // seconds are ignored. Two QSOs a few seconds apart on the same band and call count as one.
    const QString when = r.trimmed(LogField::QsoDateTime);
    return r.trimmed(LogField::Callsign).toUpper() + u'|' + when.left(8) + u'|' + when.mid(9, 4) +
           u'|' + AdifConvert::bandOf(r);
}

}  // namespace

AdifImportPlan planAdifImport(const Logbook& logbook, const AdifFile& file,
                              const DxccTables& tables, const QString& ownLocator) {
    AdifImportPlan plan;
    if (!file.ok()) {
        plan.error = file.errorText();
        return plan;
    }
    // Counts every QSO in the file, including duplicates and any after an error.
    plan.inFile = int(file.records.size());
    QSet<QString> known;
    // The seen set starts with every existing record.
    logbook.forEach([&](int, const LogRecord& r) {
        known.insert(duplicateKey(r));
        return true;
    });
    for (const AdifRecord& qso : file.records) {
        AdifConvert::Imported in = AdifConvert::fromAdif(qso, tables, ownLocator);
        // The first bad QSO discards everything gathered so far, keeping the plan's all-or-nothing
        // promise.
        if (!in.error.isEmpty()) {
            plan.error = QStringLiteral("line %1, field %2: %3")
                             .arg(in.errorLine)
                             .arg(in.errorField, in.error);
            plan.records.clear();
            plan.lines.clear();
            return plan;
        }
        for (const QString& note : in.notes) {
            plan.notes << QStringLiteral("line %1: %2").arg(qso.line).arg(note);
        }
        const QString key = duplicateKey(in.record);
        if (known.contains(key)) {
            ++plan.duplicates;
            continue;
        }
        // Adding each accepted key means a later repeat within the same file is also counted as a
        // duplicate.
        known.insert(key);
        plan.records.append(in.record);
        plan.lines.append(qso.line);
    }
    return plan;
}

int commitAdifImport(const Logbook& logbook, const AdifImportPlan& plan, QString* error) {
    if (!plan.ok()) {
        if (error) {
            *error = plan.error;
        }
        return 0;
    }
    // An error-free plan is appended in one call. An error plan never reaches the logbook.
    return appendAllOrNothing(logbook, plan.records, error);
}
