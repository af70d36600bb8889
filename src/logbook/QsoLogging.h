#pragma once

#include <QDateTime>
#include <QString>

#include "logbook/LogRecord.h"
#include "logbook/QsoValue.h"

// What a logged record takes from outside the QSO value: the main window's band, frequency,
// mode, IMD and audio-frequency displays and the station's transmit power.
struct QsoLogContext {
    QString band;            // the band selector's text
    QString qsoFrequency;    // the QSO frequency box
    QString mode;            // the transmit-mode selector's text
    QString imd;             // the IMD display, negative dB as shown ("-27")
    QString audioFrequency;  // the audio (waterfall) frequency box
    QString txPower;         // the station's transmit power
};

// The record logging appends: the UTC moment as "yyyyMMdd-hhmmss", the value's texts trimmed
// (the callsign upper case), the context, and the position texts of the callsign's dxcc.lst
// entry (blank when none matches).
LogRecord buildLogRecord(const QsoValue& qso, const QsoLogContext& context,
                         const QDateTime& utcMoment, const QString& dxccListPath);

// The IMD field is two characters wide and IMD is always negative: the field keeps the
// magnitude ("-27" -> "27"), as the log viewer reads it.
QString imdFieldText(const QString& shown);

enum class AppendOutcome { Appended, NoCallsign, WriteFailed };
struct AppendResult {
    AppendOutcome outcome = AppendOutcome::NoCallsign;
    int number = 0;  // the new record's QSO number when appended
};
// append_log_record: one whole record at count + 1 of logPath (the logbook, or the contest log
// in contest mode), or nothing: an empty callsign writes nothing, and a write that fails
// leaves the file as it was.
AppendResult append_log_record(const QsoValue& qso, const QsoLogContext& context,
                               const QDateTime& utcMoment, const QString& dxccListPath,
                               const QString& logPath);

// The saved QSO text: a header line with the UTC date and time in the host's short formats,
// the panel's boxes as they stand, a separator line and the received text; lines end in
// CR LF.
QString savedQsoText(const QsoValue& qso, const QsoLogContext& context, const QDateTime& utcMoment,
                     const QString& receivedText);
// Saved/<callsign>.txt with "/" as "-", never outside savedFolder; empty when the callsign
// leaves no usable name.
QString savedQsoPath(const QString& savedFolder, const QString& callsign);
// Writes the text anew (Latin-1); false when the file cannot be written.
bool writeSavedQsoText(const QString& path, const QString& text);

// The last-three box: the three newest records of the logbook, newest first, one line each:
// QsoDateTime as stored, a blank, Callsign as stored, a blank, Name trimmed, CR LF. Fewer than
// three records: "Der er mindre end 3 qso'er i loggen".
QString last_three_qsos(const QString& logbookPath);
// Every record of a contest log in the same line form, newest first.
QString contest_log_list(const QString& contestLogPath);
