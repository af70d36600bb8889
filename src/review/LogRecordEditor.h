#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "logbook/LogRecord.h"

// One logbook record as the record editor shows it: 20 rows of a title and a value. Row 0 is
// the QSO number, rows 1-19 the record's fields in file order, all shown trimmed. Entering a
// callsign recomputes the DXCC entity and its position; entering a locator rebuilds the
// distance line; band and mode come from list lines.
class LogRecordEditor {
public:
    static constexpr int kRows = 20;
    static constexpr int kCallsignRow = 2;
    static constexpr int kBandRow = 7;
    static constexpr int kFrequencyRow = 8;
    static constexpr int kDxccRow = 10;
    static constexpr int kLocatorRow = 11;
    static constexpr int kLatitudeRow = 13;
    static constexpr int kLongitudeRow = 14;
    static constexpr int kModeRow = 17;

    struct Context {
        QString dxccListPath;  // Lister/dxcc.lst
        QString ownLocator;    // the station's locator
    };

    LogRecordEditor(int qsoNumber, const LogRecord& record, Context context);

    int qsoNumber() const { return qso_; }
    static QString title(int row);
    QString value(int row) const { return values_.at(row); }

    // Rows whose value the operator may edit (not the QSO number, the frequency, the DXCC
    // entity or its position, which follow other rows).
    static bool isEditable(int row);
    // Rows with a list editor (band and mode) on Enter.
    static bool hasList(int row);
    // Rows whose typed text is upper-cased (callsign and locator).
    static bool isUpperCase(int row);
    // The row after row; after the last it wraps to row 1.
    static int nextRow(int row);

    // The text an edit started by typing `typed` begins with: a character above the blank
    // alone (upper-cased where the row wants it), replacing the value; otherwise the present
    // value. The locator row offers the other station's locator, not the whole distance line.
    QString editStart(int row, const QString& typed) const;

    // Enter in the text editor.
    void enterText(int row, const QString& text);
    // Enter in the list editor: a Band.lst line sets the band (its first two fields joined)
    // and the frequency (its third); a Modes.lst line is the mode.
    void chooseListLine(int row, const QString& line);

    // Rows 1-19 as a record, each value cut or padded to its field.
    LogRecord record() const;

    // The other station's locator in a locator value: the part between " -> " and " - " of
    // a distance line, otherwise the value itself, trimmed.
    static QString otherLocatorIn(const QString& value);

    // Every line of a list file, in file order (Band.lst, Modes.lst); none when missing.
    static QStringList readListFile(const QString& path);

private:
    int qso_;
    Context context_;
    std::array<QString, kRows> values_;
};
