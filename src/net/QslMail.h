#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "core/StationProfile.h"
#include "logbook/LogRecord.h"

// The electronic QSL card for one logged contact, as the mail window opens with it.
struct QslMail {
    QString host;         // the station's SMTP server ("host" or "host:port")
    QString sender;       // the station's e-mail address
    QString recipient;    // the first word of the record's Info holding "@", or empty
    QString subject;      // "PSK31 QSL"
    QString message;      // the QSL text, every line ended by CR LF
    QStringList attachments;  // MapFiles/BASE.jpg and Captures/BASE-Screen.jpg

    // qsoNumber: the record number; today: the local date for the banner line;
    // programFolder: where MapFiles and Captures lie.
    static QslMail compose(const LogRecord& record, int qsoNumber, const StationProfile& station,
                           const QDate& today, const QString& programFolder);
};

// The other station's callsign reduced for file names: the whole callsign without "/";
// the first part of "CALL/x" when x contains "QRP", "M" or "P"; otherwise the longest part
// between the "/" (the first of equally long parts). Only letters and digits are kept, so
// the name never leads out of its folder.
QString qslBaseCallsign(const QString& callsign);

// The first blank-separated word of info that contains "@"; empty when none does.
QString recipientFromInfo(const QString& info);
