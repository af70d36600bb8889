#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "logbook/LogRecord.h"

// A logbook or contest-log file: LogRecords of 350 bytes, record n at byte (n - 1) x 350,
// no header. Count = file length / 350; a trailing partial record is ignored by readers and
// overwritten by the next append. Every operation opens the file, does its work and closes
// it again; nothing is held open between calls. A missing file holds no records and is
// created by the first append.
class Logbook {
public:
    explicit Logbook(QString path);

    // The logbook of a station callsign inside logDataFolder: the trimmed callsign + ".dat".
    // The name never leaves the folder: "/" and "\" in the callsign become "_".
    static Logbook forCallsign(const QString& logDataFolder, const QString& callsign);
    static QString fileNameFor(const QString& callsign);

    const QString& path() const { return path_; }

    int count() const;
    // Record n (1 <= n <= count); nothing otherwise.
    std::optional<LogRecord> read(int n) const;
    // Writes a new record at count + 1; returns its number, 0 when the file cannot be written
    // (the file then keeps its earlier records and nothing of the new one).
    int append(const LogRecord& record) const;
    // Writes record n back in place (1 <= n <= count); false otherwise or on a write error.
    bool rewrite(int n, const LogRecord& record) const;

    // Visits records 1..count in order; visit returns false to stop.
    void forEach(const std::function<bool(int number, const LogRecord&)>& visit) const;

    // The most recent record (highest number) whose Callsign, trimmed, equals the trimmed
    // key exactly (case-sensitive), walking newest first. A key longer than the field is cut
    // to its 10 characters first, as it was when stored.
    struct Contact {
        int number = 0;
        LogRecord record;
    };
    std::optional<Contact> lastContactWith(const QString& callsign) const;

    // True when some record's Dxcc text, up to its first blank, equals the trimmed entity
    // prefix. A record whose Dxcc starts with a blank (or holds none) never matches.
    bool hasEntity(const QString& entityPrefix) const;

    // Both checks of a callsign entry in one walk, newest first: the most recent contact with
    // the callsign (as lastContactWith) and whether the entity was ever logged (as hasEntity).
    // The walk stops as soon as both are known. For when the logbook is also the log in use.
    struct EntryScan {
        std::optional<Contact> lastContact;
        bool entityWorked = false;
    };
    EntryScan scanEntry(const QString& callsign, const QString& entityPrefix) const;

    // Copies records 1..count into path as a fresh file of the same layout, replacing any
    // file there. Returns the number of records copied, -1 on failure (the target is then
    // left as it was); a logbook that exists but cannot be read is a failure.
    int backupTo(const QString& path) const;

private:
    QString path_;
};

// The exit backup name: the logbook path with its last three characters replaced by "bak".
QString backupPathFor(const QString& logPath);
// The previous generation of the exit backup: the backup path followed by ".1".
QString previousBackupPathFor(const QString& logPath);
// Makes the exit backup of logPath; returns the number of records copied, -1 on failure.
// A logbook that exists but cannot be read completely never replaces the backup. Before a
// copy with fewer records replaces a backup, that backup becomes the previous generation
// (unless the previous generation holds more records still); keptPrevious tells.
int backupLogbook(const QString& logPath, bool* keptPrevious = nullptr);

// Converts a log in the earlier 335-byte layout into a fresh 350-byte file at newPath.
// Returns the number of records converted, -1 when oldPath cannot be read or newPath
// cannot be written.
int convertOldLog(const QString& oldPath, const QString& newPath);
// Where the conversion writes: "Tavrin.new" in the LogData folder.
QString oldLogConversionPath(const QString& logDataFolder);
