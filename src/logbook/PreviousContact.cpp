#include "logbook/PreviousContact.h"

#include <QStringList>

namespace PreviousContact {

void fillEmptyBoxes(QsoValue& qso, const LogRecord& record) {
    const std::pair<QsoField, LogField> fields[] = {
        {QsoField::Name, LogField::Name},       {QsoField::Qth, LogField::Qth},
        {QsoField::Dxcc, LogField::Dxcc},       {QsoField::Locator, LogField::Locator},
        {QsoField::Info, LogField::Info},       {QsoField::Iota, LogField::Iota}};
    for (const auto& [box, field] : fields) {
        if (qso[box].trimmed().isEmpty()) {
            qso[box] = record.trimmed(field);
        }
    }
}

QString checkLogText(const QString& key, const LogRecord& record) {
    const auto t = [&record](LogField f) { return record.trimmed(f); };
    return QStringList{
        QStringLiteral("You had a qso with ") + key + QStringLiteral(" before, on ") +
            t(LogField::QsoDateTime) + QStringLiteral(" at ") + t(LogField::QsoFrequency),
        QStringLiteral("Band     : ") + t(LogField::Band),
        QStringLiteral("RST/#    : ") + t(LogField::RstReceived) + u'-' + t(LogField::SerialReceived),
        QStringLiteral("Name     : ") + t(LogField::Name),
        QStringLiteral("QTH      : ") + t(LogField::Qth),
        QStringLiteral("Locator  : ") + t(LogField::Locator),
        QStringLiteral("Info     : ") + t(LogField::Info),
        QStringLiteral("IOTA     : ") + t(LogField::Iota)}
        .join(QStringLiteral("\r\n"));
}

}  // namespace PreviousContact
