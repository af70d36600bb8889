#pragma once

#include <QList>
#include <QString>

#include <array>

#include "macros/MacroBank.h"

// A macro set file: 24 records of 520 bytes, no header; record r holds macro r - 1 as a
// 20-byte title and 500 bytes of contents, 8-bit text padded with blanks.
namespace MacroSetFile {

constexpr int kRecordSize = 520;
constexpr int kTitleWidth = 20;
constexpr int kContentsWidth = 500;
constexpr qint64 kFileSize = qint64(kRecordSize) * MacroBank::kMacroCount;

using Macros = std::array<MacroBank::Macro, MacroBank::kMacroCount>;

struct LoadResult {
    bool ok = false;
    QString error;             // why nothing was loaded
    Macros macros{};           // titles and contents trimmed of blanks
    QList<int> unusualBytes;   // macros (0-23) holding bytes outside the text range
};

// Refuses any file that is not exactly 24 records long (a text file picked by mistake).
LoadResult load(const QString& path);
// Writes all 24 macros as a new file; false with `error` set when it could not be written.
bool save(const QString& path, const Macros& macros, QString* error);

}  // namespace MacroSetFile
