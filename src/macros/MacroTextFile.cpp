#include "macros/MacroTextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include "core/ProgramFolder.h"

QString MacroTextFile::linesEndingInCr(const QByteArray& bytes) {
    // 8-bit text; a line ends at CR LF, LF or CR, and each line goes out ending in CR alone.
    QString content = QString::fromLatin1(bytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    content.replace(u'\r', u'\n');
    QStringList lines = content.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();  // a final line end ends the last line, it opens no new one
    }
    QString text;
    for (const QString& line : lines) {
        text += line + u'\r';
    }
    return text;
}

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
    QFile file(ProgramFolder::resolveCaseInsensitive(folder, parts.join(u'/')));
    if (!file.open(QIODevice::ReadOnly)) {
        return result;
    }
    result.text = linesEndingInCr(file.readAll());
    result.status = Status::Found;
    return result;
}
