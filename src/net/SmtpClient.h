#pragma once

#include <QObject>
#include <memory>

#include "net/SmtpDialogue.h"

class QSslSocket;
class QTimer;

// Sends one message at a time over one connection: "host" or "host:port" (port 25 when none
// is given; 465 is TLS from the start). The dialogue is extended (EHLO, STARTTLS, AUTH) when a
// user name is given or the port is a submission port (587, 465), plain otherwise. The server's
// certificate is verified against the system's authorities. A server that does not answer
// within the reply timeout ends the dialogue like a broken connection.
class SmtpClient : public QObject {
    Q_OBJECT
public:
    explicit SmtpClient(QObject* parent = nullptr);
    ~SmtpClient() override;

    // Starts sending; ignored while a dialogue runs.
    void send(const QString& server, const SmtpMessage& message, const QString& user = {},
              const QString& password = {});
    bool busy() const { return dialogue_ != nullptr; }

    // A server that stays silent this long ends the dialogue with a socket error.
    static constexpr int kReplyTimeoutMs = 60000;
    void setReplyTimeout(int milliseconds);

signals:
    // The server answered the end of the dialogue.
    void sent();
    // The server refused something: its whole reply (or why the dialogue stopped).
    void smtpError(const QString& text);
    // The connection failed: the socket's error number and description.
    void socketError(int number, const QString& description);

private:
    void onReadyRead();
    void carryOut(const SmtpDialogue::Output& output);
    void onSocketError();
    void finish();

    QSslSocket* socket_;
    QTimer* silence_;
    std::unique_ptr<SmtpDialogue> dialogue_;
    SmtpReplyReader reader_;
};
