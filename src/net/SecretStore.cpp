/*
 * Stores and reads passwords through QtKeychain jobs under kService, answering each call through
 * its callback once the job finishes. A write the desktop store refuses is kept in a process-wide
 * map instead. Reads fall back to that map whenever the store does not return the entry.
 * sessionOnly_ and lastError_ describe the most recent job's answer.
 */
#include "net/SecretStore.h"

#include <QHash>
#include <qt6keychain/keychain.h>

namespace {
const QString kService = QStringLiteral("Morvik");

QHash<QString, QString>& sessionPasswords() {
    // One map for the whole process, shared by every SecretStore.
    static QHash<QString, QString> passwords;
    return passwords;
}
}  // namespace

SecretStore::SecretStore(QObject* parent) : QObject(parent) {}

QString SecretStore::smtpKey(const QString& user, const QString& host) {
    return QStringLiteral("smtp:") + user.trimmed() + QLatin1Char('@') + host.trimmed();
}

void SecretStore::read(const QString& key, std::function<void(std::optional<QString>)> done) {
    auto* job = new QKeychain::ReadPasswordJob(kService, this);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, key, done = std::move(done)](auto* j) {
        const auto* reading = static_cast<QKeychain::ReadPasswordJob*>(j);
        if (reading->error() == QKeychain::NoError) {
            sessionOnly_ = false;
            done(reading->textData());
            return;
        }
        // A missing entry is not counted as a store failure, so sessionOnly_ is false then; the
        // session map is still searched.
        sessionOnly_ = reading->error() != QKeychain::EntryNotFound;
        lastError_ = reading->errorString();
        const auto kept = sessionPasswords().constFind(key);
        done(kept != sessionPasswords().constEnd() ? std::optional<QString>(*kept)
                                                   : std::nullopt);
    });
    job->start();
}

void SecretStore::write(const QString& key, const QString& password,
                        std::function<void(bool)> done) {
    auto* job = new QKeychain::WritePasswordJob(kService, this);
    job->setKey(key);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this,
            [this, key, password, done = std::move(done)](auto* j) {
                if (j->error() == QKeychain::NoError) {
                    sessionOnly_ = false;
                    // The memory copy goes once the desktop store holds the password.
                    sessionPasswords().remove(key);
                    done(true);
                    return;
                }
                sessionOnly_ = true;
                lastError_ = j->errorString();
                // Kept for later reads in this process; done(false) tells the caller the password
                // is session-only.
                sessionPasswords().insert(key, password);
                done(false);
            });
    job->start();
}
