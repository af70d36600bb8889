// ADIF export and import of the logbook: the round trip, the fields and their ADIF data
// types, real-world files, duplicates, and files that must add nothing.

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ExchangeFixture.h"
#include "exchange/AdifConvert.h"
#include "exchange/AdifExport.h"
#include "exchange/AdifImport.h"
#include "exchange/AdifReader.h"
#include "exchange/AdifText.h"
#include "lists/DxccList.h"

using namespace ExchangeFixture;

namespace {

// The round-trip logbook: every mode of the mode selector, several bands, and the texts the
// standard fields cannot carry as they stand.
QVector<LogRecord> roundTripRecords() {
    const QString lsb = QStringLiteral("QPSK LSB");
    // Order matters here. The data rows of exportedFields pick records by their 0-based index, and
    // the round trip reads them back as logbook records 1 to 10. The first record's info holds ";"
    // and "<EOR>", which the export must carry as data without ending the record.
    return {
        record({"OZ1ABC", "20240105-101530", "20m", "14070.150", "BPSK", "JO55WM", "Jens", "",
                "EU029", "tnx fer QSO; 73 <EOR>"}),
        record({"DL1XYZ", "20240105-103000", "40m", "7040.150", "QPSK USB", "JO62QM"}),
        record({"G4ABC", "20240106-235959", "80m", "3580.150", lsb, "IO91WM", "Jørgen Ærø"}),
        record({"JA1XYZ", "20240107-000000", "15m", "21070.150", "PSK63", "PM95"}),
        record({"W1AW", "20240108-120000", "10m", "28120.150", "TUNE", "", "", "007"}),
        record({"VK2AB", "20240109-063000", "17m", "18100.150", "TUNE /CWID", "QF56OD"}),
        record({"SM5XYZ", "20240110-181500", "6m", "50290", "BPSK", "near Oslo"}),
        record({"OH2AB", "20240111-191500", "2m", "144138.000", "BPSK", "KP20LE", "", "12A"}),
        record({"EA8XX", "20240112-201500", "20m", "", "BPSK"}),            // band text only
        record({"QQ9ZZ", "20240113-211500", "20m PSK", "14070", "PSK63"}),  // no entity
    };
}

// Latin-1 turns each byte into one character, so the byte lengths in ADIF tags line up with string
// positions in an ASCII export.
QString text(const QString& path) {
    return QString::fromLatin1(fileBytes(path));
}

// The data of the first field of that name in one exported QSO line.
QString fieldIn(const QString& line, const QString& name) {
    // The digits in the tag decide how many characters are taken after it. For
    // "<CALL:6>OZ1ABC<..." the result is "OZ1ABC". Matching is case-sensitive, and "(none)" marks
    // an absent field so that data rows can test for absence.
    const QRegularExpression re(QStringLiteral("<%1:(\\d+)>").arg(name));
    const auto m = re.match(line);
    return m.hasMatch() ? line.mid(m.capturedEnd(), m.captured(1).toInt())
                        : QStringLiteral("(none)");
}

}  // namespace

// QtTest calls init before every test function and every data row, so each case works in its own
// empty temporary folder, reached through dir_.
class TestExchangeAdif : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Assigning a new folder destroys the previous one, and QTemporaryDir removes its contents
        // by default.
        tmp_ = std::make_unique<QTemporaryDir>();  // a fresh folder for every case
        QVERIFY(tmp_->isValid());
    }

    void roundTripGivesTheSameRecords() {
        const Logbook source(dir_.filePath("OZ1ABC.dat"));
        const QVector<LogRecord> records = roundTripRecords();
        for (const LogRecord& r : records) {
            QVERIFY(source.append(r) > 0);
        }
        const QString adi = dir_.filePath("out.adi");
        // An empty row list exports every record, since written must equal the full count. The
        // station info supplies the station call and the own locator.
        const auto exported = exportAdif(source, {}, adi, tables(), {"OZ1ABC", "JO65HP"});
        QVERIFY2(exported.ok(), qPrintable(exported.error));
        QCOMPARE(exported.written, records.size());

        const Logbook target(dir_.filePath("empty.dat"));
        // Planning leaves the target untouched. No notes means every field made the trip without a
        // lossy conversion.
        const auto plan = planAdifImport(target, AdifReader::read(adi), tables(), "JO65HP");
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QCOMPARE(plan.duplicates, 0);
        QVERIFY2(plan.notes.isEmpty(), qPrintable(plan.notes.join('\n')));
        QString error;
        // Commit returns 1 once the plan is written. The bad-file cases show it returning 0 on a
        // failed plan.
        QCOMPARE(commitAdifImport(target, plan, &error), 1);
        QCOMPARE(target.count(), records.size());
        // Logbook records are numbered from 1, so record n pairs with records[n - 1]. Every field
        // is compared, including Dxcc, position and the distance line, which import must rebuild
        // to exactly the same text.
        for (int n = 1; n <= records.size(); ++n) {
            const LogRecord back = *target.read(n);
            for (int f = 0; f < kLogFieldCount; ++f) {
                QVERIFY2(back.field(LogField(f)) == records[n - 1].field(LogField(f)),
                         qPrintable(QStringLiteral("record %1 %2: \"%3\" became \"%4\"")
                                        .arg(n)
                                        .arg(LogRecord::columnTitle(LogField(f)))
                                        .arg(records[n - 1].field(LogField(f)).trimmed())
                                        .arg(back.field(LogField(f)).trimmed())));
            }
        }
        // Importing the same file again adds nothing: every QSO is a duplicate.
        const auto again = planAdifImport(target, AdifReader::read(adi), tables(), "JO65HP");
        // The second plan only counts duplicates and plans no records, so committing it would add
        // nothing.
        QCOMPARE(again.duplicates, records.size());
        QVERIFY(again.records.isEmpty());
    }

    void exportedFields_data() {
        QTest::addColumn<int>("record");  // 0-based in roundTripRecords()
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("call") << 0 << "CALL"
                              << "OZ1ABC";
        QTest::newRow("date") << 0 << "QSO_DATE"
                              << "20240105";
        QTest::newRow("time") << 0 << "TIME_ON"
                              << "101530";
        // The kHz text becomes MHz by moving the decimal point, with every digit kept: 14070.150
        // becomes 14.070150.
        QTest::newRow("freq in MHz") << 0 << "FREQ"
                                     << "14.070150";
        QTest::newRow("band from freq") << 0 << "BAND"
                                        << "20m";
        // BPSK exports as MODE PSK with SUBMODE PSK31. QPSK USB and QPSK LSB both give QPSK31, so
        // the exact text goes into APP_MORVIK_MODE, letting import restore the sideband.
        QTest::newRow("bpsk mode") << 0 << "MODE"
                                   << "PSK";
        QTest::newRow("bpsk submode") << 0 << "SUBMODE"
                                      << "PSK31";
        QTest::newRow("qpsk usb") << 1 << "SUBMODE"
                                  << "QPSK31";
        QTest::newRow("qpsk lsb") << 2 << "SUBMODE"
                                  << "QPSK31";
        QTest::newRow("qpsk lsb kept") << 2 << "APP_MORVIK_MODE"
                                       << "QPSK LSB";
        QTest::newRow("psk63") << 3 << "SUBMODE"
                               << "PSK63";
        // TUNE has no ADIF mode, so it goes out as PSK31 with its text kept. The export also
        // reports it in a note, as exportFollowsTheAdifTypes checks.
        QTest::newRow("tune as psk31") << 4 << "SUBMODE"
                                       << "PSK31";
        QTest::newRow("tune kept") << 4 << "APP_MORVIK_MODE"
                                   << "TUNE";
        QTest::newRow("rst sent") << 0 << "RST_SENT"
                                  << "599";
        QTest::newRow("rst rcvd") << 0 << "RST_RCVD"
                                  << "579";
        QTest::newRow("name") << 0 << "NAME"
                              << "Jens";
        QTest::newRow("qth") << 0 << "QTH"
                             << "Somewhere";
        QTest::newRow("comment") << 0 << "COMMENT"
                                 << "tnx fer QSO; 73 <EOR>";
        // Both grids come from the distance line that record() built. A 4-character locator has no
        // line, so MY_GRIDSQUARE falls back to the station locator passed to exportAdif.
        QTest::newRow("grid from line") << 0 << "GRIDSQUARE"
                                        << "JO55WM";
        QTest::newRow("my grid from line") << 0 << "MY_GRIDSQUARE"
                                           << "JO65HP";
        QTest::newRow("4-char grid") << 3 << "GRIDSQUARE"
                                     << "PM95";
        QTest::newRow("my grid from station") << 3 << "MY_GRIDSQUARE"
                                              << "JO65HP";
        // Free text is no grid square, so GRIDSQUARE is left out and the text travels in
        // APP_MORVIK_LOCATOR.
        QTest::newRow("free-text locator") << 6 << "GRIDSQUARE"
                                           << "(none)";
        QTest::newRow("free-text locator kept") << 6 << "APP_MORVIK_LOCATOR"
                                                << "near Oslo";
        // The DXCC number, country and continent come from the tables' entry for the call. QQ9ZZ
        // matches no entity, so it gets no DXCC field.
        QTest::newRow("dxcc number") << 0 << "DXCC"
                                     << "221";
        QTest::newRow("country") << 0 << "COUNTRY"
                                 << "Denmark";
        QTest::newRow("continent") << 0 << "CONT"
                                   << "EU";
        QTest::newRow("usa") << 4 << "DXCC"
                             << "291";
        QTest::newRow("no entity") << 9 << "DXCC"
                                   << "(none)";
        // The stored IOTA "EU029" is written in the ADIF form with a hyphen, EU-029.
        QTest::newRow("iota") << 0 << "IOTA"
                              << "EU-029";
        QTest::newRow("tx power") << 0 << "TX_PWR"
                                  << "100";
        // An all-digit serial such as "007" goes to SRX. One with letters, such as "12A", goes to
        // SRX_STRING instead.
        QTest::newRow("serial") << 4 << "SRX"
                                << "007";
        QTest::newRow("serial text") << 7 << "SRX_STRING"
                                     << "12A";
        QTest::newRow("vhf band") << 7 << "BAND"
                                  << "2m";
        // Record 8 has no frequency, so BAND comes from its band text. Record 9's text "20m PSK"
        // is no ADIF band, so BAND gets "20m" and the original text is kept in APP_MORVIK_BAND.
        QTest::newRow("band text fallback") << 8 << "BAND"
                                            << "20m";
        QTest::newRow("no freq") << 8 << "FREQ"
                                 << "(none)";
        QTest::newRow("odd band text") << 9 << "BAND"
                                       << "20m";
        QTest::newRow("odd band text kept") << 9 << "APP_MORVIK_BAND"
                                            << "20m PSK";
        // NAME is transliterated to ASCII, with ø becoming oe and Æ becoming AE. APP_MORVIK_NAME
        // keeps the original as percent-escaped Latin-1 codes: %F8 for ø and %C6 for Æ.
        QTest::newRow("name in ascii") << 2 << "NAME"
                                       << "Joergen AEroe";
        QTest::newRow("name kept") << 2 << "APP_MORVIK_NAME"
                                   << "J%F8rgen %C6r%F8";
        QTest::newRow("imd") << 0 << "APP_MORVIK_IMD"
                             << "25";
        QTest::newRow("audio") << 0 << "APP_MORVIK_AUDIO_FREQ"
                               << "1000";
        // Station call and operator both come from the station info given to exportAdif.
        QTest::newRow("station") << 0 << "STATION_CALLSIGN"
                                 << "OZ1ABC";
        QTest::newRow("operator") << 0 << "OPERATOR"
                                  << "OZ1ABC";
    }
    void exportedFields() {
        QFETCH(int, record);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        log.append(roundTripRecords()[record]);
        const QString adi = dir_.filePath("one.adi");
        QVERIFY(exportAdif(log, {}, adi, tables(), {"OZ1ABC", "JO65HP"}).ok());
        const QString out = text(adi);
        // "<EOH>" is five characters, so adding 5 starts the search right after the header. The
        // log holds one record, so this is that QSO.
        const QString qso = out.mid(out.indexOf("<EOH>") + 5);
        QCOMPARE(fieldIn(qso, field), value);
    }

    // Every exported byte is ASCII, every field's data fits its ADIF type, and the header
    // names the program.
    void exportFollowsTheAdifTypes() {
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        for (const LogRecord& r : roundTripRecords()) {
            log.append(r);
        }
        const QString adi = dir_.filePath("all.adi");
        // A fixed creation time makes CREATED_TIMESTAMP predictable: 3 Feb 2024 04:05:06 UTC
        // becomes "20240203 040506".
        const QDateTime when(QDate(2024, 2, 3), QTime(4, 5, 6), Qt::UTC);
        // The station locator is empty here, so MY_GRIDSQUARE can only come from a distance line.
        const auto result = exportAdif(log, {}, adi, tables(), {"OZ1ABC", ""}, when);
        QVERIFY(result.ok());
        // Notes number QSOs with four digits. TUNE is the fifth record, so its note reads "QSO
        // 0005".
        QVERIFY(result.notes.join('\n').contains("QSO 0005: mode \"TUNE\" is no QSO mode"));
        const QByteArray bytes = fileBytes(adi);
        // Only newline and printable ASCII pass. Where char is signed, a byte of 0x80 or above is
        // negative and fails the first bound.
        for (char c : bytes) {
            QVERIFY2(c == '\n' || (c >= 0x20 && c < 0x7F), "non-ASCII byte in the export");
        }
        const AdifFile file = AdifReader::parse(bytes);
        QVERIFY(file.ok());
        QCOMPARE(file.header.value("ADIF_VER"), QStringLiteral("3.1.4"));
        QCOMPARE(file.header.value("PROGRAMID"), QStringLiteral("Morvik"));
        QVERIFY(!file.header.value("PROGRAMVERSION").isEmpty());
        QCOMPARE(file.header.value("CREATED_TIMESTAMP"), QStringLiteral("20240203 040506"));
        // The date pattern accepts years 1930 to 2999, months 01 to 12 and days 01 to 31. The time
        // pattern accepts HHMM or HHMMSS.
        const QRegularExpression date(
            "^(19[3-9]\\d|2\\d{3})(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])$");
        const QRegularExpression time("^([01]\\d|2[0-3])[0-5]\\d([0-5]\\d)?$");
        const QRegularExpression positive("^\\d+(\\.\\d+)?$");
        const QRegularExpression iota("^(AF|AN|AS|EU|NA|OC|SA)-\\d{3}$");
        for (const AdifRecord& q : file.records) {
            QVERIFY(date.match(q.value("QSO_DATE")).hasMatch());
            QVERIFY(time.match(q.value("TIME_ON")).hasMatch());
            QVERIFY(!q.value("BAND").isEmpty());
            // Every record exports as MODE PSK, including TUNE and PSK63.
            QCOMPARE(q.value("MODE"), QStringLiteral("PSK"));
            if (q.has("FREQ"))
                QVERIFY(positive.match(q.value("FREQ")).hasMatch());
            if (q.has("TX_PWR"))
                QVERIFY(positive.match(q.value("TX_PWR")).hasMatch());
            if (q.has("SRX"))
                QVERIFY(AdifText::isDigits(q.value("SRX")));
            if (q.has("DXCC"))
                QVERIFY(AdifText::isDigits(q.value("DXCC")));
            if (q.has("IOTA"))
                QVERIFY(iota.match(q.value("IOTA")).hasMatch());
            for (const char* grid : {"GRIDSQUARE", "MY_GRIDSQUARE"}) {
                if (q.has(grid))
                    QVERIFY(AdifConvert::isGridSquare(q.value(grid)));
            }
            // The export is ASCII only, so none of the _INTL fields may appear.
            QVERIFY(!q.has("NAME_INTL") && !q.has("QTH_INTL") && !q.has("COMMENT_INTL"));
        }
    }

    void exportOfChosenRecords() {
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        for (const LogRecord& r : roundTripRecords()) {
            log.append(r);
        }
        LogRecord undated = roundTripRecords()[0];
        undated.setField(LogField::QsoDateTime, "yesterday");
        log.append(undated);
        const QString adi = dir_.filePath("rows.adi");
        // Rows are written in the order given, not in logbook order. Row 3 is G4ABC and row 1 is
        // OZ1ABC. Row 11 holds the "yesterday" date and is skipped with a note. Row 99 does not
        // exist and is skipped as well. Empty station info means no STATION_CALLSIGN.
        const auto result = exportAdif(log, {3, 1, 11, 99}, adi, tables(), {});
        QVERIFY(result.ok());
        QCOMPARE(result.written, 2);
        QCOMPARE(result.skipped, 2);
        QVERIFY(result.notes.join('\n').contains("QSO 0011: date and time \"yesterday\""));
        const AdifFile file = AdifReader::read(adi);
        QCOMPARE(file.records.size(), 2);
        QCOMPARE(file.records[0].value("CALL"), QStringLiteral("G4ABC"));  // the grid's order
        QCOMPARE(file.records[1].value("CALL"), QStringLiteral("OZ1ABC"));
        QVERIFY(!file.records[0].has("STATION_CALLSIGN"));
    }

    void realWorldFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("record");  // 1-based among the added
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("note");  // a note that must be reported, or empty
        // LogField is stored as int so the column type needs no extra registration with the
        // meta-type system.
        const auto f = [](LogField x) { return int(x); };
        QTest::newRow("wsjtx call")
            << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::Callsign) << "DL1AB"
            << "";
        QTest::newRow("wsjtx time")
            << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::QsoDateTime) << "20240105-101530"
            << "";
        QTest::newRow("wsjtx freq")
            << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::QsoFrequency) << "14075.512"
            << "";
        QTest::newRow("wsjtx mode") << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::Mode) << "FT8"
                                    << "";
        QTest::newRow("wsjtx submode")
            << "wsjtx_lowercase.adi" << 2 << 2 << f(LogField::Mode) << "FT4"
            << "";
        QTest::newRow("wsjtx 4-char grid")
            << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::Locator) << "JO62"
            << "";
        QTest::newRow("wsjtx comment")
            << "wsjtx_lowercase.adi" << 2 << 1 << f(LogField::Info) << "FT8  Sent: -10"
            << "";
        QTest::newRow("wsjtx dxcc")
            << "wsjtx_lowercase.adi" << 2 << 2 << f(LogField::Dxcc) << "JA    AS Japan"
            << "";
        QTest::newRow("fldigi adif2 mode")
            << "fldigi_crlf.adi" << 2 << 1 << f(LogField::Mode) << "BPSK"
            << "";
        QTest::newRow("fldigi hhmm")
            << "fldigi_crlf.adi" << 2 << 1 << f(LogField::QsoDateTime) << "20230312-091500"
            << "";
        QTest::newRow("fldigi band from freq")
            << "fldigi_crlf.adi" << 2 << 2 << f(LogField::Band) << "40m"
            << "";
        // The distance line is rebuilt from the imported grid, starting from the own locator
        // JO65HP.
        QTest::newRow("fldigi distance line") << "fldigi_crlf.adi" << 2 << 1 << f(LogField::Locator)
                                              << "JO65HP -> IO91WM - 959 Km 247\u00B0"
                                              << "";
        QTest::newRow("fldigi serial")
            << "fldigi_crlf.adi" << 2 << 1 << f(LogField::SerialReceived) << "012"
            << "";
        QTest::newRow("fldigi padded call")
            << "fldigi_crlf.adi" << 2 << 2 << f(LogField::Callsign) << "W1AW"
            << "";
        QTest::newRow("fldigi iota") << "fldigi_crlf.adi" << 2 << 2 << f(LogField::Iota) << "NA001"
                                     << "";
        QTest::newRow("fldigi psk63") << "fldigi_crlf.adi" << 2 << 2 << f(LogField::Mode) << "PSK63"
                                      << "";
        QTest::newRow("utf8 bytes")
            << "utf8_names.adi" << 3 << 1 << f(LogField::Name) << "J\u00F8rgen"
            << "";
        QTest::newRow("utf8 qth") << "utf8_names.adi" << 3 << 1 << f(LogField::Qth) << "\u00C5rhus"
                                  << "";
        // Ł lies outside ISO-8859-1 and becomes L. The note gives the file line and the original
        // text.
        QTest::newRow("utf8 counted in characters")
            << "utf8_names.adi" << 3 << 2 << f(LogField::Name) << "Lukasz"
            << "line 4: NAME \"\u0141ukasz\": characters outside ISO-8859-1 replaced";
        QTest::newRow("utf8 latin qth")
            << "utf8_names.adi" << 3 << 2 << f(LogField::Qth) << "Krak\u00F3w"
            << "";
        QTest::newRow("utf8 third")
            << "utf8_names.adi" << 3 << 3 << f(LogField::Name) << "J\u00FCrgen"
            << "";
        QTest::newRow("latin1 name") << "latin1.adi" << 1 << 1 << f(LogField::Name) << "Bj\u00F8rn"
                                     << "";
        QTest::newRow("latin1 qpsk") << "latin1.adi" << 1 << 1 << f(LogField::Mode) << "QPSK USB"
                                     << "";
        QTest::newRow("latin1 band") << "latin1.adi" << 1 << 1 << f(LogField::Band) << "80m"
                                     << "";
        // Fields longer than the logbook allows are cut, with a note: a call to 10 characters, a
        // name to 40 and a grid to 6. The cut grid then yields the distance line.
        QTest::newRow("long call")
            << "long_fields.adi" << 1 << 1 << f(LogField::Callsign) << "OZ/DL1ABC/"
            << "line 2: CALL \"OZ/DL1ABC/P\" cut to 10 characters: \"OZ/DL1ABC/\"";
        QTest::newRow("long name")
            << "long_fields.adi" << 1 << 1 << f(LogField::Name)
            << "Maximilian Alexander von Hohenzollern-Si"
            << "line 2: NAME \"Maximilian Alexander von Hohenzollern-Sigmar\" cut to 40 characters";
        QTest::newRow("8-char grid") << "long_fields.adi" << 1 << 1 << f(LogField::Locator)
                                     << "JO65HP -> JO62QM - 351 Km 172\u00B0"
                                     << "line 2: GRIDSQUARE \"JO62QM41\" cut to 6 characters";
        QTest::newRow("upper-case band")
            << "long_fields.adi" << 1 << 1 << f(LogField::Band) << "80m"
            << "";
        // The file holds no DXCC entity, so Dxcc is filled from the call through the tables' box
        // text.
        QTest::newRow("dxcc from the call")
            << "long_fields.adi" << 1 << 1 << f(LogField::Dxcc) << "OZ    EU Denmark"
            << "";
    }
    void realWorldFiles() {
        QFETCH(QString, file);
        QFETCH(int, added);
        QFETCH(int, record);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, note);
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        const auto plan = planAdifImport(log, AdifReader::read(fixture(file)), tables(), "JO65HP");
        QVERIFY2(plan.ok(), qPrintable(plan.error));
        QString error;
        QVERIFY(commitAdifImport(log, plan, &error) > 0);
        QCOMPARE(log.count(), added);
        // Values are compared trimmed, so any padding the logbook adds to fields does not count.
        QCOMPARE(log.read(record)->trimmed(LogField(field)), value);
        if (!note.isEmpty()) {
            QVERIFY2(plan.notes.join('\n').contains(note), qPrintable(plan.notes.join('\n')));
        }
    }

    // Same call, date, time to the minute and band: skipped and counted, against the logbook
    // and within the file.
    void duplicatesAreSkipped() {
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        // This logbook QSO sits at 10:15:00 on 20m.
        log.append(record({"DL1AB", "20240105-101500", "20m", "14070.150", "BPSK"}));
        const QByteArray adi =
            "<EOH>\n"
            "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:6>101559<BAND:3>20m<EOR>\n"   // logbook
            "<CALL:5>dl1ab<QSO_DATE:8>20240105<TIME_ON:4>1015<BAND:3>40m<EOR>\n"     // band
            "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1016<FREQ:6>14.070<EOR>\n"  // minute
            "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:6>101630<BAND:3>20M<EOR>\n";  // in file
        const auto plan = planAdifImport(log, AdifReader::parse(adi), tables(), "JO65HP");
        QVERIFY(plan.ok());
        QCOMPARE(plan.inFile, 4);
        QCOMPARE(plan.duplicates, 2);
        QCOMPARE(plan.records.size(), 2);
        QCOMPARE(plan.lines, QVector<int>({3, 4}));
        QCOMPARE(plan.records[0].trimmed(LogField::Band), QStringLiteral("40m"));
        QCOMPARE(plan.records[1].trimmed(LogField::QsoDateTime), QStringLiteral("20240105-101600"));
    }

    // A malformed file is reported with its line and field, and the logbook keeps every byte.
    void badFilesAddNothing_data() {
        QTest::addColumn<QByteArray>("adi");
        QTest::addColumn<QString>("message");
        // `good` is a valid first record, so each failure below lies after it and is reported on a
        // later line.
        const QByteArray good = "<CALL:4>OZ1A<QSO_DATE:8>20240105<TIME_ON:4>1015<BAND:3>20m<EOR>\n";
        QTest::newRow("cut inside data")
            << fileBytes(fixture("truncated.adi"))
            << "line 3, field NAME: the file ends inside the field's data";
        QTest::newRow("no eor at the end")
            << good + "<CALL:4>OZ2B<QSO_DATE:8>20240105\n<TIME_ON:4>1015\n"
            << "line 3, field TIME_ON: the last record has no <EOR>";
        QTest::newRow("bad date") << fileBytes(fixture("bad_date.adi"))
                                  << "line 4, field QSO_DATE: \"2024-1-5\" is no date";
        QTest::newRow("bad time") << good + "<CALL:4>OZ2B<QSO_DATE:8>20240105<TIME_ON:4>2460<EOR>"
                                  << "line 2, field TIME_ON";
        QTest::newRow("no call") << good + "\n\n<QSO_DATE:8>20240105<TIME_ON:4>1015<EOR>"
                                 << "line 4, field CALL: the QSO has no callsign";
        QTest::newRow("bad freq") << good +
                                         "<CALL:4>OZ2B<QSO_DATE:8>20240105<TIME_ON:4>1015"
                                         "<FREQ:5>14,07<EOR>"
                                  << "line 2, field FREQ: \"14,07\" is no frequency";
        QTest::newRow("tag without length") << good + "<CALL>OZ2B<EOR>"
                                            << "line 2, field CALL: the field has no data length";
        QTest::newRow("broken tag") << good + "\n<CALL:x>OZ2B<EOR>"
                                    << "line 3: \"<CALL:x>\" is not a field tag";
    }
    void badFilesAddNothing() {
        QFETCH(QByteArray, adi);
        QFETCH(QString, message);
        const Logbook log(dir_.filePath("OZ1ABC.dat"));
        log.append(record({"DL1AB", "20240105-101500", "20m", "14070.150", "BPSK"}));
        // This snapshot is taken before planning, so any write by commit would show up as changed
        // bytes.
        const QByteArray before = fileBytes(log.path());
        const auto plan = planAdifImport(log, AdifReader::parse(adi), tables(), "JO65HP");
        QVERIFY(!plan.ok());
        QVERIFY2(plan.error.startsWith(message), qPrintable(plan.error));
        QVERIFY(plan.records.isEmpty());
        QString error;
        // Committing a failed plan writes nothing, returns 0 and passes the plan's error out.
        QCOMPARE(commitAdifImport(log, plan, &error), 0);
        QCOMPARE(error, plan.error);
        QCOMPARE(fileBytes(log.path()), before);
    }

    // The in-memory prefix rule gives what dxcc.lst gives: first entry in file order wins,
    // a blank prefix matches every callsign from where it stands.
    void tablesMatchLikeTheList_data() {
        // Each entry is written as one fixed-width line with no line break: the prefix padded to 7
        // characters, then the other columns padded with spaces. A "_" becomes an empty prefix.
        QTest::addColumn<QString>("entries");  // prefixes in file order, "_" for a blank one
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("prefix");  // of the matching entry, "-" for none
        QTest::newRow("first wins") << "K KH6"
                                    << "KH6XX"
                                    << "K";
        QTest::newRow("longer first") << "KH6 K"
                                      << "KH6XX"
                                      << "KH6";
        // A call shorter than the prefix cannot match, so the result is "-".
        QTest::newRow("shorter call") << "KH6"
                                      << "K"
                                      << "-";
        // Matching ignores the leading space and the lower case.
        QTest::newRow("lower case") << "OZ"
                                    << " oz1abc"
                                    << "OZ";
        QTest::newRow("blank before") << "_ OZ"
                                      << "OZ1ABC"
                                      << "_";
        QTest::newRow("blank after") << "OZ _"
                                     << "OZ1ABC"
                                     << "OZ";
        QTest::newRow("blank catches rest") << "OZ _ DL"
                                            << "DL1AB"
                                            << "_";
        QTest::newRow("empty call") << "OZ"
                                    << ""
                                    << "-";
    }
    void tablesMatchLikeTheList() {
        QFETCH(QString, entries);
        QFETCH(QString, call);
        QFETCH(QString, prefix);
        // DxccTables::load reads Lister/dxcc.lst under the folder it is given, so the list goes
        // into the temporary folder.
        QDir(tmp_->path()).mkpath("Lister");
        QFile list(dir_.filePath("Lister/dxcc.lst"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        for (QString p : entries.split(' ')) {
            p = p == "_" ? QString() : p;
            list.write((p.leftJustified(7) + "XX   EU" + QString("Land").leftJustified(34) +
                        QString(30, ' '))
                           .toLatin1());
        }
        list.close();
        const auto fromTables = DxccTables::load(tmp_->path()).match(call);
        const auto fromList = DxccList::match(list.fileName(), call);
        // Both readers must agree on whether a match exists and, through the next compare, on its
        // prefix.
        QCOMPARE(fromTables.has_value(), fromList.has_value());
        QCOMPARE(fromTables ? fromTables->prefix.trimmed() : QString("-"),
                 prefix == "_" ? QString() : prefix);
        // The build's real tables are also checked against the same list read by DxccList. The
        // calls include lower case and one with no entity.
        for (const char* c : {"OZ1ABC", "KH6XX", "KH7AB", "3B8AB", "VP2EAB", "oh0x", "QQ1AA"}) {
            const auto a = tables().match(c);
            const auto b = DxccList::match(DxccList::pathIn(programFolder()), c);
            QCOMPARE(a ? a->prefix : QString(), b ? b->prefix : QString());
        }
    }

    void textConversions_data() {
        QTest::addColumn<QString>("kHz");
        QTest::addColumn<QString>("mHz");
        QTest::newRow("decimals") << "14070.150"
                                  << "14.070150";
        QTest::newRow("whole") << "14070"
                               << "14.070";
        QTest::newRow("vhf") << "144138.000"
                             << "144.138000";
        QTest::newRow("below 1 MHz") << "472"
                                     << "0.472";
        QTest::newRow("short fraction") << "7040.5"
                                        << "7.0405";
    }
    void textConversions() {
        QFETCH(QString, kHz);
        QFETCH(QString, mHz);
        QCOMPARE(AdifText::kHzToMHz(kHz), mHz);
        QCOMPARE(AdifText::mHzToKHz(mHz), kHz);
        // MHz going back is padded to whole kHz, so "7.04" becomes "7040" rather than "7040.0".
        QCOMPARE(AdifText::mHzToKHz("7.04"), QStringLiteral("7040"));
        // A comma is not taken as a decimal point, so the conversion gives empty text.
        QVERIFY(AdifText::kHzToMHz("14,070").isEmpty());
        QCOMPARE(AdifText::unescape(AdifText::escape("100% J\u00F8rgen")),
                 QStringLiteral("100% J\u00F8rgen"));
        // In a callsign, Ø becomes the digit 0.
        QCOMPARE(AdifText::callsignToAscii("OZ1\u00D8AB"), QStringLiteral("OZ10AB"));
        // ë becomes e, ç becomes c, ß becomes ss, and the tab becomes a space.
        QCOMPARE(AdifText::toAscii("Zo\u00EB Fran\u00E7ois \u00DFtra\u00DFe\tx"),
                 QStringLiteral("Zoe Francois sstrasse x"));
    }

private:
    std::unique_ptr<QTemporaryDir> tmp_;
    // Dir holds a pointer back to the test, so dir_.filePath always resolves inside the current
    // tmp_, even after init has replaced it.
    struct Dir {
        TestExchangeAdif* t;
        QString filePath(const QString& name) const { return t->tmp_->filePath(name); }
    } dir_{this};
};

// This runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExchangeAdif)
#include "test_exchange_adif.moc"
