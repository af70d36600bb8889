#pragma once

#include <QString>
#include <QVector>

#include "logbook/Logbook.h"

// Appends records to a logbook all together or not at all: the file is rewritten through a
// temporary file that replaces it only when every record is written, so a failure or a crash
// leaves the logbook as it was. A trailing partial record (never written by the program) is
// dropped. Returns the number of the first new record; 0 and *error when nothing was added
// (also when the logbook changed while the new file was written).
int appendAllOrNothing(const Logbook& logbook, const QVector<LogRecord>& records, QString* error);
