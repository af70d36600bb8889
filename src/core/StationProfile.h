#pragma once

#include <QString>

// The operator's station data as saved in the settings store: one value owned by the session,
// edited by the Settings dialog and read by every window that needs it. Reading a field never
// touches a widget, the store or a port.
struct StationProfile {
    QString callsign;      // "MyCall": the home callsign, upper case
    QString locator;       // "MyLocator": six-character Maidenhead locator
    QString name;          // "MyName"
    QString power;         // "Transmitpower", as typed
    QString smtpServer;    // "SMTPServer": host or host:port
    QString email;         // "EmailAdress"
    int callOption = 0;    // "CallOpt": 0 none, 1 "/QRP", 2 "/P", 3 "/M" (other stored values kept)
    int soundcardTX = -1;  // -1 automatic choice, else device number from 0
    int soundcardRX = -1;
    int comport = 1;  // 1-8
    int ptt = -1;     // 0 none, 1 RTS, 2 DTR, 3 RTS and DTR; -1 never chosen (nothing keyed)

    // The suffix text of `callOption` ("" for none).
    QString callSuffix() const;
    // The PTT line to key: `ptt` when it names one, else 0 (none).
    int pttLine() const;

    // The profile stored under an operator application name. Missing or unusable values give
    // the defaults above ("Comport" 0 or empty gives 1).
    static StationProfile load(const QString& application);
    // What "Save and Exit" stores: the station texts, the suffix option when it names one
    // (0-3), both sound devices, and "Ops" = "1". Port and PTT line are stored on their own.
    void save(const QString& application) const;
    void savePort(const QString& application) const;
    void savePtt(const QString& application) const;

    bool operator==(const StationProfile&) const = default;
};
