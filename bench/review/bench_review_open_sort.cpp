// What the log viewer costs on logs of growing size: reading the logbook into the full-log
// grid (the model alone, and the "LogView" window showing it), then the "Sort" button on every
// column of the full log, ascending from file order. Targets: a 100,000-record log opens in
// under 1 s and sorts by any column in under 1 s. "append" is what following one logged QSO
// costs an open full-log grid.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "logbook/Logbook.h"
#include "review/LogViewModel.h"
#include "review/ui/Logview.h"
#include "support/SyntheticLog.h"

namespace {

// A log with varied fields, so every column has something to sort.
bool writeLog(const QString& path, int records) {
    quint32 seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    return writeSyntheticLog(path, records, [&next](int) {
        const SyntheticEntity e = syntheticEntity(next());
        LogRecord r;
        r.setField(LogField::QsoDateTime, QStringLiteral("2026%1-%2")
                                              .arg(next() % 1231, 4, 10, QLatin1Char('0'))
                                              .arg(next() % 240000, 6, 10, QLatin1Char('0')));
        r.setField(LogField::Callsign,
                   QString::fromLatin1(e.callsign) + QString::number(next() % 997));
        r.setField(LogField::Name, QStringLiteral("Operator %1").arg(next() % 100000));
        r.setField(LogField::Qth, QStringLiteral("Town %1").arg(next() % 5000));
        r.setField(LogField::RstSent, QString::number(500 + next() % 100));
        r.setField(LogField::RstReceived, QString::number(500 + next() % 100));
        r.setField(LogField::Band, QStringLiteral("20m PSK31"));
        r.setField(LogField::Dxcc, QString::fromLatin1(e.dxcc));
        r.setField(LogField::Info, QStringLiteral("info %1 op%1@example.org").arg(next() % 9999));
        r.setField(LogField::Iota,
                   next() % 7 == 0 ? QStringLiteral("EU%1").arg(next() % 200) : QString());
        r.setField(LogField::Locator, QStringLiteral("JO65HP -> JO%1AA - %2 Km %3\u00b0")
                                          .arg(next() % 100, 2, 10, QLatin1Char('0'))
                                          .arg(next() % 20000)
                                          .arg(next() % 360));
        r.setField(LogField::Mode,
                   next() % 2 ? QStringLiteral("BPSK") : QStringLiteral("QPSK USB"));
        r.setField(LogField::ImdValue, QString::number(next() % 40));
        r.setField(LogField::AudioFrequency, QString::number(500 + next() % 2000));
        return r;
    });
}

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("MORVIK_HOME", dir.path().toUtf8());
    ProgramFolder::resetCache();
    ProgramFolder::ensureFolder(QStringLiteral("LogData"));

    std::printf("%10s %12s %12s %12s %14s %14s %-14s\n", "records", "model (ms)", "window (ms)",
                "append (ms)", "sort min (ms)", "sort max (ms)", "slowest column");
    for (const int records : {10000, 100000, 1000000}) {
        Session session;
        session.station.callsign = QStringLiteral("BENCH%1").arg(records);
        session.logFileName = session.station.callsign + QStringLiteral(".dat");
        const QString path =
            ProgramFolder::filePath(QStringLiteral("LogData/") + session.logFileName);
        if (!writeLog(path, records)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }

        QElapsedTimer t;
        t.start();
        LogViewModel model;
        model.setLogbook(path);
        const double open = msSince(t);

        t.restart();
        auto* window = new Logview(session);
        window->show();
        app.processEvents();
        const double windowOpen = msSince(t);
        delete window;

        Logbook(path).append(LogRecord());
        t.restart();
        model.refresh();
        const double append = msSince(t);

        double fastest = 1e300;
        double slowest = 0;
        QString slowestColumn;
        for (int c = 0; c < model.gridColumnCount(); ++c) {
            model.showFullLog();
            const QString title = model.cell(0, c);
            t.restart();
            model.sortByCurrentColumn(c);
            const double ms = msSince(t);
            fastest = qMin(fastest, ms);
            if (ms > slowest) {
                slowest = ms;
                slowestColumn = title;
            }
        }
        std::printf("%10d %12.1f %12.1f %12.1f %14.1f %14.1f %-14s\n", records, open, windowOpen,
                    append, fastest, slowest, qPrintable(slowestColumn));
        QFile::remove(path);
    }
    return 0;
}
