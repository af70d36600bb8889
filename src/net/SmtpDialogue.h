#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "net/SmtpMessage.h"
#include "net/SmtpReplyReader.h"

// The client side of one SMTP conversation, fed with whole server replies; it says what to
// send and when to stop. No socket: SmtpClient drives it over one.
//
// The plain dialogue, for a server that offers nothing more (no user name, not a submission
// port): greeting -> "HELO " + the sender's part before "@", "MAIL FROM:" + sender,
// "RCPT TO:" + recipient, "DATA", the content and ".", "QUIT". Replies 220, 250 and 354
// move it on a step; any other reply ends it with an SMTP error. The answer to "QUIT"
// (normally 221) ends it with success, as does the server closing the link after "QUIT".
//
// The extended dialogue (a user name is set, or the server is a submission port): "EHLO";
// "STARTTLS" when the server offers it and the link is not encrypted yet, then "EHLO" again
// over TLS; "AUTH PLAIN" (or "AUTH LOGIN" when only that is offered) with the user name and
// password, only over an encrypted link; then MAIL FROM:<sender>, RCPT TO:<recipient> and
// the rest as above. A server that rejects "EHLO" without a user name gets "HELO".
class SmtpDialogue {
public:
    struct Options {
        bool extended = false;    // EHLO, STARTTLS, AUTH
        bool encrypted = false;   // the link is TLS from the start (port 465)
        QString user;             // empty: no AUTH
        QString password;
    };

    // What to do after a reply.
    struct Output {
        QList<QByteArray> lines;  // to send, each followed by CR LF
        bool startTls = false;    // begin the TLS handshake, then call tlsReady()
        bool close = false;       // the dialogue is over: close the connection
    };

    enum class Outcome { Running, Sent, Failed };

    SmtpDialogue(SmtpMessage message, Options options);

    Output onReply(const SmtpReply& reply);
    // The TLS handshake after "STARTTLS" succeeded.
    Output tlsReady();
    // The server closed the connection.
    void closedByServer();

    Outcome outcome() const { return outcome_; }
    // The error text for an SMTP error: the whole reply, or what the dialogue refused to do.
    const QString& errorText() const { return errorText_; }
    // The step of the plain dialogue, 0 to 6 (6 once "QUIT" is sent).
    int step() const { return step_; }

private:
    enum class Phase { Greeting, Ehlo, StartTls, Handshake, Auth, AuthUser, AuthPassword, Steps };

    Output fail(const QString& text);
    Output afterEhlo(const SmtpReply& reply);
    Output nextStep();
    QByteArray address(const QString& value) const;
    // The greeting's name: the sender's part before its first "@".
    QString heloName() const;

    SmtpMessage message_;
    Options options_;
    Phase phase_ = Phase::Greeting;
    int step_ = 0;
    Outcome outcome_ = Outcome::Running;
    QString errorText_;
};
