#pragma once

#include <QObject>

#include "radio/model/OperatingRules.h"

struct Session;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QScrollBar;
class TypingBox;
class WinPSKX;

// The engine display's controls: the style options (spectrum, waterfall, carpet, raw), the
// option boxes "Spectrum" (bit 2) and "Hover Monitor" (bit 4), and the two range bars with
// their value labels.
class DisplayControls : public QObject {
    Q_OBJECT
public:
    struct Controls {
        WinPSKX* engine;
        QButtonGroup* styles;  // ids 0-3
        QCheckBox* optionSpectrum;
        QCheckBox* optionHoverMonitor;
        QScrollBar* rangeLow;
        QScrollBar* rangeHigh;
        QLabel* minLabel;
        QLabel* maxLabel;
    };
    DisplayControls(const Controls& controls, TypingBox& typing, Session& session, QObject* parent);

private:
    Controls c_;
    TypingBox& typing_;
    Session& session_;
    bool adjustingRange_ = false;

    void styleChosen(int style);
    void optionToggled(int bit, bool on);
    void rangeBarMoved(OperatingRules::RangeBar bar);
};
