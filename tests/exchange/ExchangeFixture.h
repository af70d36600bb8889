/*
 * Builds logbook records the way logging stores them, so the exchange tests compare against
 * realistic data. The DXCC tables are loaded once from the build folder and shared by every
 * caller. Fixture names resolve against the source tree. `record` fills each standard field, using
 * constant values for the QSO details that the tests do not vary.
 */
#pragma once

// Logbook records as logging writes them, for the exchange tests: the Dxcc text and position
// from the build's lists, the distance line from the locator component.

#include <QFile>
#include <QString>

#include "exchange/DxccTables.h"
#include "geo/LocatorDistanceText.h"
#include "geo/Pelkor.h"
#include "logbook/Logbook.h"

namespace ExchangeFixture {

inline QString programFolder() {
    return QStringLiteral(MORVIK_BUILD_DIR);
}

inline const DxccTables& tables() {
    // This function-local static is loaded on the first call and reused by every later one, so all
    // tests in the process share one set of tables.
    static const DxccTables t = DxccTables::load(programFolder());
    return t;
}

inline QString fixture(const QString& name) {
    return QStringLiteral(MORVIK_SOURCE_DIR "/tests/exchange/fixtures/") + name;
}

struct Qso {
    QString call;
    QString when;  // yyyyMMdd-hhmmss
    QString band;
    QString freq;  // kHz text
    QString mode;
    QString locator = {};  // other station's locator; a 6-character one becomes the line
    QString name = {};
    QString serial = {};
    QString iota = {};
    QString info = {};
};

// `own` is the locator the distance line starts from; JO65HP is also the own locator the tests
// pass to import and export.
inline LogRecord record(const Qso& q, const QString& own = QStringLiteral("JO65HP")) {
    LogRecord r;
    r.setField(LogField::QsoDateTime, q.when);
    r.setField(LogField::Callsign, q.call);
    r.setField(LogField::Name, q.name);
    r.setField(LogField::Qth, QStringLiteral("Somewhere"));
    r.setField(LogField::RstSent, QStringLiteral("599"));
    r.setField(LogField::RstReceived, QStringLiteral("579"));
    r.setField(LogField::Band, q.band);
    r.setField(LogField::QsoFrequency, q.freq);
    r.setField(LogField::SerialReceived, q.serial);
    // A call with no matching entity, such as QQ9ZZ, leaves Dxcc, Latitude and Longitude unset.
    if (const auto e = tables().match(q.call)) {
        r.setField(LogField::Dxcc, e->boxText());
        r.setField(LogField::Latitude, e->latitude);
        r.setField(LogField::Longitude, e->longitude);
    }
    QString locator = q.locator;
    // Only a 6-character locator becomes the distance line. A 4-character one such as PM95, or
    // free text such as "near Oslo", is stored exactly as given.
    if (locator.size() == 6) {
        Pelkor p;
        p.setFromLocator(own);
        p.setToLocator(locator);
        locator = LocatorDistanceText(p.FromLocator(), p.ToLocator(), p.Distance(), p.Bearing());
    }
    r.setField(LogField::Locator, locator);
    r.setField(LogField::Info, q.info);
    r.setField(LogField::TxPower, QStringLiteral("100"));
    r.setField(LogField::Iota, q.iota);
    r.setField(LogField::Mode, q.mode);
    r.setField(LogField::ImdValue, QStringLiteral("25"));
    r.setField(LogField::AudioFrequency, QStringLiteral("1000"));
    return r;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives empty bytes, the same result as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace ExchangeFixture
