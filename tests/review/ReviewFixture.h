#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/ProgramFolder.h"
#include "logbook/Logbook.h"

// A temporary program folder with the delivered lists (dxcc.lst, Country.lst, Band.lst,
// Modes.lst) and a logbook to fill, as the program lays them out.
class ReviewFolder {
public:
    ReviewFolder() {
        qputenv("MORVIK_HOME", dir_.path().toUtf8());
        ProgramFolder::resetCache();
        QDir(dir_.path()).mkpath(QStringLiteral("LogData"));
        QDir(dir_.path()).mkpath(QStringLiteral("Lister"));
        for (const char* name : {"dxcc.lst", "Country.lst", "Band.lst", "Modes.lst"}) {
            QFile::copy(QStringLiteral(MORVIK_BUILD_DIR "/Lister/") + QLatin1String(name),
                        dir_.filePath(QStringLiteral("Lister/") + QLatin1String(name)));
        }
    }
    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString logbook() const { return path(QStringLiteral("LogData/XY1AB.dat")); }

private:
    QTemporaryDir dir_;
};

struct Contact {
    QString callsign;
    QString dxcc;
    QString name;
    QString info;
    QString iota;
    QString locator;
    QString rstSent = QStringLiteral("599");
    QString rstReceived = QStringLiteral("579");
    QString dateTime = QStringLiteral("20240105-101500");
};

inline LogRecord recordOf(const Contact& c) {
    LogRecord r;
    r.setField(LogField::QsoDateTime, c.dateTime);
    r.setField(LogField::Callsign, c.callsign);
    r.setField(LogField::Name, c.name);
    r.setField(LogField::Qth, QStringLiteral("Town"));
    r.setField(LogField::RstSent, c.rstSent);
    r.setField(LogField::RstReceived, c.rstReceived);
    r.setField(LogField::Band, QStringLiteral("20m PSK31"));
    r.setField(LogField::QsoFrequency, QStringLiteral("14070.150"));
    r.setField(LogField::Dxcc, c.dxcc);
    r.setField(LogField::Locator, c.locator);
    r.setField(LogField::Info, c.info);
    r.setField(LogField::Iota, c.iota);
    r.setField(LogField::Mode, QStringLiteral("BPSK"));
    r.setField(LogField::ImdValue, QStringLiteral("28"));
    r.setField(LogField::AudioFrequency, QStringLiteral("1000"));
    return r;
}

// Appends each contact as logging does: one whole record after the last.
inline void logContacts(const QString& path, const QList<Contact>& contacts) {
    for (const Contact& c : contacts) {
        QVERIFY(Logbook(path).append(recordOf(c)) > 0);
    }
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kOz = QStringLiteral("OZ    EU Denmark");
const QString kDl = QStringLiteral("DL    EU Fed. Rep. of Ger");
