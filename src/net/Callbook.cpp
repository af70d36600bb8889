#include "net/Callbook.h"

#include <QStringList>

QString Callbook::baseCallsign(const QString& callsign) {
    QString best;
    for (const QString& part : callsign.trimmed().split(QLatin1Char('/'))) {
        if (part.size() > best.size()) {
            best = part;
        }
    }
    return best;
}

QUrl Callbook::detailUrl(const QString& serviceAddress, const QString& callsign) {
    QString base = serviceAddress.trimmed();
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    const QByteArray encoded = QUrl::toPercentEncoding(baseCallsign(callsign));
    return QUrl(base + QStringLiteral("/detail/") + QString::fromLatin1(encoded),
                QUrl::StrictMode);
}
