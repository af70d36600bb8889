/*
 * Builds the DATA lines of one mail. Header values are reduced to a single line each, and a
 * Message-ID is made when none is given. The body is split at every kind of line end, with leading
 * dots doubled; contentLines is the only caller of the two helpers.
 */
#include "net/SmtpMessage.h"

#include <QLocale>
#include <QUuid>

// Drops every character of category Other_Control, which includes CR, LF and tab, before trimming.
QString singleLine(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c.category() != QChar::Other_Control) {
            out.append(c);
        }
    }
    return out.trimmed();
}

namespace {
// Takes the text after the last "@", so a sender without "@" or ending in it falls back to a fixed
// domain for the generated Message-ID.
QString domainOf(const QString& address) {
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? address.mid(at + 1) : QString();
    return domain.isEmpty() ? QStringLiteral("morvik.invalid") : domain;
}

void appendBodyLines(QList<QByteArray>& lines, const QByteArray& body) {
    QByteArray line;
    // Runs one index past the end with an assumed LF, so a last line without a line end is still
    // emitted. A body ending in a line end yields a final empty line: "a\r\n" gives "a" and "".
    for (qsizetype i = 0; i <= body.size(); ++i) {
        const bool end = i == body.size();
        const char c = end ? '\n' : body[i];
        if (c == '\r' || c == '\n') {
            if (line.startsWith('.')) {
                line.prepend('.');
            }
            lines.append(line);
            line.clear();
            if (c == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
                ++i;
            }
        } else {
            line.append(c);
        }
    }
}
}  // namespace

QList<QByteArray> SmtpMessage::contentLines() const {
    const QDateTime when = (date.isValid() ? date : QDateTime::currentDateTimeUtc()).toUTC();
    QString id = singleLine(messageId);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') +
             singleLine(domainOf(sender));
    }
    QList<QByteArray> lines;
    lines.append("Subject:" + singleLine(subject).toUtf8());
    // The C locale keeps day and month names in English whatever the system language is.
    lines.append("Date: " + QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toUtf8() +
                 " +0000");
    lines.append("From: " + singleLine(sender).toUtf8());
    lines.append("To: " + singleLine(recipient).toUtf8());
    lines.append("Message-ID: <" + id.toUtf8() + '>');
    lines.append(QByteArray());
    appendBodyLines(lines, text.toUtf8() + "\r\n\r\n" + attachments);
    return lines;
}
