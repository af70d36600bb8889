#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// Waterfall palette files (*.pal): 8-bit text, one colour a line as three-digit red, green and
// blue separated by single blanks ("000 128 255"), each line ended by CR LF.
namespace PaletteFile {

// A palette line is short; anything longer is not a palette line (and is never quoted whole).
constexpr int kMaxLineLength = 64;
// A palette has a few dozen colours; a file of more lines than this is not a palette.
constexpr int kMaxLines = 4096;

// "000 128 255" for a colour.
QString lineOf(const QColor& colour);
// The colour of a line (trimmed, split at blanks, the first three parts red, green, blue
// 0..255); nothing for a line that is not three such numbers.
std::optional<QColor> colourOf(const QString& line);
// What a message may quote of a line: at most 40 characters.
QString quoted(const QString& line);

struct ReadResult {
    bool ok = false;
    QStringList lines;  // as read, line ends removed
    QString error;
};
// The file's lines; refuses a file that cannot be read, holds an over-long line or more than
// kMaxLines lines.
ReadResult read(const QString& path);
// Every line trimmed, each ended by CR LF.
bool write(const QString& path, const QStringList& lines, QString* error);

}  // namespace PaletteFile
