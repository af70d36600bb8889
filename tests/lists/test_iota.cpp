#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "lists/IotaList.h"
#include "lists/ui/Iotafrm.h"

class IotaTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    void write(const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void displayLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three fields") << "EU-001;SV5;Dodecanese" << "EU-001 - SV5       Dodecanese";
        QTest::newRow("extra fields ignored") << "AF-004;EA8;Canary Islands;x;y"
                                              << "AF-004 - EA8       Canary Islands";
        QTest::newRow("long field 2 in full") << "OC-001;ABCDEFGHIJKL;Name" << "OC-001 - ABCDEFGHIJKLName";
        QTest::newRow("missing fields empty") << "NA-001" << "NA-001 -           ";
    }
    void displayLines() {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        QCOMPARE(IotaList::displayLine(line), shown);
    }

    void windowCountsEveryLine() {
        write("AF.lst", "AF-001;3B6;Agalega\r\nAF-002;FT;Amsterdam\r\n\r\n");  // 3 lines
        write("AN.lst", "");
        write("EU.lst", "EU-001;SV5;Dodecanese\n");
        QFile::remove(dir_.filePath("AS.lst"));  // missing: nothing shown, no message
        Iotafrm window(dir_.path());
        window.show();
        QCOMPARE(window.list()->count(), 3);
        QCOMPARE(window.continentLabel()->text(), QStringLiteral("Islands in this kontinent = 3"));
        QCOMPARE(window.totalLabel()->text(), QStringLiteral("Total islands = 4"));
        QCOMPARE(window.totalLabel()->accessibleName(), window.totalLabel()->text());

        window.findChild<QRadioButton*>("IotaAN")->click();
        QCOMPARE(window.list()->count(), 0);
        QCOMPARE(window.continentLabel()->text(), QStringLiteral("Islands in this kontinent = 0"));
        window.findChild<QRadioButton*>("IotaAS")->click();
        QCOMPARE(window.list()->count(), 0);

        window.close();
        window.show();  // opened again: Africa chosen, the same total
        QVERIFY(window.findChild<QRadioButton*>("IotaAF")->isChecked());
        QCOMPARE(window.totalLabel()->text(), QStringLiteral("Total islands = 4"));
    }

    void shippedListsHoldEveryContinent() {
        const QString lister = QStringLiteral(MORVIK_BUILD_DIR "/Lister");
        int total = 0;
        for (const IotaList::Continent& c : IotaList::kContinents) {
            const QStringList lines = IotaList::readLines(lister, QString::fromLatin1(c.code));
            QVERIFY2(!lines.isEmpty(), c.code);
            QVERIFY(lines.first().startsWith(QString::fromLatin1(c.code) + u'-'));
            total += int(lines.size());
        }
        QVERIFY(total > 1000);
    }
};

QTEST_MAIN(IotaTest)
#include "test_iota.moc"
