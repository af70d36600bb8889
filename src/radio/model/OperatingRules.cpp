#include "radio/model/OperatingRules.h"

#include <QLocale>

#include <cmath>

namespace OperatingRules {

double leadingNumber(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && text[i].isSpace()) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (text[i].isDigit() && text[i].unicode() < 128) {
            digits = true;
        } else if (text[i] == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    return ok ? value : 0;
}

int leadingWholeNumber(const QString& text) {
    const double value = leadingNumber(text);
    // stays within int for any sane frequency or split; clamp what is not
    if (value > 2.0e9)
        return 2000000000;
    if (value < -2.0e9)
        return -2000000000;
    return int(std::lround(value));
}

QStringList pskModeNames() {
    return {QStringLiteral("BPSK"), QStringLiteral("QPSK USB"),   QStringLiteral("QPSK LSB"),
            QStringLiteral("TUNE"), QStringLiteral("TUNE /CWID"), QStringLiteral("PSK63")};
}

int pskModeCode(int position) {
    return position == 5 ? 8 : position;
}

int pskModePosition(int code) {
    if (code == 8)
        return 5;
    return (code >= 0 && code <= 4) ? code : 0;
}

DisplayRange rangeAfterMove(bool soundcardRunning, RangeBar moved, int low, int high) {
    if (!soundcardRunning)
        return {kRangeLowStart, kRangeHighStart, false};
    if (moved == RangeBar::Low && low > high - kRangeGap)
        low = high - kRangeGap;
    if (moved == RangeBar::High && high < low + kRangeGap)
        high = low + kRangeGap;
    return {low, high, true};
}

QString pickedWord(const QString& word) {
    QString result = word.trimmed();
    result.replace(QChar(216), QLatin1Char('0'));
    return result;
}

namespace {
// The host's long time format names the zone; a time of day on its own has none.
QString timeWithoutZone(const QLocale& host) {
    QString format = host.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return format.trimmed();
}
}  // namespace

QString savedTextHeader(const QDateTime& utc) {
    const QLocale host = QLocale::system();
    return QStringLiteral(">>> ") + host.toString(utc.date(), QLocale::ShortFormat) +
           QStringLiteral(" - ") + host.toString(utc.time(), timeWithoutZone(host)) +
           QStringLiteral(" <<<");
}

QString captureFileName(const QString& typedText, const QDate& date) {
    QString name = typedText.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char('\\'), QLatin1Char('-'));
    while (name.startsWith(QLatin1Char('.'))) name.remove(0, 1);
    return name + QStringLiteral(" - ") + date.toString(QStringLiteral("ddMMyy"));
}

}  // namespace OperatingRules

ReceivedTextCapture::Step ReceivedTextCapture::feed(int code) {
    Step step;
    // Lines end with CR LF on the air: the LF after a CR is already in the saved text. A
    // station that ends its lines with LF alone ends them all the same.
    const bool lineFeedAfterReturn = code == 10 && lastWasCarriageReturn_;
    lastWasCarriageReturn_ = code == 13;
    if (lineFeedAfterReturn)
        return step;
    if (code == 13 || code == 10) {
        step.savedText = QStringLiteral("\r\n");
        step.completedLine = line_ + QLatin1Char('\r');
        line_.clear();
        return step;
    }
    const QChar character(char16_t(code & 0xFF));
    step.savedText = character;
    line_ += character;
    return step;
}
