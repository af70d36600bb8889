#pragma once

#include <QByteArrayView>
#include <QVector>
#include <vector>

// The viewer's sort rule: two cells compare as numbers when both are numeric, otherwise as
// text (8-bit, case-sensitive). Taken literally that rule is not an order ("2" < "10" as
// numbers, "10" < "1a" and "1a" < "2" as text), so the numeric and the text cells are sorted
// apart and then merged by the rule: numbers keep their numeric order, texts their text
// order, and a sort never depends on an inconsistent comparison.
namespace GridSort {

struct Key {
    QByteArrayView text;  // the cell as shown (trimmed)
    bool numeric = false;
    double number = 0;
};

// A key for a trimmed cell: numeric when it reads as a decimal number (optional sign, digits,
// optional fraction).
Key keyFor(QByteArrayView text);

// The positions 0..keys.size()-1 in sorted order; equal cells keep their present order.
QVector<int> order(const std::vector<Key>& keys, bool ascending);

}  // namespace GridSort
