/*
 * Lays out the Tools tab in three framed groups side by side. They hold nine launcher buttons, two
 * level rows with an open-mixer button, and the wave-recording source, limit and time. The page
 * only creates and places the controls and exposes them as public members; no signal is connected
 * here. The groups sit on the scrolling content widget, not on the page itself.
 */
#include "tools/ui/ToolsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "widgets/ControlFactory.h"
#include "widgets/ScrollPage.h"

using namespace ControlFactory;

ToolsPage::ToolsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabTools"));
    setAccessibleName(QStringLiteral("Tools"));

    waterfallPal = button(QStringLiteral("WaterfallPal"), QStringLiteral("Waterfall Pal"));
    palFileMaker = button(QStringLiteral("PalFileMaker"), QStringLiteral("Pal File Maker"));
    capture = button(QStringLiteral("CaptureWindow"), QStringLiteral("Capture Window"));
    utcClock = button(QStringLiteral("UtcClock"), QStringLiteral("UTC Clock"));
    multiRx = button(QStringLiteral("MultiRX"), QStringLiteral("MultiRX"));
    helpFile = button(QStringLiteral("HelpFile"), QStringLiteral("HelpFile"));
    runExternal = button(QStringLiteral("RunExtProg"), QStringLiteral("Run Ext. prog"));
    openText = button(QStringLiteral("OpenTxtFile"), QStringLiteral("Open txt file"));
    rostam = button(QStringLiteral("Rostam"), QStringLiteral("Rostam"));
    rostam->setToolTip(QStringLiteral("Show the station in the map program Rostam"));
    auto* utilities = frame(QStringLiteral("UtilitiesFrame"), QStringLiteral("Utilities"));
    auto* grid = new QGridLayout(utilities);
    const QList<QPushButton*> buttons = {waterfallPal, palFileMaker, capture, utcClock, multiRx,
                                         helpFile,     runExternal,  openText, rostam};
    for (int i = 0; i < buttons.size(); ++i) {
        // Five per row: the nine buttons fill row 0 and four columns of row 1, with Rostam at row
        // 1, column 3.
        grid->addWidget(buttons[i], i / 5, i % 5);
    }

    auto* levels = frame(QStringLiteral("MixerFrame"), QStringLiteral("Levels"));
    auto* levelGrid = new QGridLayout(levels);
    for (int i = 0; i < 2; ++i) {
        // Line names start empty; this page does not fill them.
        lineName[i] = label(QStringLiteral("LblName%1").arg(i), QString());
        volume[i] = named(new QSlider(Qt::Horizontal), QStringLiteral("SldrVol%1").arg(i),
                          QStringLiteral("Volume:"));
        // The value spans the full unsigned 16-bit range, 0 to 65535.
        volume[i]->setRange(0, 65535);
        volume[i]->setInvertedAppearance(true);  // 0 is the loud end
        // Tab focus only, so clicking a slider leaves the keyboard where it was, as with the
        // factory's buttons.
        volume[i]->setFocusPolicy(Qt::TabFocus);
        mute[i] = tick(QStringLiteral("ChkMute%1").arg(i), QStringLiteral("Mute"));
        levelGrid->addWidget(lineName[i], i, 0);
        levelGrid->addWidget(label(QStringLiteral("VolumeCaption%1").arg(i), QStringLiteral("Volume:")), i, 1);
        levelGrid->addWidget(volume[i], i, 2);
        levelGrid->addWidget(mute[i], i, 3);
    }
    openMixer = button(QStringLiteral("OpenMixer"), QStringLiteral("Open Mixer For Adjust"));
    // Row 2, spanning all four columns of the two level rows.
    levelGrid->addWidget(openMixer, 2, 0, 1, 4);

    auto* wave = frame(QStringLiteral("RecordFrame"), QStringLiteral("Recording"));
    sourceRx = option(QStringLiteral("SourceRX"), QStringLiteral("Audio input (RX)"));
    sourceTx = option(QStringLiteral("SourceTX"), QStringLiteral("Audio output (TX)"));
    // Both options have the Recording frame as parent, so they exclude each other, and the input
    // starts as the recorded source.
    sourceRx->setChecked(true);
    recordLimit = box(QStringLiteral("Text8"), QStringLiteral("Recording limit in minutes"));
    recordLimit->setMaximumWidth(40);
    waveTime = label(QStringLiteral("Label9"), QStringLiteral("00:00:00"));
    waveState = label(QStringLiteral("Label11"), QString());
    waveState->setAccessibleName(QStringLiteral("Wave state"));
    auto* waveGrid = new QGridLayout(wave);
    waveGrid->addWidget(sourceRx, 0, 0);
    waveGrid->addWidget(sourceTx, 1, 0);
    waveGrid->addWidget(label(QStringLiteral("LimitCaption"), QStringLiteral("Minutes")), 0, 1);
    waveGrid->addWidget(recordLimit, 0, 2);
    waveGrid->addWidget(waveTime, 1, 1);
    waveGrid->addWidget(waveState, 1, 2);

    // The tab strip keeps the size of the QSO panel: what does not fit scrolls.
    QWidget* content = scrollingContent(this);
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(utilities);
    // Only the Levels frame stretches, so any extra width goes to the sliders.
    layout->addWidget(levels, 1);
    layout->addWidget(wave);
}
