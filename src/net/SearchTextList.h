#pragma once

#include <QString>
#include <QStringList>

// Lister/SearchText.lst: the DX cluster's search texts, one a line, each ended by CR LF.
namespace SearchTextList {

// The texts in file order; nothing when the file is missing or unreadable.
QStringList load(const QString& path);
// Rewrites the file with the texts; false when it cannot be written.
bool save(const QString& path, const QStringList& texts);

}  // namespace SearchTextList
