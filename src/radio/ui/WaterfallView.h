#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QTimer>
#include <QVector>
#include <QWidget>

class WinPSKX;

// The engine's spectrum/waterfall display: draws the rows the engine passes on in the style,
// range, palette, markers and labels set through the engine (WinPSKX::display()), shown while
// the engine component is visible. A left click retunes channel 0 and a right click channel 1
// to the strongest signal within 15 Hz of the pointer; with the hover option the frequency and
// level under the pointer are shown. The display spans 100 Hz to 3500 Hz.
class WaterfallView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLowestHz = 100;    // left edge of the display
    static constexpr int kHighestHz = 3500;  // right edge of the display

    explicit WaterfallView(WinPSKX* engine, QWidget* parent = nullptr);

    // Display geometry, for the window's tool-tips and for tests.
    int frequencyAtX(int x) const;
    int xOfFrequency(int hz) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WinPSKX* engine_;
    QVector<float> spectrum_;    // latest row, dB per bin
    QVector<float> carpetPeak_;  // peak over the current carpet interval
    int carpetRows_ = 0;
    QVector<float> raw_;
    float noiseFloor_ = -100.0f;
    QImage waterfall_;  // ring of rows; waterfallTop_ is the newest
    int waterfallTop_ = 0;
    QVector<int> binOfX_;  // first bin of each pixel column, plus the end
    QPoint hover_{-1, -1};
    QList<QVector<float>> pendingRows_;  // received, waiting for their turn on the display
    QTimer rowTimer_;
    int rowsSincePaint_ = 0;

    void settingsChanged();
    void onSpectrumRows(const QList<QVector<float>>& rows);
    void showNextRows();
    void showRow(const QVector<float>& row);
    void addWaterfallRow(const QVector<float>& row);
    void rebuildGeometry();
    QRect waterfallRect() const;
    QRect traceRect() const;
    int levelOf(float decibels) const;
    float binDecibels(const QVector<float>& row, int x) const;
    int snapToSignal(int hz) const;
    void drawTrace(QPainter& p, const QRect& area) const;
    void drawRaw(QPainter& p, const QRect& area) const;
    void drawMarkers(QPainter& p) const;
};
