#pragma once

#include <QDir>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtTest>

// Real peers for the network tests, on loopback.

// The loopback SMTP server (tests/net/smtp_server.py on Debian's python3-aiosmtpd). It
// stops when the object goes.
class SmtpPeer {
public:
    explicit SmtpPeer(const QString& outFolder, const QStringList& options = {}) : out_(outFolder) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"),
                       QStringList{QStringLiteral(MORVIK_SOURCE_DIR "/tests/net/smtp_server.py"),
                                   QStringLiteral("--out"), outFolder} +
                           options);
        if (!process_.waitForStarted()) {
            return;
        }
        // Data that came before a wait counts too: waitForReadyRead only waits for more.
        QDeadlineTimer deadline(15000);
        while (port_ == 0 && !deadline.hasExpired() && process_.state() == QProcess::Running) {
            if (!process_.canReadLine()) {
                process_.waitForReadyRead(200);
                continue;
            }
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT ")) {
                port_ = line.mid(5).toUShort();
            }
        }
    }
    ~SmtpPeer() {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    quint16 port() const { return port_; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    // Message n (from 1) as stored: the DATA content and the envelope lines.
    QByteArray message(int n) const { return read(QStringLiteral("%1.eml").arg(n)); }
    QStringList envelope(int n) const {
        return QString::fromUtf8(read(QStringLiteral("%1.env").arg(n))).split('\n', Qt::SkipEmptyParts);
    }
    int count() const {
        return int(QDir(out_).entryList({QStringLiteral("*.env")}, QDir::Files).size());
    }

private:
    QByteArray read(const QString& name) const {
        QFile file(QDir(out_).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString out_;
    QProcess process_;
    quint16 port_ = 0;
};

// A self-signed certificate for 127.0.0.1 made with openssl, trusted by this process's
// default TLS configuration from then on. Returns {cert, key} paths; empty on failure.
inline QStringList makeTrustedTestCertificate(
    const QString& folder, const QString& names = QStringLiteral("IP:127.0.0.1,DNS:localhost")) {
    const QString cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                   "-days", "2", "-subj", "/CN=Morvik test", "-addext",
                   "subjectAltName=" + names});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        qWarning() << openssl.readAll();
        return {};
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(QSslCertificate::fromPath(cert));
    QSslConfiguration::setDefaultConfiguration(configuration);
    return {cert, key};
}

// The server options for a loopback server that requires STARTTLS (with a trusted test
// certificate made in folder) and AUTH as "op" with "s3cret"; empty when openssl failed.
inline QStringList tlsLoginOptions(const QString& folder) {
    const QStringList certificate = makeTrustedTestCertificate(folder);
    if (certificate.size() != 2) {
        return {};
    }
    return {"--cert", certificate[0], "--key", certificate[1], "--user", "op", "--password",
            "s3cret"};
}

// Decodes a UUencoded block with sharutils' uudecode; the decoded bytes.
inline QByteArray uudecode(const QByteArray& block, const QString& folder) {
    const QString out = QDir(folder).filePath(QStringLiteral("uudecoded.bin"));
    QFile::remove(out);
    QProcess decode;
    decode.start(QStringLiteral("uudecode"), {QStringLiteral("-o"), out});
    decode.waitForStarted();
    decode.write(block);
    decode.closeWriteChannel();
    decode.waitForFinished();
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The UUencoded blocks of a stored message, from "begin" to "end".
inline QList<QByteArray> uuBlocks(const QByteArray& message) {
    QList<QByteArray> blocks;
    qsizetype at = 0;
    while ((at = message.indexOf("begin 664 ", at)) >= 0) {
        const qsizetype end = message.indexOf("\nend", at);
        if (end < 0) {
            break;
        }
        blocks.append(QByteArray(message.mid(at, end + 4 - at)).replace("\r\n", "\n") + "\n");
        at = end;
    }
    return blocks;
}
