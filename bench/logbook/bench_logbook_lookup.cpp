// What one callsign entry costs against logs of growing size: the previous-contact walk
// (newest first, whole log when the station was never worked), the DXCC prefix match over
// dxcc.lst and the new-entity check over the whole log. The looked-up station and its entity
// are absent from the log, so every walk runs to the end: the worst case.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "lists/DxccList.h"
#include "logbook/CallsignLookup.h"
#include "logbook/DxccCheck.h"
#include "logbook/Logbook.h"
#include "logbook/QsoWords.h"
#include "logbook/WwlList.h"
#include "support/SyntheticLog.h"

namespace {

const QString kList = QStringLiteral(MORVIK_LIST_DIR "/dxcc.lst");
const QString kWwl = QStringLiteral(MORVIK_SOURCE_DIR "/data/Lister/WWL.lst");

bool writeLog(const QString& path, int records) {
    return writeSyntheticLog(path, records, [](int i) {
        const SyntheticEntity e = syntheticEntity(unsigned(i));
        LogRecord r;
        r.setField(LogField::QsoDateTime,
                   QStringLiteral("20261213-%1").arg(i % 240000, 6, 10, QLatin1Char('0')));
        r.setField(LogField::Callsign, QString::fromLatin1(e.callsign) + QString::number(i % 997));
        r.setField(LogField::Name, QStringLiteral("Operator %1").arg(i));
        r.setField(LogField::Band, QStringLiteral("20m"));
        r.setField(LogField::Dxcc, QString::fromLatin1(e.dxcc));
        r.setField(LogField::Mode, QStringLiteral("BPSK"));
        return r;
    });
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!QFile::exists(kList)) {
        std::fprintf(stderr, "bench_logbook_lookup: %s missing (build morvik_dxcc_lists)\n",
                     qPrintable(kList));
        return 1;
    }
    QTemporaryDir dir;
    const QString call = QStringLiteral("W1XYZ");  // USA: the last, shortest prefixes
    std::printf(
        "Callsign entry look-ups, worst case (station and entity not in the log),\n"
        "log in the page cache; milliseconds, median of repeated runs and the best run\n"
        "(the best run shows the machine without other load)\n\n");
    std::printf("%9s %7s %12s %12s %11s %8s %8s %7s %9s %8s %7s\n", "records", "log MB",
                "last contact", "prefix match", "new entity", "total", "best", "growth", "one walk",
                "best", "growth");
    struct EntryRow {
        int records;
        double normal;
        double contest;
        double window;
        double answer;
    };
    std::vector<EntryRow> entries;
    double previousTotal = 0;
    double previousOneWalk = 0;
    for (int records : {10000, 100000, 1000000}) {
        const QString path = dir.filePath(QStringLiteral("LOG%1.dat").arg(records));
        if (!writeLog(path, records)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        const Logbook log(path);
        const int runs = records >= 1000000 ? 15 : 40;
        std::vector<double> walk, match, entity, total, oneWalk;
        bool consistent = true;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto contact = log.lastContactWith(call);
            const qint64 t1 = timer.nsecsElapsed();
            const auto entry = DxccList::match(kList, call);
            const qint64 t2 = timer.nsecsElapsed();
            const bool worked = entry && log.hasEntity(entry->entityKey());
            const qint64 t3 = timer.nsecsElapsed();
            consistent = consistent && !contact && entry && !worked;
            if (run == 0) {
                continue;  // the first run maps the freshly written file
            }
            walk.push_back(t1 / 1e6);
            match.push_back((t2 - t1) / 1e6);
            entity.push_back((t3 - t2) / 1e6);
            total.push_back(t3 / 1e6);
        }
        // Both log checks in one walk (the logbook is the log in use outside contest mode).
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto entry = callsignEntryLookup(call, kList, path, path);
            oneWalk.push_back(timer.nsecsElapsed() / 1e6);
            consistent = consistent && !entry.lastContact && entry.dxcc.found && entry.dxcc.isNew;
        }
        // The whole callsign entry as the QSO panel runs it: both log checks, the WWL.lst
        // locator and the raw callsign; then the same in contest mode, where the new-entity
        // check walks a contest log of 2,000 records and the previous contact the logbook.
        const QString contestPath = dir.filePath(QStringLiteral("contest.log"));
        if (!writeLog(contestPath, 2000)) {
            return 1;
        }
        std::vector<double> entry, contestEntry;
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto found = callsignEntryLookup(call, kList, path, path);
            const auto locator = WwlList::locatorOf(kWwl, call);
            const QString raw = QsoWords::rawCallsign(call);
            entry.push_back(timer.nsecsElapsed() / 1e6);
            consistent = consistent && found.dxcc.isNew && !locator && raw == call;
            timer.restart();
            const auto inContest = callsignEntryLookup(call, kList, path, contestPath);
            WwlList::locatorOf(kWwl, call);
            contestEntry.push_back(timer.nsecsElapsed() / 1e6);
            consistent = consistent && inContest.dxcc.isNew;
        }
        // What the window's thread spends when the QSO panel hands the walks to
        // CallsignLookup (in the background above its threshold), and when the answer comes.
        std::vector<double> window, answer;
        CallsignLookup lookup;
        for (int run = 0; run < runs; ++run) {
            QEventLoop loop;
            bool answered = false;
            QObject::connect(&lookup, &CallsignLookup::found, &loop, [&] {
                answered = true;
                loop.quit();
            });
            QElapsedTimer timer;
            timer.start();
            lookup.request(call, {kList, path, path});
            WwlList::locatorOf(kWwl, call);
            window.push_back(timer.nsecsElapsed() / 1e6);
            if (!answered) {
                loop.exec();
            }
            answer.push_back(timer.nsecsElapsed() / 1e6);
        }
        entries.push_back({records, median(entry), median(contestEntry), median(window),
                           median(answer)});
        // The same path the QSO panel takes, as a check that it agrees.
        const auto result = dxcc_lookup(call, kList, path);
        consistent = consistent && result.found && result.isNew;
        const double t = median(total);
        const double one = median(oneWalk);
        auto growth = [](double now, double before) {
            return before > 0 ? QStringLiteral("x%1").arg(now / before, 0, 'f', 1) : QString();
        };
        std::printf(
            "%9d %7.1f %12.2f %12.2f %11.2f %8.2f %8.2f %7s %9.2f %8.2f %7s%s\n", records,
            records * double(LogRecord::kSize) / 1e6, median(walk), median(match), median(entity),
            t, *std::min_element(total.begin(), total.end()), qPrintable(growth(t, previousTotal)),
            one, *std::min_element(oneWalk.begin(), oneWalk.end()),
            qPrintable(growth(one, previousOneWalk)), consistent ? "" : "  (unexpected result)");
        previousTotal = t;
        previousOneWalk = one;
        QFile::remove(path);
    }
    std::printf("\nWhole callsign entry (all look-ups, WWL.lst included), milliseconds, median\n\n");
    std::printf("%9s %12s %14s %14s %10s %8s\n", "records", "entry", "contest entry",
                "window thread", "answer", "target");
    for (const EntryRow& row : entries) {
        std::printf("%9d %12.2f %14.2f %14.2f %10.2f %8s\n", row.records, row.normal,
                    row.contest, row.window, row.answer, row.window < 100 ? "< 100" : "MISSED");
    }
    std::printf(
        "\n\"entry\"/\"contest entry\": all walks one after the other on one thread;\n"
        "\"window thread\": what the QSO panel's thread spends (logs above %d records are\n"
        "walked in the background); \"answer\": until the look-up results arrive.\n"
        "target: the window thread under 100 ms at 1,000,000 records\n",
        CallsignLookup::kBackgroundRecords);
    std::printf(
        "\n\"total\": previous-contact walk, prefix match and new-entity walk one after\n"
        "the other; \"one walk\": prefix match, then both log checks in a single walk.\n"
        "target: under 50 ms at 1,000,000 records\n");
    return 0;
}
