#pragma once

#include <QString>
#include <QStringList>

class Logbook;

// What a Cabrillo 3 header needs beyond the contest log's records; the operator gives it.
struct CabrilloHeader {
    QString contest;   // CONTEST:, required
    QString callsign;  // CALLSIGN:, required
    QString categoryOperator = QStringLiteral("SINGLE-OP");
    QString categoryAssisted = QStringLiteral("NON-ASSISTED");
    QString categoryBand = QStringLiteral("ALL");
    QString categoryMode = QStringLiteral("DIGI");
    QString categoryPower = QStringLiteral("LOW");
    QString categoryStation = QStringLiteral("FIXED");
    QString categoryTransmitter = QStringLiteral("ONE");
    QString gridLocator;  // GRID-LOCATOR:, left out when empty
    QString name;         // NAME:
    QString email;        // EMAIL:
    QString operators;    // OPERATORS:
    QString soapbox;      // SOAPBOX:
    // The mode column of the QSO: lines. "PK" as PSK contest sponsors ask for it; Cabrillo 3
    // itself names digital modes "DG".
    QString qsoMode = QStringLiteral("PK");

    // Empty when the header can be written; else what is missing.
    QString problem() const;
};

// Category values the header dialog offers (Cabrillo 3).
namespace CabrilloCategories {
QStringList operatorValues();
QStringList assistedValues();
QStringList bandValues();
QStringList modeValues();
QStringList powerValues();
QStringList stationValues();
QStringList transmitterValues();
QStringList qsoModeValues();
}  // namespace CabrilloCategories

struct CabrilloResult {
    int written = 0;
    QStringList notes;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// One QSO: line of a contest-log record, fixed columns:
//   QSO: freq  mo date       time call          rst exch   call          rst exch
// freq: kHz below 30 MHz, else the band designator (50, 144, 432, 1.2G, ...); sent exchange:
// RST sent and our serial number, which is the record number (at least three digits, as the
// serial macro writes it); received exchange: RST received and the serial number received.
QString cabrilloQsoLine(int recordNumber, const class LogRecord& record, const QString& ownCall,
                        const QString& qsoMode, QStringList* notes = nullptr);

// Writes the whole contest log as a Cabrillo 3 file (CRLF line ends). The file is replaced
// as a whole, or left as it was on failure.
CabrilloResult writeCabrillo(const Logbook& contestLog, const CabrilloHeader& header,
                             const QString& outPath);
