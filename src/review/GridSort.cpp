/*
 * Turns trimmed cell texts into sort keys and orders grid positions by them. keyFor marks a cell
 * as numeric and parses its value. order splits the keys into a numeric group and a text group,
 * stable-sorts each group with the same direction-aware comparison, then merges the two by that
 * comparison. A text comparison first checks three packed 8-byte words and reads the full text
 * only when all 24 bytes agree.
 */
#include "review/GridSort.h"

#include <algorithm>
#include <array>

namespace GridSort {

Key keyFor(QByteArrayView text) {
    // The key views the caller's bytes, so those bytes must outlive the key and any order() call
    // that uses it.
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
    // A number needs at least one digit and nothing left over. "-1.5" gives -1.5, ".5" gives 0.5
    // and "5." gives 5, while "-", "." and "1e3" stay text.
    if (digits > 0 && i == text.size()) {
        key.numeric = true;
        key.number = negative ? -value : value;
    }
    return key;
}

namespace {

// A key with the first 24 bytes of its text packed big-endian, so most text comparisons are
// settled by integer compares without reaching into the log's records.
struct Entry {
    std::array<quint64, 3> head{};
    const Key* key = nullptr;
    int index = 0;
};

quint64 packed(QByteArrayView text, qsizetype from) {
    quint64 v = 0;
    for (qsizetype i = from; i < from + 8; ++i) {
        // Places past the end of the text are filled with 0. So "AB" packs as 0x4142000000000000
        // and sorts before "ABC". Bytes are read unsigned, so 8-bit characters sort after ASCII.
        v = (v << 8) | (i < text.size() ? quint8(text[i]) : 0);
    }
    return v;
}

int compareText(const Entry& a, const Entry& b) {
    for (size_t i = 0; i < a.head.size(); ++i) {
        if (a.head[i] != b.head[i]) {
            return a.head[i] < b.head[i] ? -1 : 1;
        }
    }
    // Equal heads leave the decision to the full text. This also settles texts that differ only
    // after byte 24.
    return a.key->text.compare(b.key->text, Qt::CaseSensitive);
}

int compareByRule(const Entry& a, const Entry& b) {
    if (a.key->numeric && b.key->numeric) {
        const double x = a.key->number;
        const double y = b.key->number;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareText(a, b);
}

}  // namespace

QVector<int> order(const std::vector<Key>& keys, bool ascending) {
    std::vector<Entry> numbers;
    std::vector<Entry> texts;
    for (int i = 0; i < int(keys.size()); ++i) {
        const Key& k = keys[i];
        const Entry e{{packed(k.text, 0), packed(k.text, 8), packed(k.text, 16)}, &k, i};
        (k.numeric ? numbers : texts).push_back(e);
    }
    // before(a, b): a goes first in the requested direction.
    const auto before = [ascending](const Entry& a, const Entry& b) {
        const int c = compareByRule(a, b);
        return ascending ? c < 0 : c > 0;
    };
    std::stable_sort(numbers.begin(), numbers.end(), before);  // both numeric: consistent
    std::stable_sort(texts.begin(), texts.end(), before);      // both text: consistent
    QVector<int> merged;
    merged.reserve(int(keys.size()));
    size_t n = 0;
    size_t t = 0;
    while (n < numbers.size() && t < texts.size()) {
        // Ties keep the present order of the two cells.
        const Entry& x = texts[t];
        const Entry& y = numbers[n];
        // Only the heads of the two sorted groups meet here, and a numeric cell and a text cell
        // always compare as text. For example, ascending, the number "10" goes before the text
        // "1a" because "0" is below "a".
        const bool textFirst = before(x, y) || (!before(y, x) && x.index < y.index);
        merged.append(textFirst ? texts[t++].index : numbers[n++].index);
    }
    while (n < numbers.size()) merged.append(numbers[n++].index);
    while (t < texts.size()) merged.append(texts[t++].index);
    // Each position appears exactly once: every key went into exactly one group, and the two
    // trailing loops drain whatever the merge left.
    return merged;
}

}  // namespace GridSort
