#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

// The main window's "Tools" tab: palettes, capture, clock and launchers, the output levels and
// the wave-recording source, limit and time.
class ToolsPage : public QWidget {
    Q_OBJECT
public:
    explicit ToolsPage(QWidget* parent = nullptr);
    // The tab strip takes its height from the QSO panel; this page scrolls within it.
    QSize sizeHint() const override { return minimumSizeHint(); }

    QPushButton* waterfallPal;   // "Waterfall Pal"
    QPushButton* palFileMaker;   // "Pal File Maker"
    QPushButton* capture;        // "Capture Window"
    QPushButton* utcClock;       // "UTC Clock"
    QPushButton* multiRx;        // "MultiRX"
    QPushButton* helpFile;       // "HelpFile"
    QPushButton* runExternal;    // "Run Ext. prog"
    QPushButton* openText;       // "Open txt file"
    QPushButton* rostam;         // Rostam
    std::array<QSlider*, 2> volume{};    // SldrVol(0), SldrVol(1)
    std::array<QCheckBox*, 2> mute{};    // ChkMute(0), ChkMute(1)
    std::array<QLabel*, 2> lineName{};   // LblName(0), LblName(1)
    QPushButton* openMixer;      // "Open Mixer For Adjust"
    QRadioButton* sourceRx;      // "Audio input (RX)"
    QRadioButton* sourceTx;      // "Audio output (TX)"
    QLineEdit* recordLimit;      // Text8: minutes, empty or 0 for none
    QLabel* waveTime;            // Label9
    QLabel* waveState;           // Label11
};
