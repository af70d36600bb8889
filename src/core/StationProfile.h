#pragma once

#include <QString>

// The operator's station data as saved in the settings store: one value owned by the session,
// edited by the Settings dialog and read by every window that needs it. Reading a field never
// touches a widget, the store or a port.
struct StationProfile {
    QString callsign;    // "MyCall": the home callsign, upper case
    QString locator;     // "MyLocator": six-character Maidenhead locator
    QString name;        // "MyName"
    QString power;       // "TxPower", as typed
    QString smtpServer;  // "SmtpServer": host or host:port
    QString email;       // "EmailAdress"
    int callOption = 0;  // "CallOpt": 0 none, 1 "/QRP", 2 "/P", 3 "/M"
    int soundcardTX = -1;  // -1 automatic choice, else device number from 0
    int soundcardRX = -1;
    int comport = 1;  // 1-8
    int ptt = 0;      // 0 none, 1 RTS, 2 DTR, 3 RTS and DTR

    // The suffix text of `callOption` ("" for none).
    QString callSuffix() const;

    bool operator==(const StationProfile&) const = default;
};
