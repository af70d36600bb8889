#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// Small rules of the operating window, kept apart from the widgets so they are tested alone.
namespace OperatingRules {

// The number a text starts with, as typed by an operator: leading blanks, an optional sign,
// digits and a decimal point; anything after is ignored and a text without a number gives 0.
// "+100" -> 100, "-50 Hz" -> -50, "abc" -> 0, "1500.6" -> 1500.6
double leadingNumber(const QString& text);
// The same, rounded to a whole number.
int leadingWholeNumber(const QString& text);

// PSK mode list: positions 0-5 and the engine mode codes they stand for.
QStringList pskModeNames();
int pskModeCode(int position);  // position 5 -> 8 (PSK63), else the position
int pskModePosition(int code);  // 8 -> 5, 0-4 -> the code, anything else -> 0

// Display range bars: the low bar (100-4000) and the high bar (100-3000).
struct DisplayRange {
    int low = 100;
    int high = 3000;
    bool apply = false;  // hand the range to the engine
};
enum class RangeBar { Low, High };
inline constexpr int kRangeLowStart = 100;
inline constexpr int kRangeHighStart = 3000;
inline constexpr int kRangeGap = 100;
// The values after the operator moved one bar. While the sound card runs, the low value stays
// at least 100 below the high one (the moved bar gives way); while it is stopped both bars go
// back to their start values and nothing reaches the engine.
DisplayRange rangeAfterMove(bool soundcardRunning, RangeBar moved, int low, int high);

// A word picked from a receive pane: trimmed, the slashed zero (character 216) made a digit 0.
QString pickedWord(const QString& word);

// ">>> date - time <<<": the first line of a saved receive text, in the host's standard
// (short) date and time texts of the UTC moment.
QString savedTextHeader(const QDateTime& utc);

// Name proposed for a window capture: typing-box text, " - ", the date as ddmmyy. Folder
// separators are taken out so the name stays in the capture folder.
QString captureFileName(const QString& typedText, const QDate& date);

}  // namespace OperatingRules

// Channel-0 text capture: the saved text and the line buffer. A carriage return, or a line
// feed that does not follow one, is saved as carriage return + line feed and completes the
// line, which is handed on with a carriage return at its end.
class ReceivedTextCapture {
public:
    struct Step {
        QString savedText;                     // what to append to the saved text
        std::optional<QString> completedLine;  // the line with its carriage return, if complete
    };
    Step feed(int code);
    const QString& lineBuffer() const { return line_; }
    void clearLine() { line_.clear(); }

private:
    QString line_;
    bool lastWasCarriageReturn_ = false;
};
