#pragma once

#include <QString>

// The contact in progress on one receive channel: what the QSO panel shows and edits, what the
// macros, logging and the RX Monitor read. Texts are kept as typed (trimmed where logged).
struct QsoValue {
    QString callsign;        // as typed, may carry a prefix or suffix ("OZ/DL1XYZ/P")
    QString name;
    QString qth;
    QString locator;         // the other station's locator as typed, or the distance line
    QString rstSent;
    QString rstReceived;
    QString serialReceived;  // the received serial number (contests)
    QString iota;
    QString info;
    QString dxcc;            // the DXCC box text

    bool operator==(const QsoValue&) const = default;
};
