#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "geo/Pelkor.h"
#include "geo/ui/Loc.h"
#include "logbook/CallsignLookup.h"
#include "logbook/ContestLog.h"
#include "logbook/LogRecord.h"
#include "logbook/QsoLogging.h"
#include "logbook/ui/CheckLog.h"

class ContestPage;
class LastQsosPage;
class Main;
class OperatingController;
class QMessageBox;
class QsoInProgress;
class QsoPanel;
class RxMonitorPanel;

// The contact road of the main window: the QSO panel and the RX Monitor bound to the two
// channels' contacts in progress, the callsign look-ups (previous contact, DXCC and "NEW",
// WWL.lst, distance line), the pop-up menu on received words, the RX Monitor's double-clicks,
// locator capture from received lines, logging, contest logs and the CheckLog window.
// It reads the station data from the session's station profile only.
class QsoDesk : public QObject {
    Q_OBJECT
public:
    // The lower tab strip's page `index` (the last-three box, the contest list) read afresh.
    void refreshTab(int index);
    QsoDesk(Main& main, OperatingController* operating);

    // The callsign entry steps. Enter: the look-ups, the WWL.lst locator and the keyboard
    // back to the typing box; leaving the box: the look-ups only. The look-ups run again
    // only for a callsign other than the one last looked up; with a large log they run in
    // the background and their results come in the same order a moment later.
    enum class Entry { EnterKey, Leave };
    void callsign_entered(Entry how);
    // Empties the panel's boxes (band, frequency and mode stay); keyboard to the typing box.
    void clear_qso_info();
    // The panel's clear command: the "NEW" caption back to "DXCC", then clear_qso_info.
    void clearPanel();
    QString raw_callsign() const { return rawCallsign_; }

    // A completed line of the main channel: its locator (not the own one) becomes the
    // distance line, while "Auto Find" is ticked.
    void Autotext(const QString& line);
    // A pop-up menu command on the selected word: 0 "Call" ... 6 "Info".
    void wordCommand(int command, const QString& word);
    // A word double-clicked in the RX Monitor pane.
    void route_monitor_word(const QString& word);
    // Enter in the monitor callsign box: the monitor look-ups.
    void monitorCallsignEntered();
    void copyInfoToLog();
    void clearMonitor();

    // The Log button and Alt+L: asks, then logs (logConfirmed).
    void log_qso();
    // What a Yes does: the saved text, the record, the panel cleared. False when nothing was
    // logged (no callsign, or the log could not be written: the panel then keeps its texts).
    bool logConfirmed();
    // The record alone, for the macro tag that logs (no question, no saved text).
    AppendResult appendLogRecord();

    // The locator-box rule for the panel (channel 1) or the RX Monitor (channel 2).
    void applyLocatorRule(int channel);
    void openLocationWindow();

    // Set while the look-ups write to the RX Monitor (the cluster window reads it too).
    bool monitorTarget() const { return monitorTarget_; }
    void setMonitorTarget(bool on) { monitorTarget_ = on; }
    // The record of the last successful previous-contact look-up.
    const std::optional<LogRecord>& last_contact_record() const { return lastContact_; }
    ContestLog& contestLog() { return contest_; }
    CheckLog* checkLog() const { return checkLog_; }
    Loc* locationWindow() const { return loc_; }
    QMessageBox* message() const { return message_; }
    bool isLookingUp() const { return panelLookup_->isBusy() || monitorLookup_->isBusy(); }

    // Where the desk reads its files.
    QString dxccListPath() const;
    QString wwlListPath() const;
    QString savedFolder() const;

private:
    QsoInProgress& panelQso() const;
    QsoInProgress& monitorQso() const;
    CallsignLookup::Files lookupFiles() const;
    void panelFound(const QString& callsign, const CallsignEntryResult& found);
    void lookUpMonitor(const QString& callsign);
    void monitorFound(const QString& callsign, const CallsignEntryResult& found);
    // Runs step once the panel's look-up has answered (at once when none is running), so
    // the steps of a callsign entry keep their order when the log is walked in the
    // background.
    void afterPanelLookUp(std::function<void()> step);
    void showCheckLog(const QString& text);
    void checkLogDeleted();
    void applyWwl();
    QsoLogContext logContext() const;
    bool ownLocatorUsable();
    void tell(const QString& text);
    void focusTyping();
    void connectOperating(OperatingController* operating);

    Main& main_;
    QsoPanel* panel_;
    RxMonitorPanel* monitor_;
    Pelkor pelkor_;
    ContestLog contest_;
    ContestPage* contestPage_ = nullptr;
    LastQsosPage* lastQsosPage_ = nullptr;
    QPointer<CheckLog> checkLog_;
    QPointer<Loc> loc_;
    QMessageBox* message_ = nullptr;
    QMessageBox* ask_ = nullptr;
    OperatingController* operating_ = nullptr;
    CallsignLookup* panelLookup_ = nullptr;
    CallsignLookup* monitorLookup_ = nullptr;
    std::vector<std::function<void()>> afterPanelLookUp_;
    std::optional<LogRecord> lastContact_;
    QString rawCallsign_;
    QString lastLookedUp_;
    bool monitorTarget_ = false;
    bool ownLocatorWarned_ = false;
};
