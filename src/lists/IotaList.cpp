#include "lists/IotaList.h"

#include <QDir>
#include <QFile>

namespace IotaList {

QStringList readLines(const QString& listerFolder, const QString& code) {
    QFile file(QDir(listerFolder).filePath(code + QStringLiteral(".lst")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromLatin1(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();  // the end of the last line, not an entry
    }
    return lines;
}

QString displayLine(const QString& line) {
    const QStringList fields = line.split(u';');
    auto field = [&](int i) { return i < fields.size() ? fields.at(i) : QString(); };
    return field(0) + QStringLiteral(" - ") + field(1).leftJustified(10, u' ') + field(2);
}

}  // namespace IotaList
