#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "logbook/LogRecord.h"

// Large logbooks for benchmarks.

// One of six callsign and DXCC-box pairs of different continents, by any number.
struct SyntheticEntity {
    const char* callsign;
    const char* dxcc;
};
inline SyntheticEntity syntheticEntity(unsigned n) {
    static const SyntheticEntity kEntities[] = {
        {"DL1ABC", "DL    EU Fed. Rep. of Ger"}, {"OZ1ABC", "OZ    EU Denmark"},
        {"G4XYZ", "G     EU England"},           {"JA1AA", "JA    AS Japan"},
        {"VK2AB", "VK    OC Australia"},         {"PY1AA", "PY    SA Brazil"}};
    return kEntities[n % 6];
}

// `records` 350-byte records, record i made by `makeRecord(i)`, written in blocks so a million
// records never sit in memory at once.

template <class MakeRecord>
bool writeSyntheticLog(const QString& path, int records, MakeRecord makeRecord) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    constexpr int kBlock = 3000 * LogRecord::kSize;
    QByteArray block;
    block.reserve(kBlock);
    for (int i = 0; i < records; ++i) {
        const LogRecord r = makeRecord(i);
        block.append(r.bytes(), LogRecord::kSize);
        if (block.size() >= kBlock) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    return file.flush();
}
