/*
 * Reads and writes the network settings in the "Settings" section of the operator's application
 * through SettingsStore, trimming values both ways.
 */
#include "net/NetSettings.h"

#include "core/SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("Settings");
}

QString NetSettings::read(const QString& application, const char* key, const QString& fallback) {
    const QString value = SettingsStore::read(application, kSection, QString::fromLatin1(key));
    // A value of blanks only reads as the fallback.
    return value.trimmed().isEmpty() ? fallback : value.trimmed();
}

void NetSettings::write(const QString& application, const char* key, const QString& value) {
    SettingsStore::write(application, kSection, QString::fromLatin1(key), value.trimmed());
}
