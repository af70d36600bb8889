#pragma once

#include <QString>

#include "logbook/LogRecord.h"
#include "logbook/QsoValue.h"

// What an earlier contact with the station gives the QSO panel and the CheckLog window.
namespace PreviousContact {

// Name, QTH, DXCC, locator, info and IOTA from the record, trimmed, into the boxes the
// operator has left empty; what was typed stays. Callsign, reports and serial stay as well.
void fillEmptyBoxes(QsoValue& qso, const LogRecord& record);

// The CheckLog summary of the contact: eight lines, CR LF between them.
QString checkLogText(const QString& key, const LogRecord& record);

}  // namespace PreviousContact
