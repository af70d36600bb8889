#pragma once

#include <QWidget>

// Window geometry is given in twips (1/1440 inch); pixels follow the screen's logical DPI.
inline int twipsToPixelsX(int twips, const QWidget* widget) {
    return qRound(twips / 1440.0 * widget->logicalDpiX());
}
inline int twipsToPixelsY(int twips, const QWidget* widget) {
    return qRound(twips / 1440.0 * widget->logicalDpiY());
}
