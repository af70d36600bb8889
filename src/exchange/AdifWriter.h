#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "exchange/AdifRecord.h"

// Writes ADIF 3.1 .adi text: a header naming the program (ADIF_VER, PROGRAMID,
// PROGRAMVERSION, CREATED_TIMESTAMP) and one line per QSO ending in <EOR>. Field data must be
// ASCII (AdifConvert makes it so); the lengths count its characters.
class AdifWriter {
public:
    static constexpr const char* kAdifVersion = "3.1.4";
    static constexpr const char* kProgramId = "Morvik";

    static QString programVersion();  // "1.0.0.1"

    static QByteArray header(const QDateTime& createdUtc);
    static QByteArray field(const QString& name, const QString& value);
    static QByteArray qso(const AdifRecord& record);
};
