/*
 * Looks up a callsign's locator in the WWL list file by reading it line by line and returning the
 * first exact match.
 */
#include "logbook/WwlList.h"

#include <QFile>

namespace WwlList {

QString pathIn(const QString& programFolder) {
    return programFolder + QStringLiteral("/Lister/WWL.lst");
}

std::optional<QString> locatorOf(const QString& listPath, const QString& callsign) {
    const QByteArray key = callsign.trimmed().toLatin1();
    if (key.isEmpty()) {
        return std::nullopt;
    }
    QFile file(listPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith(';')) {
            continue;
        }
        const qsizetype end = line.indexOf(' ');
        // The first blank must sit right after the key, so the key is the whole first word; 17
        // characters are needed so that mid(11, 6) holds all six locator characters.
        if (end != key.size() || !line.startsWith(key) || line.size() < 17) {
            continue;
        }
        return QString::fromLatin1(line.mid(11, 6)).trimmed();
    }
    return std::nullopt;
}

}  // namespace WwlList
