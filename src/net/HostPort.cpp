/*
 * Splits operator-typed "host:port" into host and port, falling back to defaultPort; a colon at
 * position 0 keeps the text whole. Example: " mail.x:587 " gives host "mail.x", port 587,
 * portGiven true.
 */
#include "net/HostPort.h"

HostPort HostPort::parse(const QString& text, quint16 defaultPort) {
    HostPort result;
    result.host = text.trimmed();
    result.port = defaultPort;
    const qsizetype colon = result.host.lastIndexOf(QLatin1Char(':'));
    // One colon only: an IPv6 address (several colons) is taken whole.
    if (colon > 0 && result.host.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const uint port = result.host.mid(colon + 1).toUInt(&ok);
        if (ok && port >= 1 && port <= 65535) {
            result.port = quint16(port);
            result.portGiven = true;
        }
        // The host loses ":port" even when the port is rejected: "mail.x:abc" gives host "mail.x"
        // and the default port.
        result.host.truncate(colon);
    }
    return result;
}
