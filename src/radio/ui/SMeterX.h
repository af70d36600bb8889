#pragma once

#include <QColor>
#include <QWidget>

// Signal meter. Style 1 is a level meter (0-100) with a squelch mark that a left click sets;
// style 2 shows a channel value (0-100, the receive channel's signal quality) as a bar with
// its number. The bar runs upwards when the meter is taller than wide, else to the right.
class SMeterX : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Level READ Level WRITE setLevel)
    Q_PROPERTY(int SquelchLevel READ SquelchLevel WRITE setSquelchLevel)
    Q_PROPERTY(QColor MeterColor READ MeterColor WRITE setMeterColor)
    Q_PROPERTY(int MeterStyle READ MeterStyle WRITE setMeterStyle)
    Q_PROPERTY(bool PeakHold READ PeakHold WRITE setPeakHold)
public:
    static constexpr int kMaximum = 100;

    explicit SMeterX(QWidget* parent = nullptr);

    int Level() const { return level_; }
    void setLevel(int level);
    int SquelchLevel() const { return squelch_; }
    void setSquelchLevel(int level);
    QColor MeterColor() const { return color_; }
    void setMeterColor(const QColor& color);
    int MeterStyle() const { return style_; }
    void setMeterStyle(int style);
    // A slowly falling peak mark above the bar (the level meters run without it).
    bool PeakHold() const { return peakHold_; }
    void setPeakHold(bool on);
    // Shows a channel value on a style-2 meter.
    void ShowChannelValue(int value);
    int channelValue() const { return channelValue_; }

    QSize sizeHint() const override { return {24, 100}; }
    QSize minimumSizeHint() const override { return {10, 20}; }

signals:
    // The user clicked the meter: the squelch level at the pointer.
    void squelchClicked(int level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int level_ = 0;
    int squelch_ = 25;
    int peak_ = 0;
    int channelValue_ = 0;
    int style_ = 1;
    bool peakHold_ = true;
    QColor color_ = QColor(255, 255, 0);
    bool vertical() const { return height() >= width(); }
    int levelAt(const QPoint& pos) const;
    static int clampLevel(int v) { return v < 0 ? 0 : (v > kMaximum ? kMaximum : v); }
};
