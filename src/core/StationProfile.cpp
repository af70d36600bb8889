#include "core/StationProfile.h"

QString StationProfile::callSuffix() const {
    switch (callOption) {
    case 1: return QStringLiteral("/QRP");
    case 2: return QStringLiteral("/P");
    case 3: return QStringLiteral("/M");
    default: return {};
    }
}
