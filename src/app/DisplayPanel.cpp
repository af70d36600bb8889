#include "app/DisplayPanel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QScrollBar>

#include "widgets/ControlFactory.h"

using namespace ControlFactory;

namespace {
QScrollBar* rangeBar(const QString& name, const QString& accessible, int maximum, int value) {
    auto* bar = named(new QScrollBar(Qt::Horizontal), name, accessible);
    bar->setRange(100, maximum);
    bar->setSingleStep(100);
    bar->setPageStep(100);
    bar->setValue(value);
    bar->setTracking(false);  // a dragged thumb counts when it is released
    bar->setFocusPolicy(Qt::NoFocus);
    return bar;
}
}  // namespace

DisplayPanel::DisplayPanel(QWidget* parent) : QGroupBox(QStringLiteral("Display"), parent) {
    setObjectName(QStringLiteral("DisplayControls"));
    setAccessibleName(title());

    styles = new QButtonGroup(this);
    styleSpectrum = option(QStringLiteral("StyleSpectrum"), QStringLiteral("Spectrum"));
    styleWaterfall = option(QStringLiteral("StyleWaterfall"), QStringLiteral("Waterfall"));
    styleCarpet = option(QStringLiteral("StyleCarpet"), QStringLiteral("Carpet"));
    styleRaw = option(QStringLiteral("StyleRaw"), QStringLiteral("Raw"));
    styles->addButton(styleSpectrum, 0);
    styles->addButton(styleWaterfall, 1);
    styles->addButton(styleCarpet, 2);
    styles->addButton(styleRaw, 3);
    optionSpectrum = tick(QStringLiteral("OptionSpectrum"), QStringLiteral("Spectrum"));
    optionHoverMonitor =
        tick(QStringLiteral("OptionHoverMonitor"), QStringLiteral("Hover Monitor"));
    // Two controls share the caption "Spectrum": the tool tips tell them apart.
    styleSpectrum->setToolTip(QStringLiteral("Show the spectrum"));
    optionSpectrum->setToolTip(QStringLiteral("Add a spectrum above the waterfall or carpet"));
    optionHoverMonitor->setToolTip(QStringLiteral("Show frequency and level under the mouse"));

    rangeLow = rangeBar(QStringLiteral("RangeLow"), QStringLiteral("Display range low"), 4000, 100);
    rangeHigh =
        rangeBar(QStringLiteral("RangeHigh"), QStringLiteral("Display range high"), 3000, 3000);
    minLabel = label(QStringLiteral("Min"), QString());
    maxLabel = label(QStringLiteral("Max"), QString());
    minLabel->setAccessibleName(QStringLiteral("Min"));
    maxLabel->setAccessibleName(QStringLiteral("Max"));
    minLabel->setMinimumWidth(30);
    maxLabel->setMinimumWidth(30);
    minLabel->setToolTip(QStringLiteral("Min"));
    maxLabel->setToolTip(QStringLiteral("Max"));
    rangeLow->setToolTip(QStringLiteral("Low end of the display range"));
    rangeHigh->setToolTip(QStringLiteral("High end of the display range"));

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    layout->addWidget(styleSpectrum, 0, 0);
    layout->addWidget(styleWaterfall, 0, 1);
    layout->addWidget(optionSpectrum, 0, 2);
    layout->addWidget(styleCarpet, 1, 0);
    layout->addWidget(styleRaw, 1, 1);
    layout->addWidget(optionHoverMonitor, 1, 2);
    layout->addWidget(rangeLow, 2, 0, 1, 2);
    layout->addWidget(minLabel, 2, 2);
    layout->addWidget(rangeHigh, 3, 0, 1, 2);
    layout->addWidget(maxLabel, 3, 2);
    layout->setRowStretch(4, 1);  // a taller display row leaves the controls together on top
}
