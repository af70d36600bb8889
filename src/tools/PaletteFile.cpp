#include "tools/PaletteFile.h"

#include <QFile>
#include <QSaveFile>

namespace PaletteFile {

QString lineOf(const QColor& colour) {
    return QStringLiteral("%1 %2 %3")
        .arg(colour.red(), 3, 10, QChar(u'0'))
        .arg(colour.green(), 3, 10, QChar(u'0'))
        .arg(colour.blue(), 3, 10, QChar(u'0'));
}

std::optional<QColor> colourOf(const QString& line) {
    if (line.size() > kMaxLineLength) {
        return std::nullopt;
    }
    const QStringList parts = line.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 3) {
        return std::nullopt;
    }
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts.at(i).toInt(&ok);
        if (!ok || values[i] < 0 || values[i] > 255) {
            return std::nullopt;
        }
    }
    return QColor(values[0], values[1], values[2]);
}

QString quoted(const QString& line) {
    return line.size() > 40 ? line.left(40) + QStringLiteral("...") : line;
}

ReadResult read(const QString& path) {
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return result;
    }
    int number = 0;
    while (!file.atEnd()) {
        // Read a bounded piece: a file that is one huge line must not be taken in whole.
        QByteArray line = file.readLine(kMaxLineLength + 3);
        if (++number > kMaxLines) {
            result.error =
                QStringLiteral("%1 holds more than %2 lines: not a palette").arg(path).arg(kMaxLines);
            return result;
        }
        if (!line.endsWith('\n') && !file.atEnd()) {
            result.error = QStringLiteral("%1, line %2 is not a palette line: %3")
                               .arg(path)
                               .arg(number)
                               .arg(quoted(QString::fromLatin1(line)));
            return result;
        }
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        result.lines.append(QString::fromLatin1(line));
    }
    result.ok = true;
    return result;
}

bool write(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.trimmed().toLatin1() + "\r\n";
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) {
            *error = QStringLiteral("Could not write %1: %2").arg(path, file.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace PaletteFile
