#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "exchange/AdifRecord.h"
#include "logbook/LogRecord.h"

class DxccTables;

// A logbook record as an ADIF QSO and back.
//
// Standard fields: CALL, QSO_DATE, TIME_ON, BAND (from the frequency; the band text only when
// there is none), FREQ (MHz), MODE, SUBMODE, RST_SENT, RST_RCVD, NAME, QTH, COMMENT (the
// info), GRIDSQUARE and MY_GRIDSQUARE (out of the distance line), DXCC, COUNTRY and CONT (from
// the Dxcc field and the lists), IOTA, TX_PWR, SRX (SRX_STRING when not a number),
// STATION_CALLSIGN and OPERATOR. ADIF String data is ASCII: other characters are written out
// in ASCII (AdifText::toAscii); the ADIF _INTL fields may not stand in an .adi file.
//
// What the standard fields cannot carry exactly (the IMD value, the audio frequency, a tune
// or QPSK LSB mode text, a name with ø, a band text that is not an ADIF band, ...) goes into
// APP_MORVIK_ fields holding the field's own text, so a file of ours reads back into the same
// records. An import uses them over the standard fields; other programs ignore them.
namespace AdifConvert {

// Station data for the fields the logbook record does not hold.
struct StationData {
    QString callsign;  // STATION_CALLSIGN and OPERATOR; left out when empty
    QString locator;   // MY_GRIDSQUARE when the record's distance line names none
};

struct Exported {
    std::optional<AdifRecord> qso;  // nothing when the record cannot be exported
    QStringList notes;              // what was assumed or left out, for the operator
};
Exported toAdif(const LogRecord& record, const DxccTables& tables, const StationData& station);

struct Imported {
    LogRecord record;
    QStringList notes;  // cuts and replaced characters, one line each
    QString error;      // set when the QSO cannot be taken (no call, bad date, ...)
    QString errorField;
    int errorLine = 0;
};
// ownLocator: the station's locator for the distance line when the QSO names no
// MY_GRIDSQUARE.
Imported fromAdif(const AdifRecord& qso, const DxccTables& tables, const QString& ownLocator);

// The other station's locator in a Locator field: out of a distance line ("JO65HP -> JN88EI
// - 1234 Km 56°") or the field itself when it is a locator; upper case; empty otherwise.
QString otherLocator(const QString& locatorField);
// The own locator at the head of a distance line; empty when the field is no distance line.
QString ownLocator(const QString& locatorField);
// True for ADIF GridSquare data: 2, 4, 6 or 8 characters (AA, 00, AA, 00 pairs).
bool isGridSquare(const QString& text);

// The ADIF band of a record: from its QSO frequency, else its band text; empty when neither
// names a band. The band of the duplicate check.
QString bandOf(const LogRecord& record);

}  // namespace AdifConvert
