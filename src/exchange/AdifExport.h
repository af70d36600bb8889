#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "exchange/AdifConvert.h"

class DxccTables;
class Logbook;

// Writes logbook records into an ADIF .adi file.
struct AdifExportResult {
    int written = 0;
    int skipped = 0;    // records without a callsign or a readable date and time
    QStringList notes;  // "QSO 0007: ..." per assumption or skipped record
    QString error;      // set when the file could not be written (nothing was written)
    bool ok() const { return error.isEmpty(); }
};

// records: the record numbers to export in this order (the viewer's rows); empty = the whole
// logbook. The file is replaced as a whole, or left as it was on failure.
AdifExportResult exportAdif(const Logbook& logbook, const QVector<int>& records,
                            const QString& outPath, const DxccTables& tables,
                            const AdifConvert::StationData& station,
                            const QDateTime& now = QDateTime::currentDateTimeUtc());

// The station callsign a logbook file name implies ("OZ1ABC.dat" -> "OZ1ABC"); empty when
// the name is no callsign.
QString callsignOfLogbook(const QString& logbookPath);
