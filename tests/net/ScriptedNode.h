#pragma once

#include <QTcpServer>
#include <QTcpSocket>

// A packet node with a DX cluster on loopback, speaking the login dialogue: the callsign gets
// the node's prompt, "DXC" the password question, the access command the cluster's welcome,
// "q" the way back to the node and "Bye" the end of the link. Every line it receives is kept.
class ScriptedNode : public QObject {
    Q_OBJECT
public:
    explicit ScriptedNode(QString accessCode = QStringLiteral("5627"))
        : accessCode_(std::move(accessCode)) {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            client_ = server_.nextPendingConnection();
            connect(client_, &QTcpSocket::readyRead, this, &ScriptedNode::onLines);
            say("Welcome to the test node\r\nCallsign: ");
        });
    }
    quint16 port() const { return server_.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }
    const QStringList& received() const { return received_; }
    bool clientConnected() const {
        return client_ && client_->state() == QAbstractSocket::ConnectedState;
    }
    // One block as the node sends it.
    void say(const QByteArray& text) {
        if (client_) {
            client_->write(text);
            client_->flush();
        }
    }
    void dropLink() {
        if (client_) {
            client_->abort();
        }
    }

signals:
    void lineReceived(const QString& line);

private:
    void onLines() {
        pending_ += client_->readAll();
        qsizetype end;
        while ((end = pending_.indexOf("\r\n")) >= 0) {
            const QString line = QString::fromLatin1(pending_.left(end));
            pending_.remove(0, end + 2);
            received_.append(line);
            answer(line);
            emit lineReceived(line);
        }
    }
    void answer(const QString& line) {
        if (received_.size() == 1) {
            say("Hello " + line.toLatin1() + ", Last login 12-Dec-2026 18:00\r\nAWZNode ->");
        } else if (line == QLatin1String("DXC")) {
            say("Connecting to the cluster\r\nEnter your password: ");
        } else if (line == QLatin1String("/auth ") + accessCode_) {
            say("Welcome to the DX cluster\r\ndxc >");
        } else if (line == QLatin1String("q")) {
            say("Reconnected to AWZNode\r\nAWZNode ->");
        } else if (line == QLatin1String("Bye")) {
            say("73\r\n");
            client_->disconnectFromHost();
        }
    }

    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
    QByteArray pending_;
    QStringList received_;
    QString accessCode_;
};
