/*
 * Expands comma-separated numbers and ranges into one list, keeping the typed order and any
 * repeats. A result that would be empty counts as failure.
 */
#include "exchange/RecordNumbers.h"

#include <QStringList>

std::optional<QVector<int>> parseRecordNumbers(const QString& text) {
    QVector<int> numbers;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(u'-');
        bool okFrom = false;
        bool okTo = false;
        const int from = ends.value(0).toInt(&okFrom);
        const int to = ends.size() == 2 ? ends.value(1).toInt(&okTo) : from;
        // A lone number has no second end, so its check follows the first end's.
        okTo = ends.size() == 1 ? okFrom : okTo;
        // The 10000000 cap bounds how many numbers one part can add.
        if (ends.size() > 2 || !okFrom || !okTo || from < 1 || to < from || to - from > 10000000) {
            return std::nullopt;
        }
        for (int n = from; n <= to; ++n) {
            numbers.append(n);
        }
    }
    if (numbers.isEmpty()) {
        return std::nullopt;
    }
    return numbers;
}
