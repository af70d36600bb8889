#pragma once

#include <QString>
#include <QUrl>

// The web callbook look-up.
namespace Callbook {

// The callsign a look-up uses: without "/" the whole callsign; with "/" the longest of the
// parts between them, the first of equally long parts winning ("PA/XY1AB/P" -> "XY1AB").
QString baseCallsign(const QString& callsign);

// The page of a callsign: the service's address, "/detail/" and the callsign, percent-encoded
// so that nothing in it can change the address's host or path.
QUrl detailUrl(const QString& serviceAddress, const QString& callsign);

}  // namespace Callbook
