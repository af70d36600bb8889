#include "logbook/QsoLogging.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include "lists/DxccList.h"
#include "logbook/Logbook.h"
#include "logbook/QsoDateTime.h"
#include "logbook/QsoWords.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString listingLine(const LogRecord& record) {
    return record.field(LogField::QsoDateTime) + u' ' + record.field(LogField::Callsign) + u' ' +
           record.trimmed(LogField::Name) + kCrLf;
}
}  // namespace

QString imdFieldText(const QString& shown) {
    QString digits = shown.trimmed();
    if (digits.startsWith(u'-')) {
        digits.remove(0, 1);
    }
    return digits.left(2);
}

LogRecord buildLogRecord(const QsoValue& qso, const QsoLogContext& context,
                         const QDateTime& utcMoment, const QString& dxccListPath) {
    LogRecord record;
    const auto set = [&record](LogField field, const QString& text) {
        record.setField(field, text.trimmed());
    };
    set(LogField::QsoDateTime, qsoDateTimeText(utcMoment));
    set(LogField::Callsign, qso.callsign.toUpper());
    set(LogField::Name, qso.name);
    set(LogField::Qth, qso.qth);
    set(LogField::RstSent, qso.rstSent);
    set(LogField::RstReceived, qso.rstReceived);
    set(LogField::Band, context.band);
    set(LogField::QsoFrequency, context.qsoFrequency);
    set(LogField::SerialReceived, qso.serialReceived);
    record.setField(LogField::Dxcc, qso.dxcc);  // the box text's own layout
    set(LogField::Locator, qso.locator);
    set(LogField::Info, qso.info);
    if (const auto position = dxcc_position(dxccListPath, qso.callsign)) {
        record.setField(LogField::Latitude, position->latitude);
        record.setField(LogField::Longitude, position->longitude);
    }
    set(LogField::TxPower, context.txPower);
    set(LogField::Iota, qso.iota);
    set(LogField::Mode, context.mode);
    set(LogField::ImdValue, imdFieldText(context.imd));
    set(LogField::AudioFrequency, context.audioFrequency);
    return record;
}

AppendResult append_log_record(const QsoValue& qso, const QsoLogContext& context,
                               const QDateTime& utcMoment, const QString& dxccListPath,
                               const QString& logPath) {
    if (qso.callsign.trimmed().isEmpty()) {
        return {AppendOutcome::NoCallsign, 0};
    }
    const int number =
        Logbook(logPath).append(buildLogRecord(qso, context, utcMoment, dxccListPath));
    if (number == 0) {
        return {AppendOutcome::WriteFailed, 0};
    }
    return {AppendOutcome::Appended, number};
}

QString savedQsoText(const QsoValue& qso, const QsoLogContext& context, const QDateTime& utcMoment,
                     const QString& receivedText) {
    const QLocale host;
    const QDateTime utc = utcMoment.toUTC();
    QString text;
    const auto line = [&text](const QString& content) { text += content + kCrLf; };
    line(QStringLiteral(">>> ") + host.toString(utc.date(), QLocale::ShortFormat) +
         QStringLiteral(" - ") + host.toString(utc.time(), QLocale::ShortFormat) +
         QStringLiteral(" <<<"));
    line(QString());
    line(QStringLiteral("Callsign    - : ") + qso.callsign + QStringLiteral(" - ") + qso.dxcc);
    line(QStringLiteral("Name        - : ") + qso.name);
    line(QStringLiteral("QTH         - : ") + qso.qth);
    line(QStringLiteral("RSTsent       : ") + qso.rstSent);
    line(QStringLiteral("RSTreceived   : ") + qso.rstReceived);
    line(QStringLiteral("QSOFrequency  : ") + context.qsoFrequency + QStringLiteral("  ") +
         context.band);
    line(QStringLiteral("WW Locator    : ") + qso.locator);
    line(QStringLiteral("Info          : ") + qso.info);
    line(QStringLiteral("IOTA          : ") + qso.iota);
    line(QStringLiteral("---QSO----------------------------------------------------------------"));
    QString received = receivedText;
    received.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    received.replace(u'\n', kCrLf);
    text += received;
    return text;
}

QString savedQsoPath(const QString& savedFolder, const QString& callsign) {
    const QString stem = QsoWords::safeFileStem(callsign);
    return stem.isEmpty() ? QString() : savedFolder + u'/' + stem + QStringLiteral(".txt");
}

bool writeSavedQsoText(const QString& path, const QString& text) {
    if (path.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toLatin1()) >= 0 && file.commit();
}

QString last_three_qsos(const QString& logbookPath) {
    const Logbook log(logbookPath);
    const int count = log.count();
    if (count < 3) {
        return QStringLiteral("Der er mindre end 3 qso'er i loggen");
    }
    QString text;
    for (int n = count; n > count - 3; --n) {
        if (const auto record = log.read(n)) {
            text += listingLine(*record);
        }
    }
    return text;
}

QString contest_log_list(const QString& contestLogPath) {
    QStringList lines;
    Logbook(contestLogPath).forEach([&lines](int, const LogRecord& record) {
        lines.prepend(listingLine(record));
        return true;
    });
    return lines.join(QString());
}
