/*
 * Builds .adi text: field wraps a value as a length-prefixed tag, header writes the program fields
 * before <EOH>, and qso writes a record's fields on one line ended by <EOR>.
 */
#include "exchange/AdifWriter.h"

QString AdifWriter::programVersion() {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(MORVIK_VERSION_MAJOR)
        .arg(MORVIK_VERSION_MINOR)
        .arg(MORVIK_VERSION_PATCH)
        .arg(MORVIK_VERSION_REVISION);
}

QByteArray AdifWriter::field(const QString& name, const QString& value) {
    // The length counts Latin-1 bytes; for example, field("RST_SENT", "599") gives
    // "<RST_SENT:3>599".
    const QByteArray data = value.toLatin1();
    return '<' + name.toLatin1() + ':' + QByteArray::number(data.size()) + '>' + data;
}

QByteArray AdifWriter::header(const QDateTime& createdUtc) {
    QByteArray out = "ADIF export of a Morvik logbook\n";
    out += field(QStringLiteral("ADIF_VER"), QString::fromLatin1(kAdifVersion)) + '\n';
    out += field(QStringLiteral("PROGRAMID"), QString::fromLatin1(kProgramId)) + '\n';
    out += field(QStringLiteral("PROGRAMVERSION"), programVersion()) + '\n';
    out += field(QStringLiteral("CREATED_TIMESTAMP"),
                 createdUtc.toUTC().toString(QStringLiteral("yyyyMMdd HHmmss"))) +
           '\n';
    out += "<EOH>\n";
    return out;
}

QByteArray AdifWriter::qso(const AdifRecord& record) {
    QByteArray out;
    for (const AdifField& f : record.fields) {
        // The blank after each field is text between fields, which readers skip.
        out += field(f.name, f.value) + ' ';
    }
    out += "<EOR>\n";
    return out;
}
