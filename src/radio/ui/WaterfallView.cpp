#include "radio/ui/WaterfallView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "radio/engine/DisplayFeed.h"
#include "radio/engine/WinPSKX.h"

namespace {
constexpr int kTraceShare = 4;         // the spectrum above a waterfall takes a quarter
constexpr int kSnapHz = 15;            // a click retunes to the strongest signal this near
constexpr int kCarpetRowsPerLine = 8;  // one carpet line per status tick
}  // namespace

WaterfallView::WaterfallView(WinPSKX* engine, QWidget* parent) : QWidget(parent), engine_(engine) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 60);
    rowTimer_.setTimerType(Qt::PreciseTimer);
    rowTimer_.setInterval(1000 * DisplayFeed::kHop / DisplayFeed::kSampleRate);
    connect(&rowTimer_, &QTimer::timeout, this, &WaterfallView::showNextRows);
    setToolTip(
        tr("Left click: tune channel 0 (TRX Window) to the signal; "
           "right click: tune channel 1 (RX Monitor)"));
    setAccessibleName(tr("Spectrum and waterfall display"));
    connect(engine_, &WinPSKX::spectrumRows, this, &WaterfallView::onSpectrumRows);
    connect(engine_, &WinPSKX::rawSamples, this, [this](const QVector<float>& samples) {
        raw_ = samples;
        if (engine_->DisplayStyle() == 3)
            update();
    });
    connect(engine_, &WinPSKX::displayChanged, this, &WaterfallView::settingsChanged);
    connect(engine_, &WinPSKX::soundcardStopped, this, [this] { pendingRows_.clear(); });
    connect(engine_, &WinPSKX::visibleChanged, this, &WaterfallView::setVisible);
    settingsChanged();
}

void WaterfallView::settingsChanged() {
    const bool hoverMonitor = engine_->DisplayOptions() & 4;
    setMouseTracking(hoverMonitor);
    if (!hoverMonitor)
        hover_ = {-1, -1};
    rebuildGeometry();
    update();
}

QRect WaterfallView::traceRect() const {
    const DisplaySettings& settings = engine_->display();
    if (settings.style == 0 || settings.style == 3)
        return rect();
    if (!(settings.options & 2))
        return {};
    return QRect(0, 0, width(), height() / kTraceShare);
}

QRect WaterfallView::waterfallRect() const {
    const DisplaySettings& settings = engine_->display();
    if (settings.style != 1 && settings.style != 2)
        return {};
    const QRect trace = traceRect();
    return QRect(0, trace.height(), width(), height() - trace.height());
}

int WaterfallView::frequencyAtX(int x) const {
    return kLowestHz +
           int(std::lround(double(x) * (kHighestHz - kLowestHz) / std::max(1, width())));
}

int WaterfallView::xOfFrequency(int hz) const {
    return int(std::lround(double(hz - kLowestHz) * width() / (kHighestHz - kLowestHz)));
}

void WaterfallView::rebuildGeometry() {
    const DisplaySettings& settings = engine_->display();
    const int w = std::max(1, width());
    binOfX_.resize(w + 1);
    const double hzPerBin = DisplayFeed::kHzPerBin;
    for (int x = 0; x <= w; ++x) {
        const double hz = kLowestHz + double(x) * (kHighestHz - kLowestHz) / w;
        binOfX_[x] = std::clamp(int(hz / hzPerBin), 0, DisplayFeed::kBins - 1);
    }
    const QRect area = QRect(0, 0, w, std::max(1, height()));  // the largest it can be
    if (waterfall_.size() != area.size()) {
        waterfall_ = QImage(area.size(), QImage::Format_RGB32);
        waterfall_.fill(settings.palette.colourAt(0));
        waterfallTop_ = 0;
    }
}

void WaterfallView::resizeEvent(QResizeEvent*) {
    rebuildGeometry();
}

float WaterfallView::binDecibels(const QVector<float>& row, int x) const {
    const int first = binOfX_[x];
    const int last = std::max(first, binOfX_[x + 1] - 1);
    float best = row[first];
    for (int b = first + 1; b <= last; ++b) best = std::max(best, row[b]);
    return best;
}

int WaterfallView::levelOf(float decibels) const {
    const DisplaySettings& settings = engine_->display();
    const float low = settings.low / 100.0f;
    const float high = settings.high / 100.0f;
    const float above = decibels - noiseFloor_;
    return std::clamp(int((above - low) * 255.0f / std::max(0.01f, high - low)), 0, 255);
}

void WaterfallView::onSpectrumRows(const QList<QVector<float>>& rows) {
    // Rows come in bursts as the sound device hands over its blocks; they are shown one per
    // row period so the waterfall scrolls evenly. A backlog is worked off two at a time.
    pendingRows_.append(rows);
    if (!rowTimer_.isActive()) {
        rowTimer_.start();
        showNextRows();
    }
}

void WaterfallView::showNextRows() {
    if (pendingRows_.isEmpty()) {
        rowTimer_.stop();
        return;
    }
    const int take = pendingRows_.size() > 6 ? 2 : 1;
    for (int i = 0; i < take && !pendingRows_.isEmpty(); ++i) showRow(pendingRows_.takeFirst());
}

void WaterfallView::showRow(const QVector<float>& row) {
    const DisplaySettings& settings = engine_->display();
    spectrum_ = row;
    // The noise floor follows the median of the shown band, slowly.
    if (binOfX_.isEmpty())
        rebuildGeometry();
    std::vector<float> shown(row.begin() + binOfX_.front(), row.begin() + binOfX_.back() + 1);
    std::nth_element(shown.begin(), shown.begin() + long(shown.size() / 2), shown.end());
    const float median = shown[shown.size() / 2];
    noiseFloor_ = noiseFloor_ < -199.0f ? median : 0.95f * noiseFloor_ + 0.05f * median;

    if (settings.style == 1) {
        addWaterfallRow(row);
    } else if (settings.style == 2) {
        if (carpetPeak_.size() != row.size())
            carpetPeak_ = row;
        for (int i = 0; i < row.size(); ++i) carpetPeak_[i] = std::max(carpetPeak_[i], row[i]);
        if (++carpetRows_ >= kCarpetRowsPerLine) {
            addWaterfallRow(carpetPeak_);
            carpetPeak_.fill(-300.0f);
            carpetRows_ = 0;
        }
    }
    // The display is repainted for every second row (about 16 frames a second, each
    // scrolling two rows): smooth to the eye at half the drawing cost.
    if (isVisible() && settings.style != 3 && ++rowsSincePaint_ >= 2) {
        rowsSincePaint_ = 0;
        update();
    }
}

void WaterfallView::addWaterfallRow(const QVector<float>& row) {
    const DisplaySettings& settings = engine_->display();
    if (waterfall_.isNull() || binOfX_.size() < waterfall_.width() + 1)
        return;
    waterfallTop_ = (waterfallTop_ + waterfall_.height() - 1) % waterfall_.height();
    auto* line = reinterpret_cast<QRgb*>(waterfall_.scanLine(waterfallTop_));
    const auto& table = settings.palette.table();
    for (int x = 0; x < waterfall_.width(); ++x) line[x] = table[levelOf(binDecibels(row, x))];
}

void WaterfallView::paintEvent(QPaintEvent*) {
    const DisplaySettings& settings = engine_->display();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect fall = waterfallRect();
    if (!fall.isEmpty() && !waterfall_.isNull()) {
        // The ring is drawn in two parts, newest row at the top of the area.
        const int rows = std::min(fall.height(), waterfall_.height());
        const int firstPart = std::min(rows, waterfall_.height() - waterfallTop_);
        p.drawImage(QRect(0, fall.top(), fall.width(), firstPart), waterfall_,
                    QRect(0, waterfallTop_, fall.width(), firstPart));
        if (rows > firstPart)
            p.drawImage(QRect(0, fall.top() + firstPart, fall.width(), rows - firstPart),
                        waterfall_, QRect(0, 0, fall.width(), rows - firstPart));
    }
    const QRect trace = traceRect();
    if (!trace.isEmpty()) {
        if (settings.style == 3)
            drawRaw(p, trace);
        else
            drawTrace(p, trace);
    }
    drawMarkers(p);
    if ((settings.options & 4) && hover_.x() >= 0 && !spectrum_.isEmpty() &&
        hover_.x() < binOfX_.size() - 1) {
        const float above = binDecibels(spectrum_, hover_.x()) - noiseFloor_;
        p.setPen(Qt::white);
        p.drawText(QRect(4, height() - 18, width() - 8, 16), Qt::AlignRight | Qt::AlignVCenter,
                   tr("%1 Hz  %2 dB").arg(frequencyAtX(hover_.x())).arg(int(std::lround(above))));
    }
}

void WaterfallView::drawTrace(QPainter& p, const QRect& area) const {
    const DisplaySettings& settings = engine_->display();
    if (spectrum_.isEmpty() || binOfX_.size() < area.width() + 1)
        return;
    QPolygon line(area.width());
    for (int x = 0; x < area.width(); ++x) {
        const int level = levelOf(binDecibels(spectrum_, x));
        line[x] = QPoint(x, area.bottom() - level * (area.height() - 1) / 255);
    }
    p.setPen(QColor(settings.palette.colourAt(200)).lighter(150));
    p.drawPolyline(line);
}

void WaterfallView::drawRaw(QPainter& p, const QRect& area) const {
    if (raw_.isEmpty())
        return;
    const int n = int(raw_.size());
    QPolygon line(area.width());
    const int mid = area.center().y();
    for (int x = 0; x < area.width(); ++x) {
        const float v = raw_[std::min(n - 1, x * n / std::max(1, area.width()))];
        line[x] = QPoint(x, mid - int(v * area.height() / 2));
    }
    p.setPen(Qt::green);
    p.drawPolyline(line);
}

void WaterfallView::drawMarkers(QPainter& p) const {
    const DisplaySettings& settings = engine_->display();
    for (int m = 0; m < 2; ++m) {
        const auto& marker = settings.markers[m];
        if (marker.channel < 0)
            continue;
        const int hz = engine_->RxFrequency(marker.channel);
        const int halfWidth = engine_->mode(marker.channel) == WinPSKX::Psk63 ? 31 : 16;
        QPen pen(marker.colour);
        pen.setWidth(marker.width);
        p.setPen(pen);
        const int x = xOfFrequency(hz);
        if (marker.style == 0) {
            // Brackets at the edges of the channel's passband.
            const int left = xOfFrequency(hz - halfWidth);
            const int right = xOfFrequency(hz + halfWidth);
            p.drawLine(left, 0, left, height());
            p.drawLine(right, 0, right, height());
        } else {
            p.drawLine(x, 0, x, height());
        }
        const auto& label = settings.labels[m + 1];
        if (!label.text.isEmpty()) {
            p.setFont(label.font);
            p.setPen(label.colour);
            p.drawText(x + 20, QFontMetrics(label.font).ascent() + 2, label.text);
        }
    }
}

// Mouse

int WaterfallView::snapToSignal(int hz) const {
    if (spectrum_.isEmpty())
        return hz;
    const double hzPerBin = DisplayFeed::kHzPerBin;
    const int first = std::max(0, int((hz - kSnapHz) / hzPerBin));
    const int last = std::min(DisplayFeed::kBins - 1, int((hz + kSnapHz) / hzPerBin));
    int best = -1;
    for (int b = first; b <= last; ++b)
        if (best < 0 || spectrum_[b] > spectrum_[best])
            best = b;
    // Only a signal clearly above the noise pulls the tuning.
    if (best < 0 || spectrum_[best] < noiseFloor_ + 10.0f)
        return hz;
    return int(std::lround(best * hzPerBin));
}

void WaterfallView::mousePressEvent(QMouseEvent* event) {
    const int hz = snapToSignal(frequencyAtX(int(event->position().x())));
    if (event->button() == Qt::LeftButton)
        engine_->retuneFromDisplay(0, hz);
    else if (event->button() == Qt::RightButton)
        engine_->retuneFromDisplay(1, hz);
}

void WaterfallView::mouseMoveEvent(QMouseEvent* event) {
    const DisplaySettings& settings = engine_->display();
    if (!(settings.options & 4))
        return;
    hover_ = event->position().toPoint();
    update();
}

void WaterfallView::leaveEvent(QEvent*) {
    hover_ = {-1, -1};
    update();
}
