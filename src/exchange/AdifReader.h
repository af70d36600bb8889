#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "exchange/AdifRecord.h"

// Reads an ADIF .adi file: an optional header (free text and fields, ended by <EOH>), then
// records of <NAME:LENGTH[:TYPE]>data fields, each ended by <EOR>. Tag names are taken in any
// case; text between fields and line ends of either kind are ignored. The file is UTF-8 when
// it decodes as such (a byte-order mark is skipped), ISO-8859-1 otherwise. In a UTF-8 file a
// field's length may count bytes (as the format says) or characters (as some loggers write):
// the count that ends the data where the next tag or the end of the file begins is taken.
struct AdifFile {
    AdifRecord header;
    QVector<AdifRecord> records;

    // Empty when the file was read; otherwise what is wrong, on which line and in which
    // field (the field may be empty when the fault lies between fields).
    QString error;
    int errorLine = 0;
    QString errorField;
    bool ok() const { return error.isEmpty(); }
    // "line 12, field CALL: ..." for messages.
    QString errorText() const;
};

namespace AdifReader {

AdifFile parse(const QByteArray& data);
// Reads the file at path; a file that cannot be opened gives an error on line 0.
AdifFile read(const QString& path);

}  // namespace AdifReader
