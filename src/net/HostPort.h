#pragma once

#include <QString>

// A server address as the operator types it: "host" or "host:port". A port that is missing,
// not a number or outside 1..65535 gives the default port.
struct HostPort {
    QString host;
    quint16 port = 0;
    bool portGiven = false;

    static HostPort parse(const QString& text, quint16 defaultPort);
};
