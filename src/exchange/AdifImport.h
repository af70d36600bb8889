#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "logbook/LogRecord.h"

class DxccTables;
class Logbook;
struct AdifFile;

// What an ADIF import would add to a logbook, worked out before anything is written so the
// operator can look at it first (the preview) and the append can take all or none.
//
// A QSO already in the logbook, or earlier in the same file, with the same callsign, date,
// time to the minute and band is a duplicate: skipped and counted. Values longer than their
// field are cut and every cut is noted; the distance line is rebuilt from GRIDSQUARE and the
// own locator (the QSO's MY_GRIDSQUARE, else ownLocator); the Dxcc text and the position
// come from the lists.
struct AdifImportPlan {
    QVector<LogRecord> records;  // to append, in file order
    QVector<int> lines;          // the file line of each one
    int inFile = 0;              // QSOs in the file
    int duplicates = 0;
    QStringList notes;  // "line 12: NAME ... cut to 40 characters"
    QString error;      // the file or a QSO is unusable: nothing may be added
    bool ok() const { return error.isEmpty(); }
};

AdifImportPlan planAdifImport(const Logbook& logbook, const AdifFile& file,
                              const DxccTables& tables, const QString& ownLocator);

// Appends the plan's records all together; returns the number of the first new record, 0
// with *error when nothing was added.
int commitAdifImport(const Logbook& logbook, const AdifImportPlan& plan, QString* error);
