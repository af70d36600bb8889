/*
 * Drives one SmtpDialogue over a QSslSocket. Socket events and the replies that reader_ assembles
 * are handed to the dialogue, and carryOut writes, starts TLS or closes as each Output says.
 * dialogue_ is set by send and cleared by finish, the timeout and socket errors. The handlers that
 * check it ignore socket events arriving after that.
 */
#include "net/SmtpClient.h"

#include <QSslSocket>
#include <QTimer>

#include "net/HostPort.h"

SmtpClient::SmtpClient(QObject* parent)
    : QObject(parent), socket_(new QSslSocket(this)), silence_(new QTimer(this)) {
    // Single shot, restarted by send and by every arrival of bytes, so it measures silence rather
    // than total time.
    silence_->setSingleShot(true);
    silence_->setInterval(kReplyTimeoutMs);
    connect(silence_, &QTimer::timeout, this, [this] {
        if (dialogue_) {
            // Dropped before the abort, so onSocketError, which returns when no dialogue runs,
            // ignores any error the abort raises.
            dialogue_.reset();
            socket_->abort();
            emit socketError(int(QAbstractSocket::SocketTimeoutError),
                             QStringLiteral("The server did not answer."));
        }
    });
    connect(socket_, &QSslSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        if (dialogue_) {
            carryOut(dialogue_->tlsReady());
        }
    });
    connect(socket_, &QSslSocket::errorOccurred, this, &SmtpClient::onSocketError);
}

SmtpClient::~SmtpClient() {
    // Signals are cut first so the abort cannot call back into a client being destroyed.
    socket_->disconnect(this);
    socket_->abort();
}

void SmtpClient::setReplyTimeout(int milliseconds) { silence_->setInterval(milliseconds); }

void SmtpClient::send(const QString& server, const SmtpMessage& message, const QString& user,
                      const QString& password) {
    if (dialogue_) {
        return;
    }
    const HostPort address = HostPort::parse(server, 25);
    SmtpDialogue::Options options;
    options.user = singleLine(user);
    options.password = password;
    // Port 465 is TLS from the first byte, while other ports start plain and may upgrade through
    // STARTTLS. Example: "mail.x:587" with no user still gets the extended dialogue.
    options.encrypted = address.port == 465;
    options.extended = !options.user.isEmpty() || address.port == 587 || address.port == 465;
    dialogue_ = std::make_unique<SmtpDialogue>(message, options);
    // Clears any partial reply left from an earlier connection, then drops that connection before
    // connecting anew.
    reader_.reset();
    socket_->abort();
    silence_->start();
    if (options.encrypted) {
        socket_->connectToHostEncrypted(address.host, address.port);
    } else {
        socket_->connectToHost(address.host, address.port);
    }
}

void SmtpClient::onReadyRead() {
    const QByteArray bytes = socket_->readAll();
    if (!dialogue_) {
        return;
    }
    // Any bytes from the server reset the reply timeout.
    silence_->start();
    for (const SmtpReply& reply : reader_.feed(bytes)) {
        carryOut(dialogue_->onReply(reply));
        // A reply that ends the dialogue runs finish, which clears dialogue_, so later replies in
        // the same bytes are dropped.
        if (!dialogue_) {
            return;
        }
    }
}

void SmtpClient::carryOut(const SmtpDialogue::Output& output) {
    for (const QByteArray& line : output.lines) {
        socket_->write(line + "\r\n");
    }
    if (output.startTls) {
        // The certificate is checked against the name that was connected to.
        socket_->setPeerVerifyName(socket_->peerName());
        socket_->startClientEncryption();
    }
    if (output.close) {
        socket_->flush();
        socket_->disconnectFromHost();
        finish();
    }
}

void SmtpClient::onSocketError() {
    if (!dialogue_) {
        return;
    }
    // A server closing the connection is not treated as a socket fault: closedByServer decides
    // whether it counts as sent (after QUIT) or failed, and finish reports.
    if (socket_->error() == QAbstractSocket::RemoteHostClosedError) {
        dialogue_->closedByServer();
        finish();
        return;
    }
    const int number = int(socket_->error());
    const QString description = socket_->errorString();
    dialogue_.reset();
    silence_->stop();
    socket_->abort();
    emit socketError(number, description);
}

void SmtpClient::finish() {
    if (!dialogue_) {
        return;
    }
    silence_->stop();
    // Moved out before emitting, so busy() is false inside the slots and a slot may start the next
    // send.
    const auto dialogue = std::move(dialogue_);
    if (dialogue->outcome() == SmtpDialogue::Outcome::Sent) {
        emit sent();
    } else {
        socket_->abort();
        emit smtpError(dialogue->errorText());
    }
}
