#include "macros/MacroTextFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// The entry of `dir` whose name equals `part` without regard to case, or empty.
QString findEntry(const QDir& dir, const QString& part) {
    if (dir.exists(part)) {
        return part;
    }
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0) {
            return entry;
        }
    }
    return {};
}

}  // namespace

MacroTextFile MacroTextFile::read(const QString& folder, const QString& name) {
    MacroTextFile result;
    QString relative = name;
    relative.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (relative.startsWith(u'/') || drive.match(relative).hasMatch()) {
        result.status = Status::OutsideFolder;
        return result;
    }
    const QStringList parts = relative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) ||
        relative.contains(QChar(0))) {
        result.status = parts.isEmpty() ? Status::Missing : Status::OutsideFolder;
        return result;
    }
    QDir dir(folder);
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString entry = findEntry(dir, parts.at(i));
        if (entry.isEmpty()) {
            return result;
        }
        path = dir.filePath(entry);
        if (i + 1 < parts.size() && !dir.cd(entry)) {
            return result;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    // 8-bit text; a line ends at CR LF, LF or CR, and each line goes out ending in CR alone.
    QString content = QString::fromLatin1(file.readAll());
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(u'\r', u'\n');
    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();  // a final line end ends the last line, it opens no new one
    }
    for (const QString& line : lines) {
        result.text += line + u'\r';
    }
    result.status = Status::Found;
    return result;
}
