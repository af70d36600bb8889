#include "logbook/CallsignLookup.h"

#include <QFileInfo>

#include "logbook/LogRecord.h"

CallsignLookup::CallsignLookup(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

CallsignLookup::~CallsignLookup() {
    pool_.waitForDone();
}

int CallsignLookup::request(const QString& callsign, const Files& files) {
    const int number = ++latest_;
    const qint64 bytes = QFileInfo(files.logbook).size() +
                         (files.logInUse == files.logbook ? 0 : QFileInfo(files.logInUse).size());
    if (bytes <= qint64(kBackgroundRecords) * LogRecord::kSize) {
        deliver(number, callsign,
                callsignEntryLookup(callsign, files.dxccList, files.logbook, files.logInUse));
        return number;
    }
    busy_ = true;
    pool_.start([this, number, callsign, files] {
        const CallsignEntryResult result =
            callsignEntryLookup(callsign, files.dxccList, files.logbook, files.logInUse);
        // Queued to this object's thread; the destructor waits for this worker, and a
        // destroyed object's pending calls are dropped.
        QMetaObject::invokeMethod(
            this, [this, number, callsign, result] { deliver(number, callsign, result); },
            Qt::QueuedConnection);
    });
    return number;
}

void CallsignLookup::deliver(int request, const QString& callsign,
                             const CallsignEntryResult& result) {
    if (request != latest_) {
        return;
    }
    busy_ = false;
    emit found(request, callsign, result);
}
