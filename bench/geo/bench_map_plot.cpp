// Drawing "All qso's in log" on the world and Europe maps for logs of growing size.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include "core/SettingsStore.h"
#include "geo/ui/Map.h"
#include "geo/ui/MapTab.h"
#include "logbook/Logbook.h"

int main(int argc, char** argv) {
    // Setting the offscreen platform before the QApplication is constructed lets the map windows
    // be created and drawn without a display; the platform plugin is chosen in the constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Points the settings folder at the temporary directory, so the map tab finds its Maps and
    // Lister files there; everything written is removed when dir is destroyed at the end of main.
    SettingsStore::setFolder(dir.path());
    QDir(dir.path()).mkpath("Maps");
    QDir(dir.path()).mkpath("Lister");
    for (const char* f : {"Maps/world.gif", "Maps/europe.gif", "Maps/europe.inf", "Lister/Country.lst"}) {
        // Copies the two map images, the Europe map's .inf file and the country list from the
        // build tree into the settings folder, under the same relative paths.
        QFile::copy(QStringLiteral(MORVIK_BUILD_DIR "/") + f, dir.filePath(f));
    }
    std::printf("| QSOs in log | map | show map (ms) | target |\n|---|---|---|---|\n");
    for (int size : {1000, 10000}) {
        const QString logPath = dir.filePath(QStringLiteral("log%1.dat").arg(size));
        const Logbook log(logPath);
        for (int n = 0; n < size; ++n) {
            LogRecord r;
            r.setField(LogField::Callsign, QStringLiteral("DL%1X").arg(n));
            // Two letters from A to R and two digits make each record's square, spreading records
            // over 18 x 18 fields; for n = 37 the letters are B and C and the digits 7 and 3,
            // giving "BC73MM" after the fixed prefix text.
            const QChar a(u'A' + n % 18), b(u'A' + (n / 18) % 18);
            r.setField(LogField::Locator, QStringLiteral("JO65HP -> %1%2%3%4MM - 1 Km 1\u00B0")
                                              .arg(a).arg(b).arg(n % 10).arg(n / 10 % 10));
            log.append(r);
        }
        // The log-path source captures this iteration's logPath by reference, so each map tab
        // reads the log just written for this size.
        MapTab::Sources sources{dir.path(), [] { return operatorApplicationName("XY1AB"); }, [&] { return logPath; },
                                [] { return StationProfile{"XY1AB", "JO65HP"}; },
                                [] { return std::make_pair(QString(), QString()); }};
        for (int map : {0, 1}) {
            // Each map gets a new MapTab, so its timing does not share state with the previous
            // map's tab.
            MapTab tab(sources);
            tab.chooseMap(map);
            tab.choosePlot(MapTab::All);
            QElapsedTimer timer;
            timer.start();
            // Only ShowMap is timed; choosing the map and the plot before it is left out of the
            // figure.
            tab.ShowMap();
            const qint64 ms = timer.elapsed();
            std::printf("| %d | %s | %lld | < 2000 for 10000 |\n", size, map ? "Europe" : "World",
                        static_cast<long long>(ms));
            tab.mapWindow()->close();
        }
    }
    return 0;
}
