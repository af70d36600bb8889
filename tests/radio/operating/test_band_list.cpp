#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QtTest>

#include "radio/model/BandList.h"

// The band file is read from Lister/ of a temporary program folder into the band lists: the
// list texts the viewer and the main band selector show, and the default frequencies.
class BandListTest : public QObject {
    Q_OBJECT

    static void writeBandFile(const QString& folder, const QByteArray& content) {
        QDir(folder).mkpath(QStringLiteral("Lister"));
        QFile file(BandFile::path(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void loadsBothLists_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("frequencies");
        QTest::addColumn<int>("errorLine");

        QTest::newRow("plain") << QByteArray("80m;PSK31;3580.150\r\n40m;PSK31;7040.150\r\n")
                               << QStringList{"80m PSK31", "40m PSK31"}
                               << QStringList{"3580.150", "7040.150"} << 0;
        QTest::newRow("empty line between bands")
            << QByteArray("80m;PSK31;3580.150\r\n\r\n40m;PSK31;7040.150\r\n\r\n")
            << QStringList{"80m PSK31", "40m PSK31"} << QStringList{"3580.150", "7040.150"} << 0;
        QTest::newRow("fields after the third ignored, no final line end")
            << QByteArray("20m;PSK;14070.150;extra;more") << QStringList{"20m PSK"}
            << QStringList{"14070.150"} << 0;
        QTest::newRow("malformed line keeps the bands before it")
            << QByteArray("80m;PSK31;3580.150\r\n\r\n40m;7040\r\n20m;PSK31;14070.150\r\n")
            << QStringList{"80m PSK31"} << QStringList{"3580.150"} << 3;
        QTest::newRow("8-bit text")
            << QByteArray("2m;Bak\xf8r;144138\r\n")
            << QStringList{QString::fromLatin1("2m Bak\xf8r")} << QStringList{"144138"} << 0;
    }
    void loadsBothLists() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, frequencies);
        QFETCH(int, errorLine);

        QTemporaryDir folder;
        writeBandFile(folder.path(), file);
        BandLists lists(folder.path());
        QSignalSpy loaded(&lists, &BandLists::loaded);
        const QString error = lists.LoadBandList();

        QCOMPARE(loaded.count(), 1);
        QCOMPARE(lists.listTexts(), texts);
        QCOMPARE(lists.viewerModel()->stringList(), texts);
        QCOMPARE(lists.bandCount(), texts.size());
        for (int i = 0; i < BandFile::kMaxBands; ++i)
            QCOMPARE(lists.BandFrequencies[i], frequencies.value(i));
        if (errorLine) {
            QVERIFY2(error.contains(QStringLiteral("line %1").arg(errorLine)), qPrintable(error));
        } else {
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        QCOMPARE(lists.viewerSelection()->currentIndex().row(), 0);
    }

    void missingFileLeavesBothListsEmpty() {
        QTemporaryDir folder;
        BandLists lists(folder.path());
        lists.viewerModel()->setStringList({"old"});
        QVERIFY(lists.LoadBandList().isEmpty());
        QCOMPARE(lists.viewerModel()->rowCount(), 0);
        QVERIFY(lists.BandFrequencies[0].isEmpty());
    }

    void atMostTwentyBands() {
        QTemporaryDir folder;
        QByteArray file;
        for (int i = 1; i <= 25; ++i)
            file += QByteArray::number(i) + "m;PSK;" + QByteArray::number(i * 1000) + "\r\n";
        file += "broken\r\n";  // beyond the limit: never reached
        writeBandFile(folder.path(), file);
        BandLists lists(folder.path());
        QVERIFY(lists.LoadBandList().isEmpty());
        QCOMPARE(lists.bandCount(), 20);
        QCOMPARE(lists.listTexts().value(19), QStringLiteral("20m PSK"));
        QCOMPARE(lists.BandFrequencies[19], QStringLiteral("20000"));
    }

    void reloadReplacesTheBands() {
        QTemporaryDir folder;
        writeBandFile(folder.path(), "80m;PSK31;3580\r\n40m;PSK31;7040\r\n30m;PSK31;10142\r\n");
        BandLists lists(folder.path());
        lists.LoadBandList();
        writeBandFile(folder.path(), "20m;PSK31;14070\r\n");
        lists.LoadBandList();
        QCOMPARE(lists.listTexts(), QStringList{"20m PSK31"});
        QCOMPARE(lists.bandCount(), 1);
        QVERIFY(lists.BandFrequencies[1].isEmpty());
    }

    void editorTextDropsEmptyLines() {
        QTemporaryDir folder;
        writeBandFile(folder.path(), "80m;PSK31;3580\n\r\n40m;PSK31;7040");
        QCOMPARE(BandFile::editorText(BandFile::path(folder.path())),
                 QStringLiteral("80m;PSK31;3580\r\n40m;PSK31;7040\r\n"));
    }
};

QTEST_MAIN(BandListTest)
#include "test_band_list.moc"
