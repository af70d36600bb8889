#pragma once

#include <QString>

// The boxes of a contact in progress, in the order the QSO panel shows them.
enum class QsoField {
    Callsign,
    Name,
    Qth,
    Locator,
    RstSent,
    RstReceived,
    SerialReceived,
    Iota,
    Info,
    Dxcc,
};
constexpr int kQsoFieldCount = 10;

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

    QString& operator[](QsoField field) {
        QString* const fields[kQsoFieldCount] = {&callsign, &name,           &qth,  &locator,
                                                 &rstSent,  &rstReceived,    &serialReceived,
                                                 &iota,     &info,           &dxcc};
        return *fields[int(field)];
    }
    const QString& operator[](QsoField field) const {
        return (*const_cast<QsoValue*>(this))[field];
    }

    bool operator==(const QsoValue&) const = default;
};
