/*
 * Draws character-error-rate curves into a PNG of fixed height. CerCurve holds one labelled,
 * coloured series of (SNR dB, CER) points with a line style, and CerPlotFrame holds the title, SNR
 * axis caption, SNR range and step, image width and legend width. plotCer maps SNR linearly across
 * the plot box and CER on a log10 scale from 1 down to about 0.03 %, draws the grid, tick labels
 * and frame, then draws each curve with its point markers and a legend entry, and saves the image
 * to the given path.
 */
#pragma once

// The modem benchmarks' plot: character error rate (log scale) against SNR, one line per curve,
// with a legend, written as a PNG.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace bench {

struct CerCurve {
    QString label;
    QColor colour;
    std::vector<std::pair<double, double>> points;  // SNR dB, CER
    Qt::PenStyle style = Qt::SolidLine;
};

struct CerPlotFrame {
    QString title;
    QString axis;  // the SNR axis' caption
    // The x mapping divides by snrMax - snrMin, so the two must differ, and the grid loops need a
    // positive snrStep to end.
    int snrMin = -16, snrMax = -2, snrStep = 2;
    int width = 900;   // pixels
    int legend = 220;  // pixels right of the plot
};

inline void plotCer(const std::vector<CerCurve>& curves, const CerPlotFrame& frame,
                    const QString& path) {
    const int width = frame.width, height = 600, left = 80, right = frame.legend, top = 40,
              bottom = 60;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double logMin = -3.5, logMax = 0;
    auto x = [&](double snr) {
        // With the defaults the plot box is 900 - 80 - 220 = 600 pixels wide; SNR -9 dB in -16..-2
        // lands at 80 + 7/14 * 600 = 380.
        return left + (snr - frame.snrMin) / (frame.snrMax - frame.snrMin) * (width - left - right);
    };
    auto y = [&](double cer) {
        // CER is floored at 1e-4 before the log and the log clamped to [-3.5, 0], so zero or tiny
        // rates sit on the bottom edge rather than at minus infinity; in the 500-pixel-high box
        // CER 0.01 gives 40 + 2/3.5 * 500, about 326.
        const double l = std::clamp(std::log10(std::max(cer, 1e-4)), logMin, logMax);
        return top + (logMax - l) / (logMax - logMin) * (height - top - bottom);
    };
    p.setPen(QColor(220, 220, 220));
    for (int s = frame.snrMin; s <= frame.snrMax; s += frame.snrStep)
        p.drawLine(QPointF(x(s), top), QPointF(x(s), height - bottom));
    for (double c : {1.0, 0.1, 0.01, 0.001})
        p.drawLine(QPointF(left, y(c)), QPointF(width - right, y(c)));
    p.setPen(Qt::black);
    p.drawRect(QRectF(left, top, width - left - right, height - top - bottom));
    for (int s = frame.snrMin; s <= frame.snrMax; s += frame.snrStep)
        p.drawText(QPointF(x(s) - 10, height - bottom + 18), QString::number(s));
    for (double c : {1.0, 0.1, 0.01, 0.001})
        p.drawText(QPointF(8, y(c) + 4), QString::number(c * 100) + " %");
    p.drawText(QPointF(left + 120, height - 15), frame.axis);
    p.drawText(QPointF(left, 25), frame.title);
    int legend = top + 10;
    for (const auto& curve : curves) {
        p.setPen(QPen(curve.colour, 2, curve.style));
        for (size_t i = 1; i < curve.points.size(); ++i) {
            p.drawLine(QPointF(x(curve.points[i - 1].first), y(curve.points[i - 1].second)),
                       QPointF(x(curve.points[i].first), y(curve.points[i].second)));
        }
        for (const auto& [s, c] : curve.points) p.drawEllipse(QPointF(x(s), y(c)), 2.5, 2.5);
        p.drawLine(QPointF(width - right + 10, legend), QPointF(width - right + 35, legend));
        p.setPen(Qt::black);
        p.drawText(QPointF(width - right + 40, legend + 4), curve.label);
        // Legend entries are packed closer when there are more than 20 curves, so that more of
        // them fit beside the plot.
        legend += curves.size() > 20 ? 14 : 20;
    }
    p.end();
    image.save(path);
}

}  // namespace bench
