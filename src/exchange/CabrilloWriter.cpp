/*
 * Writes a contest log as a Cabrillo 3 file. writeCabrillo first checks the header with problem,
 * then writes the header lines, one QSO: line per record from cabrilloQsoLine, and END-OF-LOG:.
 * The lines are joined with CRLF and converted to Latin-1. token presses every column value into
 * ASCII without blanks, and frequencyColumn derives the frequency column from the kHz box or the
 * band. Missing frequencies and serials do not stop the export; they are gathered as notes in the
 * result.
 */
#include "exchange/CabrilloWriter.h"

#include <QRegularExpression>
#include <QSaveFile>

#include "exchange/AdifBand.h"
#include "exchange/AdifText.h"
#include "exchange/AdifWriter.h"
#include "logbook/Logbook.h"

QString CabrilloHeader::problem() const {
    // A value of only blanks counts as missing.
    if (contest.trimmed().isEmpty()) {
        return QStringLiteral("the contest name is missing");
    }
    if (callsign.trimmed().isEmpty()) {
        return QStringLiteral("the callsign is missing");
    }
    return {};
}

namespace CabrilloCategories {
QStringList operatorValues() {
    return {QStringLiteral("SINGLE-OP"), QStringLiteral("MULTI-OP"), QStringLiteral("CHECKLOG")};
}
QStringList assistedValues() {
    return {QStringLiteral("NON-ASSISTED"), QStringLiteral("ASSISTED")};
}
QStringList bandValues() {
    return {QStringLiteral("ALL"),        QStringLiteral("160M"),  QStringLiteral("80M"),
            QStringLiteral("40M"),        QStringLiteral("20M"),   QStringLiteral("15M"),
            QStringLiteral("10M"),        QStringLiteral("6M"),    QStringLiteral("2M"),
            QStringLiteral("222"),        QStringLiteral("432"),   QStringLiteral("902"),
            QStringLiteral("1.2G"),       QStringLiteral("LIGHT"), QStringLiteral("VHF-3-BAND"),
            QStringLiteral("VHF-FM-ONLY")};
}
QStringList modeValues() {
    return {QStringLiteral("DIGI"), QStringLiteral("RTTY"), QStringLiteral("MIXED"),
            QStringLiteral("CW"),   QStringLiteral("SSB"),  QStringLiteral("FM")};
}
QStringList powerValues() {
    return {QStringLiteral("LOW"), QStringLiteral("QRP"), QStringLiteral("HIGH")};
}
QStringList stationValues() {
    return {QStringLiteral("FIXED"),  QStringLiteral("PORTABLE"),   QStringLiteral("MOBILE"),
            QStringLiteral("ROVER"),  QStringLiteral("EXPEDITION"), QStringLiteral("HQ"),
            QStringLiteral("SCHOOL"), QStringLiteral("DISTRIBUTED")};
}
QStringList transmitterValues() {
    return {QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("LIMITED"),
            QStringLiteral("UNLIMITED"), QStringLiteral("SWL")};
}
QStringList qsoModeValues() {
    return {QStringLiteral("PK"), QStringLiteral("DG"), QStringLiteral("RY")};
}
}  // namespace CabrilloCategories

namespace {

// Frequency column: kHz below 30 MHz, the band designator above.
QString frequencyColumn(const LogRecord& r) {
    // When the box is empty or not a plain number, the band's lower edge is used instead.
    const QString mhzText = AdifText::kHzToMHz(r.trimmed(LogField::QsoFrequency));
    double mhz = mhzText.isEmpty() ? 0.0 : mhzText.toDouble();
    if (mhz <= 0.0) {
        mhz = AdifBand::lowerEdgeMHz(r.trimmed(LogField::Band));
    }
    if (mhz <= 0.0) {
        return {};
    }
    if (mhz < 30.0) {
        // Below 30 MHz the column is whole kHz: "14070.150" gives 14.07015 MHz and then 14070.
        return QString::number(qRound(mhz * 1000.0));
    }
    struct Designator {
        double from;
        const char* text;
    };
    static constexpr Designator kDesignators[] = {
        {50, "50"},       {70, "70"},       {144, "144"},     {222, "222"},   {420, "432"},
        {902, "902"},     {1240, "1.2G"},   {2300, "2.3G"},   {3300, "3.4G"}, {5650, "5.7G"},
        {10000, "10G"},   {24000, "24G"},   {47000, "47G"},   {75500, "75G"}, {119980, "122G"},
        {134000, "134G"}, {241000, "241G"}, {300000, "LIGHT"}};
    QString designator;
    // The table ascends, so the last entry at or below the frequency wins: 144.3 MHz gives "144"
    // and 435 MHz gives "432". From 30 up to 50 MHz no entry applies and the column is empty.
    for (const Designator& d : kDesignators) {
        if (mhz >= d.from) {
            designator = QString::fromLatin1(d.text);
        }
    }
    return designator;
}

// One column value: ASCII without blanks ("-" when empty).
QString token(const QString& text) {
    // callsignToAscii is used for every column, so a slashed zero becomes the digit 0. Blanks are
    // removed so each value stays one column, and "-" holds an empty column in place.
    QString t = AdifText::callsignToAscii(text.trimmed());
    t.remove(u' ');
    return t.isEmpty() ? QStringLiteral("-") : t;
}

QString headerValue(const QString& text) {
    // A multi-line value becomes one line: toAscii turns its line breaks into blanks and
    // simplified folds runs of blanks into one.
    return AdifText::toAscii(text).simplified();
}

}  // namespace

QString cabrilloQsoLine(int recordNumber, const LogRecord& r, const QString& ownCall,
                        const QString& qsoMode, QStringList* notes) {
    const QString when = r.trimmed(LogField::QsoDateTime);
    // The text is read by position: characters 0-3, 4-5 and 6-7 are year, month and day, character
    // 8 is skipped, and 9-12 are hours and minutes.
    const QString date = when.left(4) + u'-' + when.mid(4, 2) + u'-' + when.mid(6, 2);
    const QString time = when.mid(9, 4);
    QString freq = frequencyColumn(r);
    if (freq.isEmpty() && notes) {
        *notes << QStringLiteral("QSO %1: no frequency or band")
                      .arg(LogRecord::qsoNumberText(recordNumber));
    }
    // Record 7 gives "007", while 1234 stays "1234".
    const QString sentSerial = QStringLiteral("%1").arg(recordNumber, 3, 10, QLatin1Char('0'));
    const QString rcvdSerial = r.trimmed(LogField::SerialReceived);
    if (rcvdSerial.isEmpty() && notes) {
        *notes << QStringLiteral("QSO %1: no serial number received")
                      .arg(LogRecord::qsoNumberText(recordNumber));
    }
    // A positive width right-aligns and a negative one left-aligns with blanks, so the columns
    // line up. arg(date, time) fills %3 and %4, and trimmed drops the padding after the last
    // column.
    return QStringLiteral("QSO: %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(token(freq), 5)
        .arg(token(qsoMode).left(2), -2)
        .arg(date, time)
        .arg(token(ownCall.toUpper()), -13)
        .arg(token(r.trimmed(LogField::RstSent)), -3)
        .arg(sentSerial, -6)
        .arg(token(r.trimmed(LogField::Callsign)), -13)
        .arg(token(r.trimmed(LogField::RstReceived)), -3)
        .arg(token(rcvdSerial), -6)
        .trimmed();
}

CabrilloResult writeCabrillo(const Logbook& contestLog, const CabrilloHeader& h,
                             const QString& outPath) {
    CabrilloResult result;
    if (const QString problem = h.problem(); !problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    QStringList lines;
    // A header line is left out when its value is empty after conversion, as for an empty grid
    // locator.
    auto add = [&](const char* tag, const QString& value) {
        if (!headerValue(value).isEmpty()) {
            lines << QString::fromLatin1(tag) + QStringLiteral(": ") + headerValue(value);
        }
    };
    lines << QStringLiteral("START-OF-LOG: 3.0");
    add("CREATED-BY", QStringLiteral("Morvik ") + AdifWriter::programVersion());
    add("CONTEST", h.contest.toUpper());
    add("CALLSIGN", h.callsign.toUpper());
    add("CATEGORY-OPERATOR", h.categoryOperator);
    add("CATEGORY-ASSISTED", h.categoryAssisted);
    add("CATEGORY-BAND", h.categoryBand);
    add("CATEGORY-MODE", h.categoryMode);
    add("CATEGORY-POWER", h.categoryPower);
    add("CATEGORY-STATION", h.categoryStation);
    add("CATEGORY-TRANSMITTER", h.categoryTransmitter);
    add("GRID-LOCATOR", h.gridLocator.toUpper());
    add("NAME", h.name);
    add("EMAIL", h.email);
    add("OPERATORS", h.operators.toUpper());
    add("SOAPBOX", h.soapbox);
    // Each record adds one line and one to written, whatever notes it raises.
    contestLog.forEach([&](int number, const LogRecord& r) {
        lines << cabrilloQsoLine(number, r, h.callsign, h.qsoMode, &result.notes);
        ++result.written;
        return true;
    });
    lines << QStringLiteral("END-OF-LOG:");
    // The last line also ends in CRLF.
    const QByteArray text = lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
    QSaveFile out(outPath);
    // QSaveFile writes to a temporary file and replaces outPath only on commit, so any failed step
    // leaves the old file. written is then reset to 0, but the notes stay.
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(outPath, out.errorString());
        result.written = 0;
    }
    return result;
}
