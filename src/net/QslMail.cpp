/*
 * Composes the e-mail QSL for one log record: a banner, a greeting and the QSO facts as CR LF
 * lines. The recipient comes from the record's Info field, and two image attachments are named
 * after the other station's reduced callsign. qslBaseCallsign handles the usual portable suffixes
 * itself and leaves other shapes to Callbook::baseCallsign. lettersAndDigits then keeps only ASCII
 * letters and digits for the file names.
 */
#include "net/QslMail.h"

#include <QLocale>

#include "core/ProgramFolder.h"
#include "net/Callbook.h"

namespace {
const QString kStars(69, QLatin1Char('*'));
const QString kCrLf = QStringLiteral("\r\n");

QString lettersAndDigits(const QString& text) {
    QString out;
    for (const QChar c : text) {
        // Non-ASCII letters and digits are dropped as well, so "/", ".", "\" and accented letters
        // never reach a file name.
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            out.append(c);
        }
    }
    return out;
}
}  // namespace

QString qslBaseCallsign(const QString& callsign) {
    const QString call = callsign.trimmed();
    const QStringList parts = call.split(QLatin1Char('/'));
    QString base;
    // Without "/" the whole callsign is kept. "XY1AB/P" splits into "XY1AB" and "P", and the "P"
    // selects the first part.
    if (parts.size() == 1) {
        base = call;
    } else if (parts.size() == 2 &&
               (parts[1].contains(QStringLiteral("QRP")) || parts[1].contains(QLatin1Char('M')) ||
                parts[1].contains(QLatin1Char('P')))) {
        base = parts[0];
    } else {
        // Three or more parts, or a second part without "QRP", "M" or "P", are left to
        // Callbook::baseCallsign.
        base = Callbook::baseCallsign(call);
    }
    return lettersAndDigits(base);
}

QString recipientFromInfo(const QString& info) {
    const QStringList words = info.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (word.contains(QLatin1Char('@'))) {
            return word;
        }
    }
    return {};
}

QslMail QslMail::compose(const LogRecord& record, int qsoNumber, const StationProfile& station,
                         const QDate& today, const QString& programFolder) {
    QslMail mail;
    mail.host = station.smtpServer;
    mail.sender = station.email;
    mail.subject = QStringLiteral("PSK31 QSL");
    // QLocale::c() keeps the three-letter month abbreviation in English whatever the system locale
    // is.
    const QString banner = QStringLiteral("**** Morvik Email - ") + station.callsign.trimmed() +
                           QStringLiteral(" - ") +
                           QLocale::c().toString(today, QStringLiteral("dd MMM yyyy")) +
                           QStringLiteral(" ****");
    const QStringList lines = {
        kStars,
        banner,
        kStars,
        QString(),
        QStringLiteral("Hello Dr Om ") + record.field(LogField::Name),
        QString(),
        QStringLiteral("On ") + record.trimmed(LogField::QsoDateTime) +
            QStringLiteral(" you had a ") + record.trimmed(LogField::Mode) +
            QStringLiteral(" QSO with ") + station.name + QLatin1Char('/') + station.callsign,
        QStringLiteral("and you were logged as his digi QSO # ") +
            LogRecord::qsoNumberText(qsoNumber).trimmed(),
        QStringLiteral("Your RST was ") + record.trimmed(LogField::RstSent),
        QStringLiteral("Distance info: ") + record.field(LogField::Locator),
        QString(),
        QStringLiteral(" Vy 73 and good luck in the future de ") + station.name,
    };
    for (const QString& line : lines) {
        // Every line, the last one too, ends with CR LF.
        mail.message += line + kCrLf;
    }
    mail.recipient = recipientFromInfo(record.trimmed(LogField::Info));
    // An empty callsign reduces to an empty base, giving "MapFiles/.jpg" and
    // "Captures/-Screen.jpg".
    const QString base = qslBaseCallsign(record.trimmed(LogField::Callsign));
    mail.attachments = {
        ProgramFolder::resolveCaseInsensitive(programFolder,
                                              QStringLiteral("MapFiles/") + base + ".jpg"),
        ProgramFolder::resolveCaseInsensitive(programFolder,
                                              QStringLiteral("Captures/") + base + "-Screen.jpg")};
    return mail;
}
