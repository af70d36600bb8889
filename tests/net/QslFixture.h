/*
 * Builds shared test data for QSL mailing: a logged BPSK31 contact whose fields are set one by
 * one, including free-text locator and info fields, and a sending station profile that differs
 * between callers only in the SMTP server address each one passes in.
 */
#pragma once

#include "core/StationProfile.h"
#include "logbook/LogRecord.h"

// A logged contact with OZ1ABC/P and the station XY1AB that sends its QSL.
inline LogRecord loggedQso() {
    LogRecord r;
    r.setField(LogField::QsoDateTime, "20261212-183000");
    r.setField(LogField::Callsign, "OZ1ABC/P");
    r.setField(LogField::Name, "Bo");
    r.setField(LogField::Mode, "BPSK31");
    r.setField(LogField::RstSent, "599");
    r.setField(LogField::Locator, "JO65HP -> JO57XJ - 123 Km 271");
    r.setField(LogField::Info, "qsl via bo@example.net tnx");
    return r;
}

inline StationProfile sendingStation(const QString& smtpServer) {
    StationProfile s;
    s.callsign = "XY1AB";
    s.name = "Anna";
    s.email = "xy1ab@example.org";
    s.smtpServer = smtpServer;
    return s;
}
