#pragma once

#include <QString>

// The network services' own settings, per operator (section "Settings" of the operator's
// application in the settings store). Empty values read as the defaults below.
namespace NetSettings {

// The DX-cluster node, "host" or "host:port" (port 53 when none is given).
inline constexpr auto kClusterNodeKey = "ClusterNode";
inline const QString kDefaultClusterNode = QStringLiteral("localhost");
inline constexpr quint16 kClusterPort = 53;
// The access code the node's cluster asks for after "password".
inline constexpr auto kClusterAccessKey = "ClusterAccess";
inline const QString kDefaultClusterAccess = QStringLiteral("5627");
// The SMTP user name; the password lives in the desktop's secret store (SecretStore).
inline constexpr auto kSmtpUserKey = "SmtpUser";
// The web callbook: its address, to which "/detail/" and the callsign are appended.
inline constexpr auto kCallbookAddressKey = "CallbookAddress";
inline const QString kDefaultCallbookAddress = QStringLiteral("https://www.qrz.com");

QString read(const QString& application, const char* key, const QString& fallback = {});
void write(const QString& application, const char* key, const QString& value);

}  // namespace NetSettings
