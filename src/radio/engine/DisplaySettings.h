#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "radio/engine/WaterfallPalette.h"

// How the engine's spectrum/waterfall display is to look, as the program set it through the
// engine's operations; the display view draws from it.
//
// Styles: 0 spectrum (the current spectrum as a trace), 1 waterfall (one row per 32 ms, newest
// at the top), 2 carpet (a slow waterfall: one row per status tick holding the peak of that
// quarter second), 3 raw (the received audio as an oscilloscope trace). Option bit 2 adds the
// spectrum trace above the waterfall or carpet; bit 4 shows the frequency and level under the
// pointer. The range (low, high) is in hundredths of a decibel above the measured noise
// floor: a level at low shows as the palette's first colour, at high as its last.
struct DisplaySettings {
    struct Marker {
        int style = 0;  // 0 brackets at the passband's edges, else one line at the frequency
        int width = 1;
        QColor colour = Qt::yellow;
        int channel = -1;  // -1 not shown
    };
    struct Label {
        QString text;
        QFont font;
        QColor colour = Qt::yellow;
    };

    int style = 0;
    int options = 0;
    int low = 100;
    int high = 3000;
    QString paletteFile;
    WaterfallPalette palette;
    Marker markers[2];
    Label labels[3];  // 1 and 2 are drawn beside markers 0 and 1
};
