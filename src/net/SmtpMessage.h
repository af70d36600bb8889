#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One e-mail as the mail window sends it: a short header, the message text, two line breaks
// and the UUencoded attachments.
struct SmtpMessage {
    QString sender;          // the sender's address
    QString recipient;       // the recipient's address
    QString subject;
    QString text;            // the message text, lines ended by LF or CR LF
    QByteArray attachments;  // the UUencoded blocks, each followed by CR LF
    QDateTime date;          // when it was sent (Date header)
    QString messageId;       // without angle brackets; made from date and sender when empty

    // The DATA lines, without their line ends and without the closing ".": "Subject:" + the
    // subject, then Date, From, To and Message-ID, an empty line, and the body cut at every
    // line end (CR LF, a lone LF or a lone CR). A body line starting with "." gets a second
    // ".". Header values lose any line break or control character.
    QList<QByteArray> contentLines() const;
};

// A value for a header or an SMTP command: control characters (line breaks included) are
// removed and the text is trimmed, so it can never add a line of its own.
QString singleLine(const QString& value);
