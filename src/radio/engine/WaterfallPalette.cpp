#include "radio/engine/WaterfallPalette.h"

#include <QFileInfo>

#include "tools/PaletteFile.h"

WaterfallPalette::WaterfallPalette() {
    setEntries({QColor(0, 0, 0), QColor(255, 255, 255)});
}

bool WaterfallPalette::load(const QString& path, QString* error) {
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    const PaletteFile::ReadResult read = PaletteFile::read(path);
    if (!read.ok)
        return fail(read.error);
    const QString name = QFileInfo(path).fileName();
    QList<QColor> entries;
    for (int i = 0; i < read.lines.size(); ++i) {
        const QString line = read.lines.at(i).trimmed();
        if (line.isEmpty())
            continue;  // the palette maker writes empty entries as empty lines
        const std::optional<QColor> colour = PaletteFile::colourOf(line);
        if (!colour)
            return fail(QObject::tr("Palette file %1, line %2: \"%3\" is not three numbers "
                                    "0-255 separated by blanks")
                            .arg(name)
                            .arg(i + 1)
                            .arg(PaletteFile::quoted(line)));
        entries << *colour;
    }
    if (entries.isEmpty())
        return fail(QObject::tr("Palette file %1 holds no colours").arg(name));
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
