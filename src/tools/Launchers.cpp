#include "tools/Launchers.h"

namespace Launchers {

namespace {
QString fileSafe(const QString& text) {
    QString safe;
    for (QChar c : text) {
        if (c == u'/' || c == u'\\') {
            safe += u'-';
        } else if (c.unicode() >= 32 && c != QChar(127)) {
            safe += c;
        }
    }
    while (safe.startsWith(u'.')) {
        safe.remove(0, 1);
    }
    return safe;
}
}  // namespace

QString captureFileName(const QString& rawCallsign) {
    return fileSafe(rawCallsign) + QStringLiteral("-Screen.jpg");
}

QStringList rostamArguments(const QString& rawCallsign, const QString& locatorBox) {
    return {rawCallsign + u',' + locatorBox.mid(10, 6)};
}

QStringList multiRxArguments(int soundcardRx, const QString& colorFile) {
    return {QString::number(soundcardRx) + u';' + colorFile};
}

}  // namespace Launchers
