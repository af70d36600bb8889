/*
 * Carries out the client side of one SMTP exchange without a socket. Each server reply goes to
 * onReply, and each Output lists the lines to send and whether to start TLS or close. The extended
 * path runs EHLO, an optional STARTTLS that tlsReady resumes, and AUTH PLAIN or LOGIN. Both paths
 * then walk the numbered steps in nextStep, where step_ names the next command to send. Once
 * outcome_ leaves Running, further replies produce nothing.
 */
#include "net/SmtpDialogue.h"

#include <QRegularExpression>

namespace {
// The codes that let the step sequence go on: 220 greeting, 250 done, 354 send the data.
bool moves(int code) { return code == 220 || code == 250 || code == 354; }

// The EHLO reply's keywords, upper case: "STARTTLS", "AUTH PLAIN LOGIN", ...
bool offers(const SmtpReply& ehlo, const QString& keyword, const QString& mechanism = {}) {
    for (qsizetype i = 1; i < ehlo.lines.size(); ++i) {
        // mid(4) drops the "250-" or "250 " prefix, and splitting on blanks and "=" also reads the
        // "AUTH=LOGIN" form. Example: "250-AUTH PLAIN LOGIN" gives AUTH, PLAIN, LOGIN.
        const QStringList words =
            ehlo.lines[i].mid(4).toUpper().split(QRegularExpression(QStringLiteral("[ =]")),
                                                 Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.first() == keyword &&
            (mechanism.isEmpty() || words.contains(mechanism))) {
            return true;
        }
    }
    return false;
}

QByteArray base64(const QString& text) { return text.toUtf8().toBase64(); }
}  // namespace

SmtpDialogue::SmtpDialogue(SmtpMessage message, Options options)
    : message_(std::move(message)), options_(std::move(options)) {}

SmtpDialogue::Output SmtpDialogue::fail(const QString& text) {
    outcome_ = Outcome::Failed;
    errorText_ = text;
    Output out;
    out.close = true;
    return out;
}

// Angle brackets only in the extended dialogue; the plain one sends the bare address.
QByteArray SmtpDialogue::address(const QString& value) const {
    const QByteArray bare = singleLine(value).toUtf8();
    return options_.extended ? '<' + bare + '>' : bare;
}

SmtpDialogue::Output SmtpDialogue::onReply(const SmtpReply& reply) {
    // After Sent or Failed every reply is ignored, so nothing is sent past the end.
    if (outcome_ != Outcome::Running) {
        return {};
    }
    Output out;
    switch (phase_) {
    case Phase::Greeting:
        // The plain dialogue, or a greeting other than 220, goes to the step sequence below, which
        // fails unless moves accepts the code.
        if (!options_.extended || reply.code != 220) {
            break;  // the plain dialogue's step 0
        }
        phase_ = Phase::Ehlo;
        out.lines.append("EHLO " + heloName().toUtf8());
        return out;
    case Phase::Ehlo:
        return afterEhlo(reply);
    case Phase::StartTls:
        // Only 220 lets the handshake start; anything else fails before any encryption.
        if (reply.code != 220) {
            return fail(reply.text());
        }
        phase_ = Phase::Handshake;
        out.startTls = true;
        return out;
    case Phase::Handshake:
        // No reply is expected while TLS is negotiated, so any reply fails the dialogue.
        return fail(reply.text());
    case Phase::Auth:
        if (reply.code == 235) {
            phase_ = Phase::Steps;
            // Authenticated: EHLO has already greeted, so the steps start at MAIL FROM.
            step_ = 1;
            return nextStep();
        }
        return fail(reply.text());
    case Phase::AuthUser:  // AUTH LOGIN asks for the user name, then the password
    case Phase::AuthPassword:
        if (reply.code != 334) {
            return fail(reply.text());
        }
        // 334 is the prompt: the user name answers the first one and the password the second, each
        // base64-encoded. After that, 235 is awaited in Auth.
        out.lines.append(base64(phase_ == Phase::AuthUser ? options_.user : options_.password));
        phase_ = phase_ == Phase::AuthUser ? Phase::AuthPassword : Phase::Auth;
        return out;
    case Phase::Steps:
        break;
    }
    phase_ = Phase::Steps;
    // step_ 6 means QUIT was sent; its reply ends the dialogue as sent whatever its code.
    if (step_ == 6) {  // the answer to "QUIT"
        outcome_ = Outcome::Sent;
        out.close = true;
        return out;
    }
    if (!moves(reply.code)) {
        return fail(reply.text());
    }
    return nextStep();
}

QString SmtpDialogue::heloName() const {
    const QString sender = singleLine(message_.sender);
    const QString name = sender.section(QLatin1Char('@'), 0, 0);
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

SmtpDialogue::Output SmtpDialogue::afterEhlo(const SmtpReply& reply) {
    Output out;
    const bool wantsAuth = !options_.user.isEmpty();
    // An EHLO refusal is fatal only when a login is needed; otherwise the dialogue falls back to
    // HELO at step 0.
    if (reply.code != 250) {
        if (wantsAuth) {
            return fail(reply.text());
        }
        phase_ = Phase::Steps;  // an old server: the plain greeting
        step_ = 0;
        return nextStep();
    }
    // Skipped once encrypted, so the second EHLO after TLS does not ask for STARTTLS again.
    if (!options_.encrypted && offers(reply, QStringLiteral("STARTTLS"))) {
        phase_ = Phase::StartTls;
        out.lines.append("STARTTLS");
        return out;
    }
    if (!wantsAuth) {
        phase_ = Phase::Steps;
        step_ = 1;
        return nextStep();
    }
    // A login over a connection that is still plain is refused rather than sending the password
    // unencrypted.
    if (!options_.encrypted) {
        return fail(QStringLiteral("The server offers no STARTTLS: the password is not sent "
                                   "over an unencrypted connection."));
    }
    if (offers(reply, QStringLiteral("AUTH"), QStringLiteral("PLAIN"))) {
        phase_ = Phase::Auth;
        // PLAIN sends base64 of NUL, user, NUL, password in one line, and it is chosen over LOGIN
        // when both are offered.
        out.lines.append("AUTH PLAIN " +
                         (QByteArray(1, '\0') + options_.user.toUtf8() + QByteArray(1, '\0') +
                          options_.password.toUtf8())
                             .toBase64());
        return out;
    }
    if (offers(reply, QStringLiteral("AUTH"), QStringLiteral("LOGIN"))) {
        phase_ = Phase::AuthUser;
        out.lines.append("AUTH LOGIN");
        return out;
    }
    return fail(QStringLiteral("The server offers neither AUTH PLAIN nor AUTH LOGIN."));
}

SmtpDialogue::Output SmtpDialogue::tlsReady() {
    Output out;
    // Acts only after the server accepted STARTTLS; any other call returns an empty output.
    if (outcome_ != Outcome::Running || phase_ != Phase::Handshake) {
        return out;
    }
    // Marking the session encrypted makes afterEhlo skip STARTTLS and allows AUTH after the new
    // EHLO.
    options_.encrypted = true;
    phase_ = Phase::Ehlo;
    out.lines.append("EHLO " + heloName().toUtf8());
    return out;
}

void SmtpDialogue::closedByServer() {
    if (outcome_ != Outcome::Running) {
        return;
    }
    // A close after QUIT has gone out counts as delivered; a close any earlier is a failure.
    if (step_ == 6) {
        outcome_ = Outcome::Sent;
    } else {
        outcome_ = Outcome::Failed;
        errorText_ = QStringLiteral("The server closed the connection.");
    }
}

SmtpDialogue::Output SmtpDialogue::nextStep() {
    Output out;
    switch (step_) {
    case 0: out.lines.append("HELO " + heloName().toUtf8()); break;
    case 1: out.lines.append("MAIL FROM:" + address(message_.sender)); break;
    case 2: out.lines.append("RCPT TO:" + address(message_.recipient)); break;
    case 3: out.lines.append("DATA"); break;
    case 4:
        // Step 4 sends the whole content and the lone "." that ends DATA in one Output.
        out.lines = message_.contentLines();
        out.lines.append(".");
        break;
    case 5: out.lines.append("QUIT"); break;
    // Past QUIT nothing is sent and step_ stays where it is.
    default: return out;
    }
    // step_ now names the command that follows the one just sent.
    ++step_;
    return out;
}
