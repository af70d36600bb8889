#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QSignalSpy>

#include "core/SettingsStore.h"
#include "geo/MapFrame.h"
#include "geo/StationBoxFile.h"
#include "geo/ui/Map.h"
#include "geo/ui/MapTab.h"
#include "logbook/Logbook.h"
#include "logbook/MapStations.h"

namespace {
const QString kApp = operatorApplicationName(QStringLiteral("XY1AB"));

LogRecord contact(const QString& call, const QString& locatorLine, const QString& dxcc = {}) {
    LogRecord r;
    r.setField(LogField::QsoDateTime, QStringLiteral("20261201 101500"));
    r.setField(LogField::Callsign, call);
    r.setField(LogField::Locator, locatorLine);
    r.setField(LogField::Dxcc, dxcc);
    r.setField(LogField::Latitude, QStringLiteral("51.30.00N"));
    r.setField(LogField::Longitude, QStringLiteral("000.07.00W"));
    r.setField(LogField::RstSent, QStringLiteral("599"));
    r.setField(LogField::RstReceived, QStringLiteral("579"));
    r.setField(LogField::Band, QStringLiteral("20m"));
    r.setField(LogField::QsoFrequency, QStringLiteral("14070"));
    r.setField(LogField::Info, QStringLiteral("first QSO"));
    return r;
}
}  // namespace

class MapViewTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    MapTab::Sources sources() {
        return {dir_.path(), [] { return kApp; }, [this] { return path("LogData/XY1AB.dat"); },
                [] { return StationProfile{"XY1AB", "JO65HP"}; },
                [] { return std::make_pair(QString("OZ1ABC"), QString("JO65HP -> JO55WM - 64 Km 250\u00B0")); }};
    }

private slots:
    void initTestCase() {
        SettingsStore::setFolder(dir_.path());
        QDir(dir_.path()).mkpath("Maps");
        QDir(dir_.path()).mkpath("Lister");
        QDir(dir_.path()).mkpath("LogData");
        for (const char* f : {"Maps/world.gif", "Maps/europe.gif", "Maps/europe.inf", "Lister/Country.lst", "Lister/dxcc.lst"}) {
            QVERIFY(QFile::copy(QStringLiteral(MORVIK_BUILD_DIR "/") + f, path(f)));
        }
        const Logbook log(path("LogData/XY1AB.dat"));
        log.append(contact("DL1XYZ", "JO65HP -> JO62QM - 340 Km 190\u00B0", "DL   Germany"));
        log.append(contact("OZ1ABC", "JO65HP -> JO55WM - 64 Km 250\u00B0", "OZ   Denmark"));
        log.append(contact("G4ABC", "JO65HP -> ZZ", "G    England"));  // no locator: cyan
        log.append(contact("OZ1ABC", "JO65HP -> JO55WM - 64 Km 250\u00B0", "OZ   Denmark"));
    }

    void readMapInf_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("denmark") << QByteArray("55.30.00N,008.00.00E\r\n54.30.00N,013.00.00E\r\nDK\r\n")
                                 << true << 8.0 << -55.5 << 5.0 << 1.0;
        QTest::newRow("west to east, north to south")
            << QByteArray("10.00.00N,010.00.00W\n05.00.00S,020.00.00E\nX\n") << true << -10.0 << -10.0 << 30.0 << 15.0;
        QTest::newRow("across the date line") << QByteArray("10.00.00N,170.00.00E\n05.00.00N,170.00.00W\nX\n")
                                              << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("no width") << QByteArray("10.00.00N,010.00.00E\n05.00.00N,010.00.00E\nX\n")
                                  << false << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("not a map") << QByteArray("hello\n") << false << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void readMapInf() {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        write("test.inf", text);
        const MapInf inf = ReadMapInf(path("test.inf"));
        QCOMPARE(inf.ok, ok);
        if (!ok) {
            QVERIFY(!inf.error.isEmpty());
            return;
        }
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        QCOMPARE(inf.frame.left, left);
        QCOMPARE(inf.frame.top, top);
        QCOMPARE(inf.frame.width, width);
        QCOMPARE(inf.frame.height, height);
    }

    void worldFramePixelOfTheOrigin() {
        const QPointF p = MapFrame::world().pixelOf({0, 0}, QSize(1440, 720));
        QCOMPARE(p.x(), 180.001 / 360.001 * 1440);
        QCOMPARE(p.y(), 90.001 / 180.001 * 720);
    }

    // A known sea point is blue and a known land point is not, on both delivered maps.
    void deliveredMapsAreCalibrated() {
        struct Place { double lat, lon; bool sea; };
        // Off the graticule lines (every 5 degrees on the Europe map).
        const Place places[] = {{56.3, 3.3, true},      // North Sea
                                {48.4, 11.3, false},    // Bavaria
                                {40.4, -3.7, false},    // Madrid
                                {38.3, 6.3, true}};     // Mediterranean
        const MapInf europe = ReadMapInf(path("Maps/europe.inf"));
        QVERIFY(europe.ok);
        const std::pair<QString, MapFrame> maps[] = {{"Maps/world.gif", MapFrame::world()},
                                                     {"Maps/europe.gif", europe.frame}};
        for (const auto& [file, frame] : maps) {
            const QImage image(path(file));
            QVERIFY2(!image.isNull(), qPrintable(file));
            for (const Place& place : places) {
                const QPoint p = frame.pixelOf({place.lon, -place.lat}, image.size()).toPoint();
                const QColor c = image.pixelColor(p);
                const bool blue = c.blue() > c.green() && c.blue() > c.red();
                QVERIFY2(blue == place.sea, qPrintable(QStringLiteral("%1 at %2,%3: %4")
                                                           .arg(file).arg(place.lat).arg(place.lon).arg(c.name())));
            }
        }
    }

    void stationBoxRecords() {
        const QByteArray record = StationBoxFile::recordOf({1.5, 2, 12345678.123, 4, "OZ1ABC/P_LONGER"});
        QCOMPARE(record.size(), 52);
        QCOMPARE(record.left(20), QByteArray("1.5000    2.0000    "));
        QCOMPARE(record.mid(20, 10), QByteArray("12345678.1"));  // cut at 10
        QCOMPARE(record.mid(40), QByteArray("OZ1ABC/P_LON"));
        QList<StationBoxFile::Box> boxes;
        for (int i = 0; i < 250; ++i) {
            boxes.append({0, 0, 10, 10, QString::number(i)});
        }
        QCOMPARE(StationBoxFile::labelsAt(boxes, 5, 5).size(), 201);
        QVERIFY(StationBoxFile::labelsAt(boxes, 11, 5).isEmpty());
    }

    void recordsWithoutALocatorAreCyanAtTheirPosition() {
        const MapStations::Station s = MapStations::forRecord(contact("G4ABC", "JO65HP -> ZZ"), false);
        QCOMPARE(s.colour, MapStations::Colour::Cyan);
        QVERIFY(qAbs(s.plane.x() + 0.1167) < 0.01 && qAbs(s.plane.y() + 51.5) < 0.01);
        const MapStations::Station ok = MapStations::forRecord(contact("OZ1ABC", "JO65HP -> JO55WM - 64 Km"), false);
        QCOMPARE(ok.colour, MapStations::Colour::Yellow);
        // Six characters that are no locator (fields stop at R, sub-squares at X): cyan too.
        for (const char* line : {"JO65HP -> SS55AA - 1 Km", "JO65HP -> JO55YY - 1 Km"}) {
            QCOMPARE(MapStations::forRecord(contact("OZ1ABC", line), false).colour,
                     MapStations::Colour::Cyan);
        }
        QVERIFY(!MapStations::home("XY1AB", "JO65"));
    }

    void plotChoicesPickTheirStations() {
        MapTab tab(sources());
        tab.choosePlot(MapTab::LastN);
        tab.countBox()->setCurrentText("4");
        QCOMPARE(tab.stationsToPlot().size(), 5);  // N above the log size: from record 1, + home
        QCOMPARE(tab.stationsToPlot().last().label, QStringLiteral("Home of XY1AB"));
        tab.choosePlot(MapTab::CountryInLog);
        QVERIFY(tab.countryBox()->isEnabled() && !tab.callsignBox()->isEnabled());
        tab.countryBox()->setEditText("OZ   Denmark");
        QCOMPARE(tab.stationsToPlot().size(), 3);
        tab.choosePlot(MapTab::Callsign);
        QCOMPARE(tab.callsignBox()->count(), 4);
        QCOMPARE(tab.stationsToPlot().size(), 1);  // nothing chosen: only the home marker
        tab.callsignBox()->setCurrentIndex(2);
        QCOMPARE(tab.stationsToPlot().first().label, QStringLiteral("G4ABC"));
        tab.choosePlot(MapTab::DxccAll);
        const auto countries = tab.stationsToPlot();
        QVERIFY(countries.size() > 300);
        int green = 0;
        for (const auto& c : countries) {
            green += c.colour == MapStations::Colour::Green;
            QVERIFY(!c.keepBox);
        }
        QCOMPARE(green, 3);  // DL, OZ, G
    }

    void showMapQueriesAndShowsTheLastQso() {
        MapTab tab(sources());
        tab.chooseMap(1);
        tab.choosePlot(MapTab::All);
        tab.ShowMap();
        Map* map = tab.mapWindow();
        QVERIFY(map && map->isVisible());
        QCOMPARE(map->windowTitle(), QStringLiteral("Morvik MapView of Europe"));
        const QList<StationBoxFile::Box> boxes = StationBoxFile::read(path("Station.inf"));
        QCOMPARE(boxes.size(), 4);  // the home marker keeps no box
        // The two QSOs with OZ1ABC share a box: a right click there offers both.
        const QPointF inside((boxes[1].x1 + boxes[1].x2) / 2, (boxes[1].y1 + boxes[1].y2) / 2);
        QCOMPARE(map->query(inside), (QStringList{"OZ1ABC", "OZ1ABC"}));
        QVERIFY(map->showLastQso("OZ1ABC"));
        QCOMPARE(map->infoFrame()->title(), QStringLiteral("Info for last qso with OZ1ABC"));
        const QStringList lines = map->infoText()->toPlainText().split("\n");
        QCOMPARE(lines.at(1), QStringLiteral("Callsign     : OZ1ABC"));
        QCOMPARE(lines.at(7), QStringLiteral("RST recieved : 579-"));
        QCOMPARE(lines.at(8), QStringLiteral("QRG          : 20m - 14070"));
        QCOMPARE(lines.last(), QStringLiteral("first QSO"));
        QVERIFY(!map->showLastQso("NOBODY"));
        // The callbook entries of the menu reach the main window.
        QSignalSpy askDrive(&tab, &MapTab::cdDriveRequested);
        QSignalSpy lookUp(&tab, &MapTab::callbookRequested);
        auto* menu = map->findChild<QMenu*>("MapMenu");
        for (QAction* action : menu->actions()) {
            if (action->text() == "CD Drive letter of RAC" || action->text() == "Callsign info from RAC") {
                action->trigger();
            }
        }
        QCOMPARE(askDrive.count(), 1);
        QCOMPARE(lookUp.count(), 1);
        map->close();
        QVERIFY(!QFile::exists(path("Station.inf")));
    }

    void operatorMapsAreStoredAndRefusedWhenUnusable() {
        MapTab tab(sources());
        write("Maps/dk.inf", "55.30.00N,008.00.00E\r\n54.30.00N,013.00.00E\r\nDenmark\r\n");
        QVERIFY(QFile::copy(path("Maps/europe.gif"), path("Maps/dk.gif")));
        QVERIFY(tab.LoadNewMap(path("Maps/dk.inf")));
        QCOMPARE(tab.userMapOption()->text(), QStringLiteral("dk"));
        QCOMPARE(SettingsStore::read(kApp, "Maps", "Top"), QStringLiteral("-55.5000"));
        QCOMPARE(SettingsStore::read(kApp, "Maps", "MapFileDir"), path("Maps/dk.gif"));
        MapTab again(sources());
        again.restoreUserMap();  // next start
        QCOMPARE(again.userMapOption()->text(), QStringLiteral("dk"));
        again.chooseMap(2);
        again.choosePlot(MapTab::QsoInfo);
        again.ShowMap();
        QCOMPARE(again.mapWindow()->windowTitle(), QStringLiteral("Morvik MapView of dk"));
        QCOMPARE(again.mapWindow()->frame().width, 5.0);
        again.mapWindow()->close();
    }
};

QTEST_MAIN(MapViewTest)
#include "test_map_view.moc"
