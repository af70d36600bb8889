#pragma once

#include <QObject>
#include <QThreadPool>

#include "logbook/DxccCheck.h"

// Runs the file walks of a callsign entry (previous contact, DXCC prefix and new-entity
// check) so that the window stays responsive with a large log. A small log is walked at once
// on the caller's thread; a log of more than kBackgroundRecords records is walked on a
// worker thread and the result arrives through found() on the owner's thread. Each request
// gets a number; a result whose number is not the latest request's is dropped, so an
// answer for a callsign the operator has already replaced never reaches the boxes.
class CallsignLookup : public QObject {
    Q_OBJECT
public:
    static constexpr int kBackgroundRecords = 50000;  // about 17 MB, a few ms to walk

    struct Files {
        QString dxccList;
        QString logbook;   // the previous contact is always looked up here
        QString logInUse;  // the new-entity check: the logbook, or the contest log
    };

    explicit CallsignLookup(QObject* parent = nullptr);
    ~CallsignLookup() override;  // waits for a walk still running

    // Starts a look-up; returns its number. found() comes before the return for a small log.
    int request(const QString& callsign, const Files& files);
    // Forgets the requests made so far: their results are dropped.
    void cancel() {
        ++latest_;
        busy_ = false;
    }
    // True while a worker walk runs for the latest request.
    bool isBusy() const { return busy_; }

signals:
    void found(int request, const QString& callsign, const CallsignEntryResult& result);

private:
    void deliver(int request, const QString& callsign, const CallsignEntryResult& result);

    QThreadPool pool_;
    int latest_ = 0;
    bool busy_ = false;
};
