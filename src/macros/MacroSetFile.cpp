/*
 * Converts all bank macros to and from a fixed-size file of 520-byte records. load refuses a file
 * of any other length before reading it. It then slices each record into title and contents, trims
 * blanks, and notes records holding control bytes without refusing them. save cuts or pads each
 * field to its width and writes through QSaveFile.
 */
#include "macros/MacroSetFile.h"

#include <QFile>
#include <QSaveFile>

#include "core/BlankText.h"

namespace MacroSetFile {

namespace {

QByteArray padded(const QString& text, int width) {
    // Longer text is cut and shorter text padded with blanks: a 5-character title becomes 5 bytes
    // plus 15 blanks, a 25-character one its first 20 bytes.
    QByteArray bytes = text.toLatin1().left(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

// Text is printable 8-bit characters plus tab and the line ends of a multi-line macro.
bool outsideTextRange(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes 128-255 count as text. Bytes 0-31 count as text only for tab, CR and LF, and 127
        // never does.
        if ((u < 32 && u != '\t' && u != '\r' && u != '\n') || u == 127) {
            return true;
        }
    }
    return false;
}

}  // namespace

LoadResult load(const QString& path) {
    LoadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return result;
    }
    // The size is checked before reading, so a wrong file is refused without loading it into
    // memory.
    if (file.size() != kFileSize) {
        result.error = QStringLiteral("%1 is not a macro set file: it holds %2 bytes, a set "
                                      "file holds %3 (24 macros of 520 bytes).")
                           .arg(path)
                           .arg(file.size())
                           .arg(kFileSize);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() != kFileSize) {
        result.error = QStringLiteral("Could not read %1 completely.").arg(path);
        return result;
    }
    for (int n = 0; n < MacroBank::kMacroCount; ++n) {
        // Record n starts at n * 520: record 2 holds its title in bytes 1040-1059 and its contents
        // in 1060-1559.
        const QByteArray record = bytes.mid(n * kRecordSize, kRecordSize);
        const QByteArray title = record.left(kTitleWidth);
        const QByteArray contents = record.mid(kTitleWidth, kContentsWidth);
        if (outsideTextRange(title) || outsideTextRange(contents)) {
            // The macro is still loaded; only its index (0-23) is reported.
            result.unusualBytes.append(n);
        }
        result.macros[n] = {trimBlanks(QString::fromLatin1(title)),
                            trimBlanks(QString::fromLatin1(contents))};
    }
    result.ok = true;
    return result;
}

bool save(const QString& path, const Macros& macros, QString* error) {
    QByteArray bytes;
    bytes.reserve(kFileSize);
    for (const MacroBank::Macro& macro : macros) {
        bytes += padded(macro.title, kTitleWidth);
        bytes += padded(macro.contents, kContentsWidth);
    }
    QSaveFile file(path);
    // The calls short-circuit, so commit runs only after a complete write. Without commit,
    // QSaveFile leaves any existing file at path unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace MacroSetFile
