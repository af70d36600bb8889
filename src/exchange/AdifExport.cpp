/*
 * Writes selected or all logbook records into one ADIF file. The whole text, header first and then
 * each exportable QSO, is built in memory. It is written through QSaveFile, so the target is
 * replaced only when the commit succeeds. Each note gets the record's QSO number in front of it.
 */
#include "exchange/AdifExport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "exchange/AdifWriter.h"
#include "exchange/DxccTables.h"
#include "logbook/Logbook.h"

AdifExportResult exportAdif(const Logbook& logbook, const QVector<int>& records,
                            const QString& outPath, const DxccTables& tables,
                            const AdifConvert::StationData& station, const QDateTime& now) {
    AdifExportResult result;
    QByteArray text = AdifWriter::header(now);
    // Shared by both record sources below. It counts each record as written or skipped and
    // prefixes each note with the record's QSO number.
    auto exportOne = [&](int number, const LogRecord& record) {
        const AdifConvert::Exported e = AdifConvert::toAdif(record, tables, station);
        for (const QString& note : e.notes) {
            result.notes
                << QStringLiteral("QSO %1: %2").arg(LogRecord::qsoNumberText(number), note);
        }
        if (e.qso) {
            text += AdifWriter::qso(*e.qso);
            ++result.written;
        } else {
            ++result.skipped;
        }
    };
    if (records.isEmpty()) {
        // The callback returns true for every record so that forEach goes on through the whole
        // logbook.
        logbook.forEach([&](int number, const LogRecord& record) {
            exportOne(number, record);
            return true;
        });
    } else {
        for (int number : records) {
            if (const auto record = logbook.read(number)) {
                exportOne(number, *record);
            } else {
                result.notes << QStringLiteral("QSO %1: no such record").arg(number);
                ++result.skipped;
            }
        }
    }
    QSaveFile out(outPath);
    // On any open, short-write or commit failure, written is reset to 0 because no file was
    // replaced. The skipped count and the notes are kept.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString());
        result.written = 0;
    }
    return result;
}

QString callsignOfLogbook(const QString& logbookPath) {
    static const QRegularExpression callsign(
        QStringLiteral("^(?=[A-Z0-9_]*[0-9])(?=[A-Z0-9_]*[A-Z])[A-Z0-9_]{3,}$"));
    const QString base = QFileInfo(logbookPath).completeBaseName().toUpper();
    return callsign.match(base).hasMatch() ? QString(base).replace(u'_', u'/') : QString();
}
