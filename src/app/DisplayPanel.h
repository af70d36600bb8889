#pragma once

#include <QGroupBox>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QScrollBar;

// Display controls of the engine's spectrum area: style options, option boxes and the
// amplitude range bars with their value labels.
class DisplayPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget* parent = nullptr);

    QButtonGroup* styles;  // ids 0-3: Spectrum, Waterfall, Carpet, Raw
    QRadioButton* styleSpectrum;
    QRadioButton* styleWaterfall;
    QRadioButton* styleCarpet;
    QRadioButton* styleRaw;
    QCheckBox* optionSpectrum;      // OptionSpectrum
    QCheckBox* optionHoverMonitor;  // OptionHoverMonitor
    QScrollBar* rangeLow;           // RangeLow, 100-4000, start 100
    QScrollBar* rangeHigh;          // RangeHigh, 100-3000, start 3000
    QLabel* minLabel;               // Min: shows the low bar's value
    QLabel* maxLabel;               // Max: shows the high bar's value
};
