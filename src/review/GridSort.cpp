#include "review/GridSort.h"

#include <algorithm>

namespace GridSort {

Key keyFor(QByteArrayView text) {
    Key key{text, false, 0};
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            value += (text[i] - '0') * scale;
            scale /= 10;
        }
    }
    if (digits > 0 && i == text.size()) {
        key.numeric = true;
        key.number = negative ? -value : value;
    }
    return key;
}

namespace {
int compareText(const Key& a, const Key& b) {
    return a.text.compare(b.text, Qt::CaseSensitive);
}
int compareByRule(const Key& a, const Key& b) {
    if (a.numeric && b.numeric) {
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    }
    return compareText(a, b);
}
}  // namespace

QVector<int> order(const std::vector<Key>& keys, bool ascending) {
    QVector<int> numbers;
    QVector<int> texts;
    for (int i = 0; i < int(keys.size()); ++i) {
        (keys[i].numeric ? numbers : texts).append(i);
    }
    // before(a, b): a goes first in the requested direction.
    const auto before = [&](int a, int b) {
        const int c = compareByRule(keys[a], keys[b]);
        return ascending ? c < 0 : c > 0;
    };
    std::stable_sort(numbers.begin(), numbers.end(), before);  // both numeric: consistent
    std::stable_sort(texts.begin(), texts.end(), before);      // both text: consistent
    QVector<int> merged;
    merged.reserve(int(keys.size()));
    int n = 0;
    int t = 0;
    while (n < numbers.size() && t < texts.size()) {
        // Ties keep the present order of the two cells.
        const bool textFirst =
            before(texts[t], numbers[n]) || (!before(numbers[n], texts[t]) && texts[t] < numbers[n]);
        merged.append(textFirst ? texts[t++] : numbers[n++]);
    }
    while (n < numbers.size()) merged.append(numbers[n++]);
    while (t < texts.size()) merged.append(texts[t++]);
    return merged;
}

}  // namespace GridSort
