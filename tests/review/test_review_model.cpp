/*
 * Exercises LogViewModel against logbook files written by the fixture. The grid keeps its titles
 * in row 0 and contacts from row 1, and each view (full log, DXCC, IOTA, e-mail and locator lists)
 * is checked cell by cell. Sorting goes through sortByCurrentColumn, which toggles direction on
 * repeated calls to one column and moves a " *" marker between titles. GridSort's key and order
 * functions are tested directly on cell bytes. Further cases cover QSO numbers past four digits
 * and a model that follows appends and rewrites of its file.
 */
#include <QSignalSpy>
#include <QtTest>

#include "ReviewFixture.h"
#include "review/GridSort.h"
#include "review/LogViewModel.h"

namespace {
// Collects one column's data cells, from grid row 1 up to gridRowCount, skipping the title row; a
// three-record grid gives rows 1 to 3.
QStringList column(const LogViewModel& m, int c) {
    QStringList cells;
    for (int row = 1; row < m.gridRowCount(); ++row) {
        cells << m.cell(row, c);
    }
    return cells;
}
}  // namespace

class TestReviewModel : public QObject {
    Q_OBJECT
private slots:
    void fullLogShowsRecordsInFileOrder() {
        ReviewFolder folder;
        logContacts(folder.logbook(),
                    {{"OZ1ABC", kOz, "Ole", "QSL via bureau"},
                     {"DL2XY", kDl, "Hans", "", "EU042", "JO65HP -> JO40AA - 600 Km 220\u00b0"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        // Two records plus the title row make three grid rows.
        QCOMPARE(m.gridRowCount(), 3);
        QCOMPARE(m.gridColumnCount(), 14);
        const QStringList titles = {"QSO # *", "Callsign", "Dxcc",          "Name",   "QTH",
                                    "IOTA",    "Info",     "QSO Date-Time", "RST-S",  "RST-R",
                                    "Mode",    "IMD",      "Audiofrq",      "Locator"};
        for (int c = 0; c < 14; ++c) {
            QCOMPARE(m.cell(0, c), titles.at(c));
            QCOMPARE(m.headerData(c, Qt::Horizontal).toString(), titles.at(c));
            QCOMPARE(m.headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                     QColor(255, 255, 0));
        }
        // Widths are in twips; columns 8 to 12 are expected to report zero.
        const QList<int> widths = {1000, 1500, 2000, 1500, 2000, 800, 2000,
                                   1500, 0,    0,    0,    0,    0,   3000};
        for (int c = 0; c < 14; ++c) {
            QCOMPARE(m.column(c).widthTwips, widths.at(c));
        }
        // m.index and rowCount count data rows only, so Qt row 0 is grid row 1, the first record,
        // and its QSO number is centred.
        QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(Qt::AlignCenter));
        // The QSO number is zero-padded to four digits. QTH, date, reports, mode, IMD and audio
        // values appear although the contact list did not give them.
        const QStringList row2 = {"0002",
                                  "DL2XY",
                                  "DL    EU Fed. Rep. of Ger",
                                  "Hans",
                                  "Town",
                                  "EU042",
                                  "",
                                  "20240105-101500",
                                  "599",
                                  "579",
                                  "BPSK",
                                  "28",
                                  "1000",
                                  "JO65HP -> JO40AA - 600 Km 220\u00b0"};
        for (int c = 0; c < 14; ++c) {
            QCOMPARE(m.cell(2, c), row2.at(c));
        }
        // Qt row 0 is the first record, so this reads that record's Info.
        QCOMPARE(m.data(m.index(0, 6)).toString(), QStringLiteral("QSL via bureau"));
        // qsoNumberAt counts grid rows: rows 1 and 2 map to QSO 1 and 2, while the title row and a
        // row past the end give 0.
        QCOMPARE(m.qsoNumberAt(1), 1);
        QCOMPARE(m.qsoNumberAt(2), 2);
        QCOMPARE(m.qsoNumberAt(0), 0);  // the title row
        QCOMPARE(m.qsoNumberAt(3), 0);
    }

    void emptyLogShowsTitlesOnly() {
        ReviewFolder folder;
        LogViewModel m;
        m.setLogbook(folder.logbook());  // missing file: no records
        QCOMPARE(m.gridRowCount(), 1);
        QCOMPARE(m.showDxcc(), 0);  // no phantom entity from a record 1 that is not there
        QCOMPARE(m.gridRowCount(), 1);
        QCOMPARE(m.showIota(), 0);
        // Each list and the sort are expected to run on the empty grid without adding rows, and
        // the sort still moves the marker onto Callsign.
        m.showEmailList();
        QCOMPARE(m.rowCount(), 0);
        m.sortByCurrentColumn(1);
        QCOMPARE(m.cell(0, 1), QStringLiteral("Callsign *"));
    }

    // The "Sort" button: ascending on a new column, then it toggles; the marker follows.
    void sortTogglesAndMovesTheMarker() {
        ReviewFolder folder;
        logContacts(
            folder.logbook(),
            {{"OZ1ABC", kOz, "Ole"}, {"DL2XY", kDl, "Hans"}, {"G3ABC", "G     EU England", "Bob"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        // The spy confirms that moving the marker tells attached views to repaint the titles.
        QSignalSpy titles(&m, &QAbstractItemModel::headerDataChanged);
        m.sortByCurrentColumn(1);
        // The first press on a new column sorts ascending.
        QCOMPARE(column(m, 1), QStringList({"DL2XY", "G3ABC", "OZ1ABC"}));
        QCOMPARE(m.cell(0, 0), QStringLiteral("QSO #"));
        QCOMPARE(m.cell(0, 1), QStringLiteral("Callsign *"));
        QCOMPARE(m.lastDirection(), LogViewModel::Direction::Ascending);
        QVERIFY(titles.count() > 0);
        m.sortByCurrentColumn(1);
        // The second press on the same column reverses the order.
        QCOMPARE(column(m, 1), QStringList({"OZ1ABC", "G3ABC", "DL2XY"}));
        QCOMPARE(m.cell(0, 1), QStringLiteral("Callsign *"));
        m.sortByCurrentColumn(1);
        QCOMPARE(column(m, 1), QStringList({"DL2XY", "G3ABC", "OZ1ABC"}));
        // Another column starts ascending; column 0 brings back file order.
        m.sortByCurrentColumn(3);
        QCOMPARE(column(m, 3), QStringList({"Bob", "Hans", "Ole"}));
        // Only one title carries the marker at a time.
        QCOMPARE(m.cell(0, 1), QStringLiteral("Callsign"));
        QCOMPARE(m.cell(0, 3), QStringLiteral("Name *"));
        m.sortByCurrentColumn(0);
        // Column 0 ascending is file order, and qsoNumberAt follows the row's record.
        QCOMPARE(column(m, 0), QStringList({"0001", "0002", "0003"}));
        QCOMPARE(m.qsoNumberAt(3), 3);
        // A fresh view starts in file order with the marker on its first column.
        m.sortByCurrentColumn(0);
        m.showFullLog();
        QCOMPARE(column(m, 0), QStringList({"0001", "0002", "0003"}));
        QCOMPARE(m.cell(0, 0), QStringLiteral("QSO # *"));
        m.sortByCurrentColumn(0);
        QCOMPARE(m.lastDirection(), LogViewModel::Direction::Ascending);
    }

    void cellsCompareAsNumbersWhenBothAreNumeric_data() {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QStringList>("descending");
        // Numeric cells order by value, not as text, so "-3" comes first ascending.
        QTest::newRow("reports") << QStringList{"599", "59", "5", "-3"}
                                 << QStringList{"-3", "5", "59", "599"}
                                 << QStringList{"599", "59", "5", "-3"};
        QTest::newRow("decimals") << QStringList{"14070.15", "7040.15", "144138.0"}
                                  << QStringList{"7040.15", "14070.15", "144138.0"}
                                  << QStringList{"144138.0", "14070.15", "7040.15"};
        // Text compares by byte value, so "" < "B" < "a" < "b"; descending is the exact reverse.
        QTest::newRow("text") << QStringList{"b", "B", "a", ""} << QStringList{"", "B", "a", "b"}
                              << QStringList{"b", "a", "B", ""};
        // "2" < "10" as numbers, "10" < "1a" and "1a" < "2" as text: no order satisfies all
        // three, the numbers keep theirs and the sort stays well defined.
        QTest::newRow("mixed") << QStringList{"1a", "10", "2"} << QStringList{"1a", "2", "10"}
                               << QStringList{"1a", "10", "2"};
    }
    // In the mixed row "1a" stays first in both directions, so descending is not simply ascending
    // reversed.
    void cellsCompareAsNumbersWhenBothAreNumeric() {
        QFETCH(QStringList, cells);
        QFETCH(QStringList, ascending);
        QFETCH(QStringList, descending);
        std::vector<QByteArray> texts;
        for (const QString& c : cells) texts.push_back(c.toLatin1());
        std::vector<GridSort::Key> keys;
        for (const QByteArray& t : texts) keys.push_back(GridSort::keyFor(t));
        QStringList sorted;
        // order returns indices into keys; true asks for ascending and false for descending, and
        // the indices are mapped back to the cell strings.
        for (int i : GridSort::order(keys, true)) sorted << cells.at(i);
        QCOMPARE(sorted, ascending);
        QStringList reversed;
        for (int i : GridSort::order(keys, false)) reversed << cells.at(i);
        QCOMPARE(reversed, descending);
    }

    // Numbers above 9999 are whole cells: they sort and open as themselves.
    void qsoNumbersAboveFourDigits() {
        ReviewFolder folder;
        QFile file(folder.logbook());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const LogRecord blank = recordOf({"OZ1ABC", kOz});
        // Writes 10001 copies of one record, each LogRecord::kSize bytes, so the last record is
        // QSO 10001.
        for (int i = 0; i < 10001; ++i) file.write(blank.bytes(), LogRecord::kSize);
        file.close();
        LogViewModel m;
        m.setLogbook(folder.logbook());
        // Past 9999 the number is shown whole, not cut to four digits.
        QCOMPARE(m.cell(10001, 0), QStringLiteral("10001"));
        QCOMPARE(m.qsoNumberAt(10001), 10001);
        m.sortByCurrentColumn(0);
        m.sortByCurrentColumn(0);  // descending
        // Descending puts 10001 in row 1, 10000 in row 2 and 9999 in row 3. As text, "9999" would
        // sort above "10001".
        QCOMPARE(m.cell(1, 0), QStringLiteral("10001"));
        QCOMPARE(m.cell(3, 0), QStringLiteral("9999"));
        QCOMPARE(m.qsoNumberAt(1), 10001);
    }

    // The grid follows the file: an append adds a row, a rewrite shows the new values, a
    // sorted grid stays sorted.
    void followsAppendsAndRewrites() {
        ReviewFolder folder;
        logContacts(folder.logbook(), {{"OZ1ABC", kOz}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
        logContacts(folder.logbook(), {{"DL2XY", kDl}});
        QTRY_COMPARE(m.rowCount(), 2);  // heard through the watch on the file
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(m.cell(2, 1), QStringLiteral("DL2XY"));

        // After record 1 is rewritten, refresh is expected to show the new callsign in grid row 1.
        QVERIFY(Logbook(folder.logbook()).rewrite(1, recordOf({"ZZ9ZZ", kOz})));
        m.refresh();
        QCOMPARE(m.cell(1, 1), QStringLiteral("ZZ9ZZ"));

        m.sortByCurrentColumn(1);
        logContacts(folder.logbook(), {{"AA1AA", kOz}});
        m.refresh();
        // With the grid sorted by callsign, the new record is placed in sorted position after
        // refresh and the marker stays.
        QCOMPARE(column(m, 1), QStringList({"AA1AA", "DL2XY", "ZZ9ZZ"}));
        QCOMPARE(m.cell(0, 1), QStringLiteral("Callsign *"));
        m.showDxcc();
        logContacts(folder.logbook(), {{"G3ABC", "G     EU England"}});
        m.refresh();
        // In the DXCC view a new entity is appended after refresh in first-logged order.
        QCOMPARE(column(m, 0), QStringList({"OZ", "DL", "G"}));
    }

    // Entities, not records; first-logged order; no entity for a blank Dxcc.
    void dxccViewListsEntities() {
        ReviewFolder folder;
        // Five records: the blank one yields no entity and the repeated entity counts once, giving
        // 3.
        logContacts(folder.logbook(), {{"OZ1ABC", kOz},
                                       {"", ""},
                                       {"DL2XY", kDl},
                                       {"OZ9ZZ", kOz},
                                       {"KH6XX", "KH6   OC Hawaii"}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        QCOMPARE(m.showDxcc(), 3);
        QCOMPARE(m.viewStyle(), GridContent::Dxcc);
        QCOMPARE(m.gridColumnCount(), 3);
        QCOMPARE(m.cell(0, 0), QStringLiteral("DXCC *"));
        QCOMPARE(m.cell(0, 1), QStringLiteral("Cont."));
        QCOMPARE(m.cell(0, 2), QStringLiteral("Country"));
        QCOMPARE(column(m, 0), QStringList({"OZ", "DL", "KH6"}));
        QCOMPARE(column(m, 1), QStringList({"EU", "EU", "OC"}));
        QCOMPARE(column(m, 2), QStringList({"Denmark", "Fed. Rep. of Ger", "Hawaii"}));
        QCOMPARE(m.qsoNumberAt(1), 0);  // entity rows are no contacts
    }

    void iotaEmailAndLocatorLists() {
        ReviewFolder folder;
        logContacts(folder.logbook(),
                    {{"OZ1ABC", kOz, "Ole", "mail ole@example.dk or o@x.dk", "EU029",
                      "JO65HP -> JO40AA - 600 Km 220\u00b0"},
                     {"DL2XY", kDl, "Hans", "no mail", "", "JO31AB"},
                     {"G3ABC", "G     EU England", "Bob", "g3abc@example.uk", "EU005", ""}});
        LogViewModel m;
        m.setLogbook(folder.logbook());
        // Only records with an IOTA reference give rows; the one with an empty IOTA is skipped.
        QCOMPARE(m.showIota(), 2);
        QCOMPARE(m.cell(0, 0), QStringLiteral("IOTA # *"));
        // The IOTA view widens its second column to 3500 twips to fit the whole Dxcc text.
        QCOMPARE(m.column(1).widthTwips, 3500);
        QCOMPARE(column(m, 0), QStringList({"EU029", "EU005"}));
        QCOMPARE(column(m, 1), QStringList({kOz, "G     EU England"}));
        QCOMPARE(m.qsoNumberAt(1), 0);

        m.showEmailList();
        QCOMPARE(m.viewStyle(), GridContent::Iota);  // the lists leave the view style
        QCOMPARE(m.content(), GridContent::Email);
        QCOMPARE(m.cell(0, 2), QStringLiteral("E-mail"));
        // The e-mail list has one row per address. The first record's Info holds two addresses,
        // giving two rows for QSO 1, the second record has none and the third has one.
        QCOMPARE(column(m, 0), QStringList({"0001", "0001", "0003"}));
        QCOMPARE(column(m, 2), QStringList({"ole@example.dk", "o@x.dk", "g3abc@example.uk"}));
        // Grid row 2 is the second address row, which still belongs to QSO 1.
        QCOMPARE(m.qsoNumberAt(2), 1);

        // The operator's locator is the start point. A distance is expected only for a row whose
        // locator field holds a path; for the first record it is over 400 and ends in " Km".
        m.showWwlList(QStringLiteral("JO65HP"));
        QCOMPARE(m.cell(0, 3), QStringLiteral("Distance"));
        QCOMPARE(column(m, 2), QStringList({"JO40AA", "", ""}));  // a plain locator is no line
        QVERIFY(m.cell(1, 3).endsWith(QStringLiteral(" Km")));
        QVERIFY(m.cell(1, 3).chopped(3).toInt() > 400);
        QCOMPARE(m.cell(2, 3), QString());
        // Here there is one row per record, so row 3 is QSO 3.
        QCOMPARE(m.qsoNumberAt(3), 3);
    }
};

QTEST_GUILESS_MAIN(TestReviewModel)
#include "test_review_model.moc"
