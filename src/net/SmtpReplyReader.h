#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One server reply: its code and every line of it. A reply of several lines ("250-...",
// ..., "250 ...") is one reply.
struct SmtpReply {
    int code = 0;        // 0 when the first line does not start with three digits
    QStringList lines;   // without their line ends
    QString text() const { return lines.join(QStringLiteral("\r\n")); }
};

// Cuts the bytes a server sends into whole replies, however the socket splits them.
class SmtpReplyReader {
public:
    // The replies completed by these bytes, in order.
    QList<SmtpReply> feed(const QByteArray& bytes);
    void reset();

private:
    QByteArray partial_;  // bytes of a line not yet ended
    QStringList lines_;   // lines of a reply not yet ended
};
