#pragma once

#include <QString>
#include <QVector>
#include <optional>

// A list of record numbers as typed: "1-20,25" gives 1..20 and 25, in that order. Nothing
// when a part is not a number or a range of numbers from 1 up.
std::optional<QVector<int>> parseRecordNumbers(const QString& text);
