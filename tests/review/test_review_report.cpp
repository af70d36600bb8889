/*
 * Checks the two writers fed by LogViewModel: HtmlReport, which turns the current grid into
 * fixed-width lines inside a pre block, and LogExport, which writes the grid as
 * semicolon-separated text. Both follow whatever view and order the model shows, so each test sets
 * the view or the sort first. fileLines reads a written file back and requires CR LF line ends.
 * The mask cases check the padding and cutting that keep report columns aligned.
 */
#include <QtTest>

#include "ReviewFixture.h"
#include "review/HtmlReport.h"
#include "review/LogExport.h"
#include "review/LogViewModel.h"

namespace {
// The operator name holds "<", so the expected head lines must show it escaped as &lt;.
const HtmlReport::Head kHead{
    QStringLiteral("LogView"), QStringLiteral("XY1AB"), QStringLiteral("Ann <3"), 2, 1, 17};
// Rule lines: 85 dashes for the DXCC and IOTA reports, 106 for the full log.
const QString kLine85(85, u'-');
const QString kLine106(106, u'-');

// Returns no lines unless the file ends in CR LF, so a missing final line end fails the
// comparison. The last CR LF is dropped before splitting, so no empty trailing entry appears.
QStringList fileLines(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    if (!bytes.endsWith("\r\n")) {
        return {};
    }
    return QString::fromLatin1(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}
}  // namespace

class TestReviewReport : public QObject {
    Q_OBJECT
private slots:
    void masksPadAndCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("shown");
        // In these masks the leading "!" adds nothing to the output, each "@" takes one character
        // or a blank, and any other mask character is copied. For example, "599" under six "@"
        // becomes "599" plus three blanks.
        QTest::newRow("padded") << "599"
                                << "!@@@@@@" << true << "599   ";
        QTest::newRow("literal tail") << "59"
                                      << "!@@@-" << true << "59 -";
        QTest::newRow("blanks tail") << "579"
                                     << "!@@@   " << true << "579   ";
        QTest::newRow("cut") << "abcdef"
                             << "!@@@@" << true << "abcd";
        // With cut false the text may overrun its mask, as the last cell of a line does.
        QTest::newRow("last cell whole") << "abcdef"
                                         << "!@@@@" << false << "abcdef";
        QTest::newRow("empty") << ""
                               << "!@@" << true << "  ";
    }
    void masksPadAndCut() {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QFETCH(bool, cut);
        QFETCH(QString, shown);
        QCOMPARE(HtmlReport::applyMask(text, mask, cut), shown);
    }

    // The full-log report: the head, the titles, one line per row in grid order, escaped
    // after padding so the columns line up as in the raw text.
    void fullLogReport() {
        ReviewFolder folder;
        logContacts(folder.logbook(),
                    {{"OZ1ABC", kOz, "", "", "", "JO65HP -> JO40AA - 600 Km 220\u00b0"},
                     {"<b>X&Y", kDl + "m", "", "", "", "", "5", "", "20240106-230000"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        m.sortByCurrentColumn(0);
        m.sortByCurrentColumn(0);  // descending: the report follows the grid
        const QString path = folder.path("Log.html");
        QVERIFY(HtmlReport::write(path, HtmlReport::Kind::Full, m, kHead));
        const QStringList lines = fileLines(path);
        // The escaped callsign is longer in the file than on screen because the padding counted
        // the raw characters.
        const QStringList expected = {
            "<BODY LINK=#00FF00 VLINK=#008000 ALINK=#FF0000>",
            "<font size=+2>Morvik ver.2.117</font><br>",
            "<pre>",
            "<font size=-1>",
            "Full Log - XY1AB / Ann &lt;3",
            kLine106,
            "QSO#  Qsodate  UTC        Call      DXCC                      S-RST-R   Locator Dist "
            "and Dir",
            kLine106,
            "0002  20240106-230000     &lt;b&gt;X&amp;Y     DL    EU Fed. Rep. of Ge 5  -      "
            "                                   ",
            "0001  20240105-101500     OZ1ABC     OZ    EU Denmark         599-579   JO65HP -&gt; "
            "JO40AA - 600 Km 220&#176;     ",
        };
        QCOMPARE(lines, expected);
    }

    void dxccAndIotaReports() {
        ReviewFolder folder;
        logContacts(
            folder.logbook(),
            {{"OZ1ABC", kOz, "", "", "EU029"}, {"OZ9ZZ", kOz}, {"DL2XY", kDl, "", "", "EU057"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        m.showDxcc();
        // HtmlReport::lines returns the report without writing a file. The DXCC report closes with
        // a count between rules: 2, for the two entities.
        QStringList dxcc = HtmlReport::lines(HtmlReport::Kind::Dxcc, m, kHead);
        QCOMPARE(dxcc,
                 QStringList({"<BODY LINK=#00FF00 VLINK=#008000 ALINK=#FF0000>",
                              "<font size=+2>Morvik ver.2.117</font><br>", "<font size=-1>",
                              "<pre>", "LogView XY1AB / Ann &lt;3", kLine85, "DXCC  Kont  Country",
                              kLine85, "OZ    EU    Denmark              ",
                              "DL    EU    Fed. Rep. of Ger     ", kLine85, "2 DXCC's", kLine85}));

        m.showIota();
        const QStringList iota = HtmlReport::lines(HtmlReport::Kind::Iota, m, kHead);
        // mid(5) skips the five head lines.
        QCOMPARE(
            iota.mid(5),
            QStringList({kLine85, "IOTA   DXCC", kLine85, "EU029  OZ    EU Denmark         ",
                         "EU057  DL    EU Fed. Rep. of Ger", kLine85, "2 IOTA Island's", kLine85}));
        // IotaView lays out the same IOTA rows with narrower columns and no trailing padding.
        const QStringList view = HtmlReport::lines(HtmlReport::Kind::IotaView, m, kHead);
        QCOMPARE(view.mid(5, 4),
                 QStringList({kLine85, "IOTA  DXCC", kLine85, "EU029 OZ    EU Denmark"}));

        // A model on a file that does not exist still yields a whole report with an empty body and
        // a zero count. mid(7) starts at the rule under the titles.
        LogViewModel empty;
        empty.setLogbook(folder.path("LogData/none.dat"));
        empty.showDxcc();
        QCOMPARE(HtmlReport::lines(HtmlReport::Kind::Dxcc, empty, kHead).mid(7),
                 QStringList({kLine85, kLine85, "0 DXCC's", kLine85}));
    }

    // The export: titles first, 14 fields a line in QSO order, a ";" inside a cell quoted.
    void exportWritesTheGrid() {
        ReviewFolder folder;
        logContacts(folder.logbook(),
                    {{"OZ1ABC", kOz, "Ole", "QSL; via \"bureau\""}, {"DL2XY", kDl, "Hans"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        m.sortByCurrentColumn(1);
        const QString path = LogExport::pathFor(folder.path("LogData"), "XY1AB");
        QCOMPARE(path, folder.path("LogData/XY1AB.txt"));
        for (int round = 0; round < 2; ++round) {  // a second export is ascending too
            // The grid was sorted by callsign, and sortAscending(0) puts QSO order back before
            // each export. The second round checks that this call does not toggle to descending
            // when the grid is already ascending.
            m.sortAscending(0);
            QVERIFY(LogExport::write(path, m));
            const QStringList lines = fileLines(path);
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.at(0),
                     QStringLiteral("QSO # *;Callsign;Dxcc;Name;QTH;IOTA;Info;QSO Date-Time;"
                                    "RST-S;RST-R;Mode;IMD;Audiofrq;Locator"));
            // A cell holding ";" is wrapped in double quotes and its own quotes are doubled. The
            // empty Locator at the end still leaves 13 separators.
            QCOMPARE(lines.at(1), QStringLiteral("0001;OZ1ABC;OZ    EU Denmark;Ole;Town;;"
                                                 "\"QSL; via \"\"bureau\"\"\";20240105-101500;"
                                                 "599;579;BPSK;28;1000;"));
            QCOMPARE(lines.at(2).split(u';').size(), 14);
            QVERIFY(lines.at(2).startsWith(QStringLiteral("0002;DL2XY;")));
        }
    }

    void exportNameStaysInItsFolder_data() {
        QTest::addColumn<QString>("callsign");
        QTest::addColumn<QString>("name");
        QTest::newRow("portable") << "XY1AB/P"
                                  << "XY1AB_P.txt";
        QTest::newRow("climbing") << " ../../etc/x "
                                  << ".._.._etc_x.txt";
        QTest::newRow("backslash") << "..\\x"
                                   << ".._x.txt";
    }
    void exportNameStaysInItsFolder() {
        QFETCH(QString, callsign);
        QFETCH(QString, name);
        // pathFor trims blanks and turns "/" and "\" into "_", so each case here stays inside
        // LogData; for example " ../../etc/x " becomes ".._.._etc_x.txt".
        QCOMPARE(LogExport::pathFor(QStringLiteral("/p/LogData"), callsign),
                 QStringLiteral("/p/LogData/") + name);
    }
};

QTEST_GUILESS_MAIN(TestReviewReport)
#include "test_review_report.moc"
