#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// Passwords in the desktop's secret store (Secret Service / KWallet through QtKeychain),
// never in the settings file. Where the desktop offers no store (a headless session, no
// D-Bus), a password is kept in this process's memory for the session only and never
// written anywhere; sessionOnly() then says so.
class SecretStore : public QObject {
    Q_OBJECT
public:
    explicit SecretStore(QObject* parent = nullptr);

    // The key of an SMTP account's password.
    static QString smtpKey(const QString& user, const QString& host);

    // done(password) once the store has answered; nothing when no password is kept.
    void read(const QString& key, std::function<void(std::optional<QString>)> done);
    // done(true) when the desktop's store holds it, false when it is kept for the session.
    void write(const QString& key, const QString& password, std::function<void(bool)> done);

    // The last answer came from the session memory because the desktop's store failed.
    bool sessionOnly() const { return sessionOnly_; }
    // What the desktop's store said when it failed.
    const QString& lastError() const { return lastError_; }

private:
    bool sessionOnly_ = false;
    QString lastError_;
};
