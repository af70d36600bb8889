/*
 * Converts logbook records to ADIF QSO records and back. toAdif builds the standard fields in
 * standardFields, then runs that QSO through fromAdif. For each logbook field whose rebuilt text
 * differs from the record's own, it appends an APP_MORVIK_ field holding the original text.
 * fromAdif first checks CALL, QSO_DATE, TIME_ON and FREQ, and stops on the first bad one with the
 * field name and file line. It then fills the record field by field through store, which collects
 * notes on replaced characters and overlong values. Its last step lets any APP_MORVIK_ fields
 * overwrite what the standard fields produced.
 */
#include "exchange/AdifConvert.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "exchange/AdifBand.h"
#include "exchange/AdifMode.h"
#include "exchange/AdifText.h"
#include "exchange/DxccTables.h"
#include "geo/LocatorDistanceText.h"
#include "geo/Pelkor.h"
#include "lists/FixedField.h"

namespace AdifConvert {

namespace {

// The APP_MORVIK_ field that carries a logbook field's own text.
QString appFieldOf(LogField f) {
    // Both the round-trip check in toAdif and the restore loop at the end of fromAdif walk every
    // LogField through this map. A field that maps to an empty name is never written to, or read
    // from, an APP_MORVIK_ field.
    switch (f) {
        case LogField::QsoDateTime:
            return QStringLiteral("APP_MORVIK_DATETIME");
        case LogField::Callsign:
            return QStringLiteral("APP_MORVIK_CALL");
        case LogField::Name:
            return QStringLiteral("APP_MORVIK_NAME");
        case LogField::Qth:
            return QStringLiteral("APP_MORVIK_QTH");
        case LogField::RstSent:
            return QStringLiteral("APP_MORVIK_RST_SENT");
        case LogField::RstReceived:
            return QStringLiteral("APP_MORVIK_RST_RCVD");
        case LogField::Band:
            return QStringLiteral("APP_MORVIK_BAND");
        case LogField::QsoFrequency:
            return QStringLiteral("APP_MORVIK_FREQ");
        case LogField::SerialReceived:
            return QStringLiteral("APP_MORVIK_SRX");
        case LogField::Locator:
            return QStringLiteral("APP_MORVIK_LOCATOR");
        case LogField::Info:
            return QStringLiteral("APP_MORVIK_INFO");
        case LogField::TxPower:
            return QStringLiteral("APP_MORVIK_TX_PWR");
        case LogField::Iota:
            return QStringLiteral("APP_MORVIK_IOTA");
        case LogField::Mode:
            return QStringLiteral("APP_MORVIK_MODE");
        case LogField::ImdValue:
            return QStringLiteral("APP_MORVIK_IMD");
        case LogField::AudioFrequency:
            return QStringLiteral("APP_MORVIK_AUDIO_FREQ");
        default:
            return {};  // Dxcc, Latitude, Longitude always come from the lists
    }
}

// Only trailing spaces are removed; leading spaces and other trailing whitespace stay. So "AB  "
// becomes "AB" and " AB" is kept whole.
QString rightTrimmed(QString text) {
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}

// Callers upper-case the text first. A match on "EU005" or "EU-005" gives captures "EU" and "005".
// Export joins them with a hyphen, and import stores them without one.
const QRegularExpression& iotaPattern() {
    static const QRegularExpression re(QStringLiteral("^([A-Z]{2})-?(\\d{3})$"));
    return re;
}

// A CONT field is written only when the two letters taken from the Dxcc text are one of these
// seven codes.
const QStringList& continents() {
    static const QStringList list = {
        QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"), QStringLiteral("EU"),
        QStringLiteral("NA"), QStringLiteral("OC"), QStringLiteral("SA")};
    return list;
}

// The standard fields of a record, without the APP_MORVIK_ ones.
std::optional<AdifRecord> standardFields(const LogRecord& r, const DxccTables& tables,
                                         const StationData& station, QStringList& notes) {
    // Only a text of eight digits, a dash and six digits matches. Anything else leaves date and
    // time invalid, and the record is skipped further down.
    static const QRegularExpression dateTime(QStringLiteral("^(\\d{8})-(\\d{6})$"));
    const auto when = dateTime.match(r.trimmed(LogField::QsoDateTime));
    const QDate date =
        when.hasMatch() ? QDate::fromString(when.captured(1), QStringLiteral("yyyyMMdd")) : QDate();
    const QTime time =
        when.hasMatch() ? QTime::fromString(when.captured(2), QStringLiteral("HHmmss")) : QTime();
    // The callsign is checked before the date, so a record lacking both gets only the callsign
    // note. A callsign that is empty after ASCII conversion is also rejected.
    const QString call = AdifText::callsignToAscii(r.trimmed(LogField::Callsign));
    if (call.isEmpty()) {
        notes << QStringLiteral("no callsign: not exported");
        return std::nullopt;
    }
    // QDate and QTime reject out-of-range parts such as month 13 or minute 60. Years before 1930
    // are refused as well.
    if (!date.isValid() || date.year() < 1930 || !time.isValid()) {
        notes << QStringLiteral("date and time \"%1\" unreadable: not exported")
                     .arg(r.trimmed(LogField::QsoDateTime));
        return std::nullopt;
    }
    AdifRecord q;
    q.add(QStringLiteral("CALL"), call);
    // The captured digits are written as they stand. This is sound only because the check above
    // has already validated them.
    q.add(QStringLiteral("QSO_DATE"), when.captured(1));
    q.add(QStringLiteral("TIME_ON"), when.captured(2));

    // The frequency decides the band first. The record's band text counts only when the frequency
    // is blank, unconvertible or outside every band. This is the same rule as bandOf.
    const QString mhz = AdifText::kHzToMHz(r.trimmed(LogField::QsoFrequency));
    QString band = mhz.isEmpty() ? QString() : AdifBand::forMHz(mhz.toDouble());
    if (band.isEmpty()) {
        band = AdifBand::canonical(r.trimmed(LogField::Band));
    }
    q.add(QStringLiteral("BAND"), band);
    // A frequency of zero or below is left out of FREQ, though it was still tried for the band.
    if (!mhz.isEmpty() && mhz.toDouble() > 0) {
        q.add(QStringLiteral("FREQ"), mhz);
    }

    // An unknown or tune mode is still exported, as PSK/PSK31. The note tells the operator about
    // the substitution.
    const AdifMode mode = AdifMode::fromLogText(r.trimmed(LogField::Mode));
    if (mode.assumed) {
        notes << QStringLiteral("mode \"%1\" is no QSO mode: exported as PSK31")
                     .arg(r.trimmed(LogField::Mode));
    }
    q.add(QStringLiteral("MODE"), mode.mode);
    q.add(QStringLiteral("SUBMODE"), mode.submode);
    q.add(QStringLiteral("RST_SENT"), AdifText::toAscii(r.trimmed(LogField::RstSent)).trimmed());
    q.add(QStringLiteral("RST_RCVD"),
          AdifText::toAscii(r.trimmed(LogField::RstReceived)).trimmed());
    q.add(QStringLiteral("NAME"), AdifText::toAscii(r.trimmed(LogField::Name)).trimmed());
    q.add(QStringLiteral("QTH"), AdifText::toAscii(r.trimmed(LogField::Qth)).trimmed());
    q.add(QStringLiteral("COMMENT"), AdifText::toAscii(r.trimmed(LogField::Info)).trimmed());

    const QString locator = r.trimmed(LogField::Locator);
    // GRIDSQUARE takes the locator after "->" in a distance line, or the whole field when it is a
    // bare locator.
    q.add(QStringLiteral("GRIDSQUARE"), otherLocator(locator));
    QString myGrid = ownLocator(locator);
    // The station locator stands in only when the distance line names no own locator and that
    // locator is itself valid grid-square text.
    if (myGrid.isEmpty() && isGridSquare(station.locator)) {
        myGrid = station.locator.toUpper();
    }
    q.add(QStringLiteral("MY_GRIDSQUARE"), myGrid);

    // The DXCC number is written only when the tables return a positive one. COUNTRY falls back to
    // the Dxcc field text from character 9 on. The continent is taken from characters 6 and 7 of
    // that same field.
    const QString entity = r.entityKey();
    if (!entity.isEmpty()) {
        const int number = tables.entityNumber(entity);
        if (number > 0) {
            q.add(QStringLiteral("DXCC"), QString::number(number));
        }
        QString country = tables.countryName(entity);
        if (country.isEmpty()) {
            country = r.field(LogField::Dxcc).mid(9).trimmed();
        }
        q.add(QStringLiteral("COUNTRY"), AdifText::toAscii(country).trimmed());
        const QString continent = r.field(LogField::Dxcc).mid(6, 2);
        if (continents().contains(continent)) {
            q.add(QStringLiteral("CONT"), continent);
        }
    }

    // For example, IOTA text "eu-005" is upper-cased, matches and is written as "EU-005". Text
    // that does not match is dropped.
    const auto iota = iotaPattern().match(r.trimmed(LogField::Iota).toUpper());
    if (iota.hasMatch()) {
        q.add(QStringLiteral("IOTA"), iota.captured(1) + u'-' + iota.captured(2));
    }
    const QString power = r.trimmed(LogField::TxPower);
    // TX_PWR must be numeric and not negative; any other power text is not exported.
    if (AdifText::isNumber(power) && !power.startsWith(u'-')) {
        q.add(QStringLiteral("TX_PWR"), power);
    }
    const QString serial = r.trimmed(LogField::SerialReceived);
    // A digits-only serial goes to SRX. Any other serial goes to SRX_STRING.
    q.add(AdifText::isDigits(serial) ? QStringLiteral("SRX") : QStringLiteral("SRX_STRING"),
          AdifText::toAscii(serial).trimmed());

    // The same upper-cased ASCII callsign fills both STATION_CALLSIGN and OPERATOR.
    const QString own = AdifText::callsignToAscii(station.callsign.trimmed().toUpper());
    q.add(QStringLiteral("STATION_CALLSIGN"), own);
    q.add(QStringLiteral("OPERATOR"), own);
    return q;
}

// Notes a value that does not fit its field and stores it cut.
void store(LogRecord& r, LogField f, const QString& value, const QString& adifName,
           QStringList& notes) {
    // The value is first turned into record text, with any replaced characters noted. Its length
    // is then compared with the field width. For a width of 10 and a 12-character value, the note
    // quotes the full text and its first 10 characters. The full converted text is what is passed
    // to setField.
    bool replaced = false;
    const QString text = AdifText::toRecordText(value, &replaced);
    if (replaced) {
        notes << QStringLiteral("%1 \"%2\": characters outside ISO-8859-1 replaced")
                     .arg(adifName, value);
    }
    const int width = LogRecord::widthOf(f);
    if (text.size() > width) {
        notes << QStringLiteral("%1 \"%2\" cut to %3 characters: \"%4\"")
                     .arg(adifName, text)
                     .arg(width)
                     .arg(text.left(width));
    }
    r.setField(f, text);
}

// The standard field wins. The _INTL field is used only when the standard one is blank after
// trimming.
QString firstOf(const AdifRecord& q, const QString& name, const QString& other) {
    const QString v = q.value(name).trimmed();
    return v.isEmpty() ? q.value(other).trimmed() : v;
}

}  // namespace

bool isGridSquare(const QString& text) {
    // Letter case is ignored, and the pairs must run letters, digits, letters, digits. "JO65" and
    // "jo65hp" match. "JS65" fails because S lies past R, and "JO6" fails on its odd length.
    static const QRegularExpression re(
        QStringLiteral("^[A-Ra-r]{2}([0-9]{2}([A-Xa-x]{2}([0-9]{2})?)?)?$"));
    return re.match(text).hasMatch();
}

QString otherLocator(const QString& locatorField) {
    // The first non-space token after "->" is taken. Without an arrow, the whole trimmed field is
    // tried, so a bare "jo65" gives "JO65".
    static const QRegularExpression line(QStringLiteral("->\\s*(\\S+)"));
    const auto m = line.match(locatorField);
    const QString candidate = m.hasMatch() ? m.captured(1) : locatorField.trimmed();
    return isGridSquare(candidate) ? candidate.toUpper() : QString();
}

QString ownLocator(const QString& locatorField) {
    // Only a token directly at the start of the field, before "->", counts. It must also be valid
    // grid-square text.
    static const QRegularExpression line(QStringLiteral("^\\s*(\\S+)\\s*->"));
    const auto m = line.match(locatorField);
    return m.hasMatch() && isGridSquare(m.captured(1)) ? m.captured(1).toUpper() : QString();
}

QString bandOf(const LogRecord& record) {
    // Used by the import's duplicate key, so an existing record and an imported one reach their
    // band by the same rule.
    const QString mhz = AdifText::kHzToMHz(record.trimmed(LogField::QsoFrequency));
    const QString band = mhz.isEmpty() ? QString() : AdifBand::forMHz(mhz.toDouble());
    return band.isEmpty() ? AdifBand::canonical(record.trimmed(LogField::Band)) : band;
}

Exported toAdif(const LogRecord& record, const DxccTables& tables, const StationData& station) {
    Exported out;
    out.qso = standardFields(record, tables, station, out.notes);
    // On a skipped record the notes already say why, and qso stays empty.
    if (!out.qso) {
        return out;
    }
    // Whatever an import would not rebuild exactly travels in our own fields.
    const Imported back = fromAdif(*out.qso, tables, station.locator);
    // The rebuilt record was made with the station locator as own locator. So a distance line
    // rebuilt the same way needs no APP field. The comparison uses the full field texts, but the
    // value written is right-trimmed and escaped.
    for (int i = 0; i < kLogFieldCount; ++i) {
        const auto f = LogField(i);
        const QString app = appFieldOf(f);
        if (!app.isEmpty() && back.record.field(f) != record.field(f)) {
            out.qso->fields.append({app, AdifText::escape(rightTrimmed(record.field(f))), 0});
        }
    }
    return out;
}

Imported fromAdif(const AdifRecord& q, const DxccTables& tables, const QString& ownLocator) {
    Imported in;
    LogRecord& r = in.record;
    // The error field's own line is reported when the field exists; otherwise the QSO's line is
    // used. Callers must treat the returned record as unusable once error is set.
    auto fail = [&](const QString& field, const QString& what) {
        const AdifField* f = q.find(field);
        in.error = what;
        in.errorField = field;
        in.errorLine = f ? f->line : q.line;
        return in;
    };

    const QString call = q.value(QStringLiteral("CALL")).trimmed().toUpper();
    if (call.isEmpty()) {
        return fail(QStringLiteral("CALL"), QStringLiteral("the QSO has no callsign"));
    }
    const QString dateText = q.value(QStringLiteral("QSO_DATE")).trimmed();
    const QDate date = QDate::fromString(dateText, QStringLiteral("yyyyMMdd"));
    // The length check keeps the date to exactly eight characters before the year floor applies.
    if (dateText.size() != 8 || !date.isValid() || date.year() < 1930) {
        return fail(QStringLiteral("QSO_DATE"),
                    QStringLiteral("\"%1\" is no date (YYYYMMDD)").arg(dateText));
    }
    QString timeText = q.value(QStringLiteral("TIME_ON")).trimmed();
    // A four-digit time gets zero seconds, so "1830" becomes "183000".
    if (timeText.size() == 4) {
        timeText += QStringLiteral("00");
    }
    // The message quotes TIME_ON as written, not the padded text.
    if (timeText.size() != 6 || !AdifText::isDigits(timeText) ||
        !QTime::fromString(timeText, QStringLiteral("HHmmss")).isValid()) {
        return fail(QStringLiteral("TIME_ON"), QStringLiteral("\"%1\" is no time (HHMM or HHMMSS)")
                                                   .arg(q.value(QStringLiteral("TIME_ON"))));
    }
    const QString freq = q.value(QStringLiteral("FREQ")).trimmed();
    // A missing FREQ is allowed. A FREQ that cannot be converted to kHz rejects the whole QSO.
    if (!freq.isEmpty() && AdifText::mHzToKHz(freq).isEmpty()) {
        return fail(QStringLiteral("FREQ"),
                    QStringLiteral("\"%1\" is no frequency in MHz").arg(freq));
    }

    QStringList& notes = in.notes;
    // Set directly rather than through store: the text is built from already-checked digits, in
    // the same form that toAdif reads.
    r.setField(LogField::QsoDateTime, dateText + u'-' + timeText);
    store(r, LogField::Callsign, call, QStringLiteral("CALL"), notes);
    store(r, LogField::Name, firstOf(q, QStringLiteral("NAME"), QStringLiteral("NAME_INTL")),
          QStringLiteral("NAME"), notes);
    store(r, LogField::Qth, firstOf(q, QStringLiteral("QTH"), QStringLiteral("QTH_INTL")),
          QStringLiteral("QTH"), notes);
    store(r, LogField::RstSent, q.value(QStringLiteral("RST_SENT")).trimmed(),
          QStringLiteral("RST_SENT"), notes);
    store(r, LogField::RstReceived, q.value(QStringLiteral("RST_RCVD")).trimmed(),
          QStringLiteral("RST_RCVD"), notes);

    const QString kHz = AdifText::mHzToKHz(freq);
    const QString bandField = q.value(QStringLiteral("BAND")).trimmed();
    // On import, BAND takes priority, the reverse of export. "20M" becomes "20m". A non-ADIF band
    // text is kept as written with a note. FREQ decides the band only when BAND is absent.
    QString band = AdifBand::canonical(bandField);
    if (band.isEmpty() && !bandField.isEmpty()) {
        notes << QStringLiteral("BAND \"%1\" is no ADIF band: kept as written").arg(bandField);
        band = bandField;
    }
    if (band.isEmpty() && !freq.isEmpty()) {
        band = AdifBand::forMHz(freq.toDouble());
    }
    store(r, LogField::Band, band, QStringLiteral("BAND"), notes);
    store(r, LogField::QsoFrequency, kHz, QStringLiteral("FREQ"), notes);
    store(r, LogField::SerialReceived,
          firstOf(q, QStringLiteral("SRX"), QStringLiteral("SRX_STRING")), QStringLiteral("SRX"),
          notes);

    // With no table match, the Dxcc, latitude and longitude fields are not set here.
    if (const auto entry = tables.match(call)) {
        r.setField(LogField::Dxcc, entry->boxText());
        r.setField(LogField::Latitude, entry->latitude);
        r.setField(LogField::Longitude, entry->longitude);
    }

    QString other = q.value(QStringLiteral("GRIDSQUARE")).trimmed().toUpper();
    // Only the first eight characters are checked. So a ten-character locator whose first eight
    // are valid passes, and is cut to six below.
    if (!other.isEmpty() && !isGridSquare(other.left(8))) {
        notes << QStringLiteral("GRIDSQUARE \"%1\" is no locator: kept as written").arg(other);
        store(r, LogField::Locator, other, QStringLiteral("GRIDSQUARE"), notes);
    } else if (!other.isEmpty()) {
        if (other.size() > 6) {
            notes << QStringLiteral("GRIDSQUARE \"%1\" cut to 6 characters: \"%2\"")
                         .arg(other, other.left(6));
            other = other.left(6);
        }
        // MY_GRIDSQUARE is used when its first six characters are valid grid-square text.
        // Otherwise the caller's own locator is used, also cut to six.
        QString own = q.value(QStringLiteral("MY_GRIDSQUARE")).trimmed().toUpper().left(6);
        if (!isGridSquare(own)) {
            own = ownLocator.trimmed().toUpper().left(6);
        }
        Pelkor pelkor;
        pelkor.setFromLocator(own);
        pelkor.setToLocator(other);
        // A distance line is built only from two six-character locators that Pelkor accepts.
        // Otherwise the other locator alone is stored, for example "JO65".
        const bool line = other.size() == 6 && own.size() == 6 && pelkor.isValid();
        r.setField(LogField::Locator,
                   line ? LocatorDistanceText(pelkor.FromLocator(), pelkor.ToLocator(),
                                              pelkor.Distance(), pelkor.Bearing())
                        : other);
    }

    store(r, LogField::Info, firstOf(q, QStringLiteral("COMMENT"), QStringLiteral("COMMENT_INTL")),
          QStringLiteral("COMMENT"), notes);
    store(r, LogField::TxPower, q.value(QStringLiteral("TX_PWR")).trimmed(),
          QStringLiteral("TX_PWR"), notes);
    const QString iotaText = q.value(QStringLiteral("IOTA")).trimmed().toUpper();
    const auto iota = iotaPattern().match(iotaText);
    // A matching IOTA is stored without its hyphen ("EU005"). Other text is kept upper-cased as
    // written.
    store(r, LogField::Iota, iota.hasMatch() ? iota.captured(1) + iota.captured(2) : iotaText,
          QStringLiteral("IOTA"), notes);
    store(r, LogField::Mode,
          AdifMode::toLogText(q.value(QStringLiteral("MODE")), q.value(QStringLiteral("SUBMODE"))),
          QStringLiteral("MODE"), notes);

    // Our own fields carry the exact texts of a file we wrote.
    for (int i = 0; i < kLogFieldCount; ++i) {
        // This must run last: a file written by toAdif carries the exact original texts here. They
        // replace whatever the standard fields gave, after unescaping the values that toAdif
        // escaped.
        const auto f = LogField(i);
        const QString app = appFieldOf(f);
        if (!app.isEmpty() && q.has(app)) {
            r.setField(f, AdifText::unescape(q.value(app)));
        }
    }
    return in;
}

}  // namespace AdifConvert
