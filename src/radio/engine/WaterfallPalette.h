#pragma once

#include <QColor>
#include <QList>
#include <QRgb>
#include <QString>

#include <array>

// Waterfall colours read from a .pal file: one "rrr ggg bbb" line per entry, entry 0 for the
// weakest signal. The entries are spread evenly over 256 display levels with linear
// blending between neighbours, so a palette of any length fills the whole scale.
class WaterfallPalette {
public:
    static constexpr int kLevels = 256;

    WaterfallPalette();  // a grey ramp until a file is loaded

    // Reads a palette file (bounded as PaletteFile reads it). On failure returns false, leaves
    // the palette as it was and fills error with a message naming the file (and the line when
    // a line is malformed).
    bool load(const QString& path, QString* error);
    void setEntries(const QList<QColor>& entries);

    const QList<QColor>& entries() const { return entries_; }
    QRgb colourAt(int level) const { return table_[level < 0 ? 0 : (level > 255 ? 255 : level)]; }
    const std::array<QRgb, kLevels>& table() const { return table_; }

private:
    QList<QColor> entries_;
    std::array<QRgb, kLevels> table_{};
};
