#include "core/StationProfile.h"

#include "core/SettingsStore.h"
#include "core/StartupValues.h"

namespace {
const QString kSection = QStringLiteral("Settings");

QString read(const QString& application, const char* key) {
    return SettingsStore::read(application, kSection, QString::fromLatin1(key));
}
void write(const QString& application, const char* key, const QString& value) {
    SettingsStore::write(application, kSection, QString::fromLatin1(key), value);
}
}  // namespace

QString StationProfile::callSuffix() const {
    switch (callOption) {
        case 1:
            return QStringLiteral("/QRP");
        case 2:
            return QStringLiteral("/P");
        case 3:
            return QStringLiteral("/M");
        default:
            return {};
    }
}

int StationProfile::pttLine() const {
    return (ptt >= 0 && ptt <= 3) ? ptt : 0;
}

StationProfile StationProfile::load(const QString& application) {
    using namespace StartupValues;
    StationProfile profile;
    profile.callsign = read(application, "MyCall");
    profile.locator = read(application, "MyLocator");
    profile.name = read(application, "MyName");
    profile.power = read(application, "Transmitpower");
    profile.smtpServer = read(application, "SMTPServer");
    profile.email = read(application, "EmailAdress");
    profile.callOption = toInt(read(application, "CallOpt"), 0);
    profile.soundcardTX = deviceValueFromSetting(read(application, "SoundcardTX"));
    profile.soundcardRX = deviceValueFromSetting(read(application, "SoundcardRX"));
    profile.comport = comportFromSetting(read(application, "Comport"));
    const QString ptt = read(application, "PTT");
    profile.ptt = ptt.trimmed().isEmpty() ? -1 : toInt(ptt, -1);
    return profile;
}

void StationProfile::save(const QString& application) const {
    write(application, "MyCall", callsign);
    write(application, "MyLocator", locator);
    write(application, "Transmitpower", power);
    write(application, "SMTPServer", smtpServer);
    write(application, "EmailAdress", email);
    if (callOption >= 0 && callOption <= 3) {
        write(application, "CallOpt", QString::number(callOption));
    }
    write(application, "MyName", name);
    write(application, "SoundcardTX", QString::number(soundcardTX));
    write(application, "SoundcardRX", QString::number(soundcardRX));
    write(application, "Ops", QStringLiteral("1"));
}

void StationProfile::savePort(const QString& application) const {
    write(application, "Comport", QString::number(comport));
}

void StationProfile::savePtt(const QString& application) const {
    write(application, "PTT", QString::number(ptt));
}
