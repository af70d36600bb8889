/*
 * Builds a callbook page address from the trimmed service address and the callsign as reduced by
 * QsoWords::rawCallsign, percent-encoded.
 */
#include "net/Callbook.h"

#include <QStringList>

#include "logbook/QsoWords.h"

QString Callbook::baseCallsign(const QString& callsign) {
    return QsoWords::rawCallsign(callsign.trimmed());
}

QUrl Callbook::detailUrl(const QString& serviceAddress, const QString& callsign) {
    QString base = serviceAddress.trimmed();
    // Every trailing slash goes, so exactly one "/" comes before "detail".
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    const QByteArray encoded = QUrl::toPercentEncoding(baseCallsign(callsign));
    return QUrl(base + QStringLiteral("/detail/") + QString::fromLatin1(encoded), QUrl::StrictMode);
}
