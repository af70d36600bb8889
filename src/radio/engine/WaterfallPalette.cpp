#include "radio/engine/WaterfallPalette.h"

#include <QFile>
#include <QFileInfo>

WaterfallPalette::WaterfallPalette() {
    setEntries({QColor(0, 0, 0), QColor(255, 255, 255)});
}

bool WaterfallPalette::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QObject::tr("Cannot read the palette file %1: %2")
                         .arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    QList<QColor> entries;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const QByteArray raw = file.readLine(kMaxLineLength + 2);
        if (raw.size() > kMaxLineLength && !raw.endsWith('\n') && !file.atEnd()) {
            // A palette line is "rrr ggg bbb": anything this long is not a palette.
            if (error)
                *error = QObject::tr("Palette file %1, line %2 is longer than %3 characters: "
                                     "\"%4...\"")
                             .arg(QFileInfo(path).fileName())
                             .arg(lineNumber)
                             .arg(kMaxLineLength)
                             .arg(QString::fromLatin1(raw.left(kQuotedLength)));
            return false;
        }
        if (lineNumber > kMaxEntries) {
            if (error)
                *error = QObject::tr("Palette file %1 holds more than %2 lines")
                             .arg(QFileInfo(path).fileName())
                             .arg(kMaxEntries);
            return false;
        }
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.isEmpty())
            continue;  // the palette maker writes empty entries as empty lines
        const QStringList parts = line.split(QLatin1Char(' '));
        bool ok = parts.size() >= 3;
        int rgb[3] = {0, 0, 0};
        for (int i = 0; ok && i < 3; ++i) {
            rgb[i] = parts.at(i).toInt(&ok);
            ok = ok && rgb[i] >= 0 && rgb[i] <= 255;
        }
        if (!ok) {
            if (error)
                *error = QObject::tr(
                             "Palette file %1, line %2: \"%3\" is not three numbers "
                             "0-255 separated by blanks")
                             .arg(QFileInfo(path).fileName())
                             .arg(lineNumber)
                             .arg(line.left(kQuotedLength));
            return false;
        }
        entries << QColor(rgb[0], rgb[1], rgb[2]);
    }
    if (entries.isEmpty()) {
        if (error)
            *error =
                QObject::tr("Palette file %1 holds no colours").arg(QFileInfo(path).fileName());
        return false;
    }
    setEntries(entries);
    return true;
}

void WaterfallPalette::setEntries(const QList<QColor>& entries) {
    if (entries.isEmpty())
        return;
    entries_ = entries;
    const int n = int(entries.size());
    for (int level = 0; level < kLevels; ++level) {
        if (n == 1) {
            table_[level] = entries.front().rgb();
            continue;
        }
        const double at = double(level) * (n - 1) / (kLevels - 1);
        const int i = qMin(int(at), n - 2);
        const double f = at - i;
        const QColor& a = entries.at(i);
        const QColor& b = entries.at(i + 1);
        table_[level] = qRgb(int(a.red() + (b.red() - a.red()) * f + 0.5),
                             int(a.green() + (b.green() - a.green()) * f + 0.5),
                             int(a.blue() + (b.blue() - a.blue()) * f + 0.5));
    }
}
