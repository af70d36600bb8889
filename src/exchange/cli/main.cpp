// morvik-log: a logbook's QSOs to and from ADIF, a contest log to Cabrillo.
//   morvik-log export-adif LOGBOOK.dat OUT.adi [--my-call CALL] [--my-grid LOC] [--records LIST]
//   morvik-log import-adif LOGBOOK.dat IN.adi [--my-grid LOC] [--dry-run]
//   morvik-log export-cabrillo CONTEST.log OUT.cbr --contest NAME --call CALL [header options]
// Every command takes --lists FOLDER: the program folder whose Lister/ holds the DXCC lists.

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <cstdio>

#include "core/ProgramFolder.h"
#include "exchange/AdifExport.h"
#include "exchange/AdifImport.h"
#include "exchange/AdifReader.h"
#include "exchange/CabrilloWriter.h"
#include "exchange/DxccTables.h"
#include "exchange/RecordNumbers.h"
#include "logbook/Logbook.h"

namespace {

// Converts to the local 8-bit encoding so the console shows the text, and ends each message with a
// newline.
void print(FILE* to, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), to);
    std::fputc('\n', to);
}

// Returns exit code 2 for any argument problem, as opposed to fail()'s 1 for a run that went wrong
// and 0 for success. An empty message prints only the usage text, which is what main() does when
// no command is given.
int usage(const QString& message) {
    if (!message.isEmpty()) {
        print(stderr, QStringLiteral("morvik-log: ") + message);
    }
    print(stderr,
          QStringLiteral(
              "usage:\n"
              "  morvik-log export-adif LOGBOOK.dat OUT.adi [--my-call CALL] [--my-grid LOC]"
              " [--records LIST]\n"
              "  morvik-log import-adif LOGBOOK.dat IN.adi [--my-grid LOC] [--dry-run]\n"
              "  morvik-log export-cabrillo CONTEST.log OUT.cbr --contest NAME --call CALL\n"
              "      [--category-operator V] [--category-assisted V] [--category-band V]\n"
              "      [--category-mode V] [--category-power V] [--category-station V]\n"
              "      [--category-transmitter V] [--grid LOC] [--name TEXT] [--email TEXT]\n"
              "      [--operators CALLS] [--soapbox TEXT] [--qso-mode PK|DG]\n"
              "  every command: [--lists FOLDER] (the program folder holding Lister/dxcc.lst)\n"
              "LIST: record numbers such as 1-20,25"));
    return 2;
}

// Exit code 1 marks a well-formed command whose work failed.
int fail(const QString& message) {
    print(stderr, QStringLiteral("morvik-log: ") + message);
    return 1;
}

// Filled by parse(); callers check how many positional arguments there are themselves.
struct Arguments {
    QStringList positional;
    QHash<QString, QString> options;  // "--name" -> value ("" for switches)
};

// Splits the arguments after the command; error text on an unknown or incomplete option.
QString parse(const QStringList& args, const QStringList& valued, const QStringList& switches,
              Arguments& out) {
    // Switches are tested before valued options, and an option given twice keeps its last value
    // because QHash::insert replaces. The word after a valued option is taken as its value even if
    // it starts with "--". Any other "--" word is rejected.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (switches.contains(a)) {
            out.options.insert(a, QString());
        } else if (valued.contains(a)) {
            if (i + 1 >= args.size()) {
                return a + QStringLiteral(" needs a value");
            }
            out.options.insert(a, args[++i]);
        } else if (a.startsWith(QStringLiteral("--"))) {
            return QStringLiteral("unknown option ") + a;
        } else {
            out.positional << a;
        }
    }
    return {};
}

// The option is used whenever it is present, even with an empty value; otherwise the running
// program's folder is used.
QString listsFolder(const Arguments& a) {
    return a.options.contains(QStringLiteral("--lists"))
               ? a.options.value(QStringLiteral("--lists"))
               : ProgramFolder::path();
}

// Notes go to stderr, so stdout carries only the one summary line.
void printNotes(const QStringList& notes) {
    for (const QString& n : notes) {
        print(stderr, QStringLiteral("note: ") + n);
    }
}

// The output path is not checked here; exportAdif reports any failure to write it.
int exportAdifCommand(const QStringList& args) {
    Arguments a;
    const QString error = parse(args,
                                {QStringLiteral("--my-call"), QStringLiteral("--my-grid"),
                                 QStringLiteral("--records"), QStringLiteral("--lists")},
                                {}, a);
    // Both a parse error and a wrong count of positional arguments end in the usage text, with the
    // parse error preferred.
    if (!error.isEmpty() || a.positional.size() != 2) {
        return usage(error.isEmpty() ? QStringLiteral("export-adif needs LOGBOOK.dat and OUT.adi")
                                     : error);
    }
    const QString logPath = a.positional[0];
    if (!QFileInfo(logPath).isFile()) {
        return fail(QStringLiteral("no logbook at ") + logPath);
    }
    // Left empty when --records is absent, and an empty list exports the whole logbook.
    QVector<int> records;
    if (a.options.contains(QStringLiteral("--records"))) {
        const auto parsed = parseRecordNumbers(a.options.value(QStringLiteral("--records")));
        if (!parsed) {
            return usage(QStringLiteral("--records: \"%1\" is no list of record numbers")
                             .arg(a.options.value(QStringLiteral("--records"))));
        }
        // Numbers keep the typed order, so "25,1-3" exports record 25 first.
        records = *parsed;
    }
    AdifConvert::StationData station;
    // The logbook's own callsign is used only when --my-call is absent; an explicit empty value
    // stays empty.
    station.callsign = a.options.value(QStringLiteral("--my-call"), callsignOfLogbook(logPath));
    station.locator = a.options.value(QStringLiteral("--my-grid"));
    // Unlike the dialog, the locator is checked untrimmed.
    if (!station.locator.isEmpty() && !AdifConvert::isGridSquare(station.locator)) {
        return usage(QStringLiteral("--my-grid: \"%1\" is no locator").arg(station.locator));
    }
    const DxccTables tables = DxccTables::load(listsFolder(a));
    const AdifExportResult r =
        exportAdif(Logbook(logPath), records, a.positional[1], tables, station);
    printNotes(r.notes);
    if (!r.ok()) {
        return fail(r.error);
    }
    print(stdout, QStringLiteral("%1 QSOs written to %2, %3 skipped")
                      .arg(r.written)
                      .arg(a.positional[1])
                      .arg(r.skipped));
    return 0;
}

// The logbook file need not exist here; planAdifImport and the commit deal with it.
int importAdifCommand(const QStringList& args) {
    Arguments a;
    const QString error = parse(args, {QStringLiteral("--my-grid"), QStringLiteral("--lists")},
                                {QStringLiteral("--dry-run")}, a);
    if (!error.isEmpty() || a.positional.size() != 2) {
        return usage(error.isEmpty() ? QStringLiteral("import-adif needs LOGBOOK.dat and IN.adi")
                                     : error);
    }
    const QString myGrid = a.options.value(QStringLiteral("--my-grid"));
    if (!myGrid.isEmpty() && !AdifConvert::isGridSquare(myGrid)) {
        return usage(QStringLiteral("--my-grid: \"%1\" is no locator").arg(myGrid));
    }
    const Logbook logbook(a.positional[0]);
    const AdifFile file = AdifReader::read(a.positional[1]);
    const AdifImportPlan plan =
        planAdifImport(logbook, file, DxccTables::load(listsFolder(a)), myGrid);
    // A failed plan stops the command before anything is written, so a malformed file adds
    // nothing.
    if (!plan.ok()) {
        return fail(QStringLiteral("%1: %2; nothing was added").arg(a.positional[1], plan.error));
    }
    printNotes(plan.notes);
    const QString counts = QStringLiteral("%1 QSOs in %2, %3 duplicates skipped")
                               .arg(plan.inFile)
                               .arg(a.positional[1])
                               .arg(plan.duplicates);
    // The dry run still reads the logbook, so its duplicate count matches what a real import would
    // skip.
    if (a.options.contains(QStringLiteral("--dry-run"))) {
        print(stdout, counts + QStringLiteral(", %1 would be added (dry run: nothing written)")
                                   .arg(plan.records.size()));
        return 0;
    }
    QString writeError;
    const int first = commitAdifImport(logbook, plan, &writeError);
    // A returned 0 is the only failure signal, and writeError carries its text.
    if (first == 0) {
        return fail(writeError + QStringLiteral("; nothing was added"));
    }
    // This branch reached a successful commit with no new records, so only the counts are shown.
    if (plan.records.isEmpty()) {
        print(stdout, counts + QStringLiteral(", nothing added"));
    } else {
        // With first 41 and three new records, this prints records 41-43, each formatted by
        // qsoNumberText.
        print(stdout,
              counts + QStringLiteral(", %1 added as records %2-%3")
                           .arg(plan.records.size())
                           .arg(LogRecord::qsoNumberText(first))
                           .arg(LogRecord::qsoNumberText(first + int(plan.records.size()) - 1)));
    }
    return 0;
}

int exportCabrilloCommand(const QStringList& args) {
    // Built once per process; every header option here takes a value, so there are no switches.
    static const QStringList valued = {QStringLiteral("--contest"),
                                       QStringLiteral("--call"),
                                       QStringLiteral("--category-operator"),
                                       QStringLiteral("--category-assisted"),
                                       QStringLiteral("--category-band"),
                                       QStringLiteral("--category-mode"),
                                       QStringLiteral("--category-power"),
                                       QStringLiteral("--category-station"),
                                       QStringLiteral("--category-transmitter"),
                                       QStringLiteral("--grid"),
                                       QStringLiteral("--name"),
                                       QStringLiteral("--email"),
                                       QStringLiteral("--operators"),
                                       QStringLiteral("--soapbox"),
                                       QStringLiteral("--qso-mode"),
                                       QStringLiteral("--lists")};
    Arguments a;
    const QString error = parse(args, valued, {}, a);
    if (!error.isEmpty() || a.positional.size() != 2) {
        return usage(error.isEmpty()
                         ? QStringLiteral("export-cabrillo needs CONTEST.log and OUT.cbr")
                         : error);
    }
    if (!QFileInfo(a.positional[0]).isFile()) {
        return fail(QStringLiteral("no contest log at ") + a.positional[0]);
    }
    CabrilloHeader h;
    // A missing option keeps the default the CabrilloHeader was constructed with, instead of
    // clearing it.
    auto take = [&](const char* option, QString& field) {
        field = a.options.value(QString::fromLatin1(option), field);
    };
    take("--contest", h.contest);
    take("--call", h.callsign);
    take("--category-operator", h.categoryOperator);
    take("--category-assisted", h.categoryAssisted);
    take("--category-band", h.categoryBand);
    take("--category-mode", h.categoryMode);
    take("--category-power", h.categoryPower);
    take("--category-station", h.categoryStation);
    take("--category-transmitter", h.categoryTransmitter);
    take("--grid", h.gridLocator);
    take("--name", h.name);
    take("--email", h.email);
    take("--operators", h.operators);
    take("--soapbox", h.soapbox);
    take("--qso-mode", h.qsoMode);
    // A header that fails its own check is treated as an argument error, with exit code 2, and
    // nothing is written.
    if (const QString problem = h.problem(); !problem.isEmpty()) {
        return usage(problem);
    }
    const CabrilloResult r = writeCabrillo(Logbook(a.positional[0]), h, a.positional[1]);
    printNotes(r.notes);
    if (!r.ok()) {
        return fail(r.error);
    }
    print(stdout, QStringLiteral("%1 QSOs written to %2").arg(r.written).arg(a.positional[1]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The application object must exist before arguments() can be read.
    QCoreApplication app(argc, argv);
    // Drops the program name, so the first remaining word is the command.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return usage(QString());
    }
    const QString command = args.takeFirst();
    if (command == QLatin1String("export-adif")) {
        return exportAdifCommand(args);
    }
    if (command == QLatin1String("import-adif")) {
        return importAdifCommand(args);
    }
    if (command == QLatin1String("export-cabrillo")) {
        return exportCabrilloCommand(args);
    }
    // Commands are matched case-sensitively and exactly.
    return usage(QStringLiteral("unknown command ") + command);
}
