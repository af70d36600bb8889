/*
 * Ties the QSO panel and the RX Monitor to the contacts in progress of channels 1 and 2, and keeps
 * their boxes filled from callsign look-ups, the WWL list, distance lines, received words and the
 * word menu. Each side has its own CallsignLookup. The panel side avoids repeating a look-up
 * through lastLookedUp_, and it holds steps in afterPanelLookUp_ until the look-up answers, so
 * fills happen in entry order even when the log is read in the background. monitorTarget_ marks a
 * look-up started from the monitor. Logging asks first, appends to the logbook or contest log,
 * then saves a text copy and clears the panel.
 */
#include "app/QsoDesk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeZone>

#include "app/AutoPage.h"
#include "app/Main.h"
#include "app/QsoPanel.h"
#include "app/RxMonitorPanel.h"
#include "app/TransmitPanel.h"
#include "app/TrxWindowPanel.h"
#include "core/ProgramFolder.h"
#include "geo/Locator.h"
#include "geo/LocatorDistanceText.h"
#include "geo/ui/Loc.h"
#include "logbook/DxccCheck.h"
#include "logbook/PreviousContact.h"
#include "logbook/QsoInProgress.h"
#include "logbook/QsoWords.h"
#include "logbook/WwlList.h"
#include "logbook/ui/CheckLog.h"
#include "logbook/ui/ContestPage.h"
#include "logbook/ui/LastQsosPage.h"
#include "radio/ui/ClickBox.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatingController.h"
#include "radio/ui/RXControl.h"
#include "tools/Utc.h"

namespace {
// The title shared by the desk's message box and log question.
const QString kTitle = QStringLiteral("Morvik");

// The lower tab strip's pages: 1 the last three QSOs, 3 the contest log.
constexpr int kLastQsosTab = 1;
constexpr int kContestTab = 3;

// Content is added only when the page exists and has a layout. Otherwise the widget is left
// without a parent and is not shown.
void addToPage(QTabWidget* tabs, int index, QWidget* content) {
    if (QWidget* page = tabs->widget(index); page && page->layout()) {
        page->layout()->addWidget(content);
    }
}

// The current moment in UTC, built from UtcDate and UtcTime. It stamps saved QSO texts and log
// records.
QDateTime utcNow() {
    return QDateTime(UtcDate(), UtcTime(), Qt::UTC);
}
}  // namespace

QsoDesk::QsoDesk(Main& main, OperatingController* operating)
    : QObject(&main), main_(main), panel_(main.qsoPanel()), monitor_(main.rxMonitor()) {
    setObjectName(QStringLiteral("QsoDesk"));
    // The panel shows qso(1) and the monitor shows qso(2), and the rest of the desk reads and
    // writes the boxes through these same objects.
    panel_->bind(panelQso());
    monitor_->bind(monitorQso());

    lastQsosPage_ = new LastQsosPage;
    contestPage_ = new ContestPage(contest_);
    addToPage(main.lowerTabs(), kLastQsosTab, lastQsosPage_);
    addToPage(main.lowerTabs(), kContestTab, contestPage_);
    // Every tab change returns the keyboard to the send box, and only the last-QSOs and contest
    // tabs reload.
    connect(main.lowerTabs(), &QTabWidget::currentChanged, this, &QsoDesk::refreshTab);
    connect(contestPage_, &ContestPage::finished, this, &QsoDesk::focusTyping);
    connect(contestPage_, &ContestPage::failed, this, &QsoDesk::tell);

    // Enter runs the full entry, including WWL and focus, while leaving the box runs only the
    // look-ups.
    connect(panel_, &QsoPanel::callsignEntered, this, [this] { callsign_entered(Entry::EnterKey); });
    connect(panel_, &QsoPanel::callsignLeft, this, [this] { callsign_entered(Entry::Leave); });
    connect(panel_, &QsoPanel::locatorLeft, this, [this] { applyLocatorRule(1); });
    connect(panel_, &QsoPanel::enterPressed, this, &QsoDesk::focusTyping);
    connect(panel_->log, &QPushButton::clicked, this, &QsoDesk::log_qso);
    connect(panel_->clear, &QPushButton::clicked, this, &QsoDesk::clearPanel);
    connect(panel_->location, &QPushButton::clicked, this, &QsoDesk::openLocationWindow);

    connect(monitor_, &RxMonitorPanel::callsignEntered, this, &QsoDesk::monitorCallsignEntered);
    connect(monitor_, &RxMonitorPanel::locatorEntered, this, &QsoDesk::focusTyping);
    connect(monitor_, &RxMonitorPanel::locatorLeft, this, [this] { applyLocatorRule(2); });
    connect(monitor_->copyToLog, &QPushButton::clicked, this, &QsoDesk::copyInfoToLog);
    connect(monitor_->clearInfo, &QPushButton::clicked, this, &QsoDesk::clearMonitor);
    connect(monitor_->pane, &RXControl::wordDoubleClicked, this,
            [this](int, const QString& word) { route_monitor_word(word); });

    // With separate look-ups, a panel request and a monitor request can both be pending, which
    // isLookingUp checks.
    panelLookup_ = new CallsignLookup(this);
    monitorLookup_ = new CallsignLookup(this);
    connect(panelLookup_, &CallsignLookup::found, this,
            [this](int, const QString& callsign, const CallsignEntryResult& found) {
                panelFound(callsign, found);
            });
    connect(monitorLookup_, &CallsignLookup::found, this,
            [this](int, const QString& callsign, const CallsignEntryResult& found) {
                monitorFound(callsign, found);
            });

    // A null controller is accepted: the desk then works without Autotext, the shortcuts or the
    // word menu.
    connectOperating(operating);
}

// The hooks of the operating logic this desk uses: the completed-line signal (Autotext),
// Alt+L, Alt+C, Alt+W, the QTH flag and the receive pane's word menu.
void QsoDesk::connectOperating(OperatingController* operating) {
    operating_ = operating;
    if (!operating) {
        return;
    }
    connect(operating, &OperatingController::autotextLine, this, &QsoDesk::Autotext);
    connect(operating, &OperatingController::logRequested, this, &QsoDesk::log_qso);
    connect(operating, &OperatingController::callsignCaptured, this,
            [this] { callsign_entered(Entry::EnterKey); });
    connect(operating, &OperatingController::locatorCaptured, this,
            [this] { applyLocatorRule(1); });
    const QStringList commands = {QStringLiteral("Call"),         QStringLiteral("Name"),
                                  QStringLiteral("QTH"),          QStringLiteral("RST Recieved"),
                                  QStringLiteral("www Locator"),  QStringLiteral("IOTA"),
                                  QStringLiteral("Info")};
    // Each action's index matches the field table in wordCommand, so the menu order and that table
    // must change together. The object name drops the spaces, so "www Locator" becomes
    // WordMenuwwwLocator.
    for (int i = 0; i < commands.size(); ++i) {
        QAction* action = operating->wordMenu()->addAction(commands[i]);
        action->setObjectName(QStringLiteral("WordMenu") + QString(commands[i]).remove(u' '));
        connect(action, &QAction::triggered, this,
                [this, i] { wordCommand(i, operating_->selectedWord()); });
    }
}

QsoInProgress& QsoDesk::panelQso() const {
    return main_.qso(1);
}

QsoInProgress& QsoDesk::monitorQso() const {
    return main_.qso(2);
}

QString QsoDesk::dxccListPath() const {
    return ProgramFolder::filePath(QStringLiteral("Lister/dxcc.lst"));
}

QString QsoDesk::wwlListPath() const {
    return WwlList::pathIn(ProgramFolder::path());
}

QString QsoDesk::savedFolder() const {
    return ProgramFolder::filePath(QStringLiteral("Saved"));
}

void QsoDesk::focusTyping() {
    main_.transmitArea()->sendText->setFocus(Qt::OtherFocusReason);
}

void QsoDesk::tell(const QString& text) {
    // One non-modal box is made and reused. A new message replaces the one on screen instead of
    // stacking, and closing it returns the keyboard.
    if (!message_) {
        message_ = new QMessageBox(QMessageBox::Information, kTitle, QString(), QMessageBox::Ok,
                                   &main_);
        message_->setObjectName(QStringLiteral("QsoMessage"));
        message_->setWindowModality(Qt::NonModal);
        connect(message_, &QMessageBox::finished, this, &QsoDesk::focusTyping);
    }
    message_->setText(text);
    message_->show();
}

// ---- callsign entry ----

void QsoDesk::callsign_entered(Entry how) {
    const QString callsign = panelQso().text(QsoField::Callsign).trimmed();
    // Comparing with the last looked-up text stops repeated Enter or focus-leave events from
    // restarting a look-up. A new callsign also drops the steps queued for the previous one and
    // clears the NEW mark.
    if (callsign != lastLookedUp_) {
        lastLookedUp_ = callsign;
        panel_->clearNewFlag();
        afterPanelLookUp_.clear();
        // Emptying the box cancels any pending answer, so no stale result can refill the boxes.
        if (callsign.isEmpty()) {
            panelLookup_->cancel();
        } else {
            panelLookup_->request(callsign, lookupFiles());
        }
        rawCallsign_ = QsoWords::rawCallsign(callsign);
    }
    if (how == Entry::EnterKey) {
        // The WWL step waits for the look-up, so its locator is written after the previous-contact
        // fill. Pressing Enter again on the same callsign runs it at once.
        afterPanelLookUp([this] { applyWwl(); });
        focusTyping();
    }
}

void QsoDesk::afterPanelLookUp(std::function<void()> step) {
    // When the look-up is idle, the step runs immediately, so callers see the same order in both
    // cases.
    if (panelLookup_->isBusy()) {
        afterPanelLookUp_.push_back(std::move(step));
    } else {
        step();
    }
}

CallsignLookup::Files QsoDesk::lookupFiles() const {
    const QString logbook = main_.logbookPath();
    // The look-up reads the DXCC list, the logbook, and the log in use, which is the contest log
    // while contest mode is on.
    return {dxccListPath(), logbook, contest_.logInUse(logbook)};
}

void QsoDesk::panelFound(const QString& callsign, const CallsignEntryResult& found) {
    if (callsign != panelQso().text(QsoField::Callsign).trimmed()) {
        return;  // the operator has entered another callsign meanwhile
    }
    // A previous contact fills only boxes that are still empty, then shows its summary in the
    // CheckLog window.
    if (found.lastContact) {
        lastContact_ = found.lastContact->record;
        QsoValue value = panelQso().value();
        PreviousContact::fillEmptyBoxes(value, *lastContact_);
        panelQso().setValue(value);
        showCheckLog(PreviousContact::checkLogText(callsign, *lastContact_));
    }
    // Any panel answer clears the monitor's new-entity mark.
    monitor_->markNewEntity(false);
    if (found.dxcc.found) {
        panelQso().setText(QsoField::Dxcc, found.dxcc.boxText);
        if (found.dxcc.isNew) {
            panel_->raiseNewFlag();
        }
    }
    monitorTarget_ = false;
    // The queue is taken and emptied before the steps run, so a step that queues another one
    // starts a fresh queue and is not run twice.
    const auto steps = std::exchange(afterPanelLookUp_, {});
    for (const auto& step : steps) {
        step();
    }
}

void QsoDesk::lookUpMonitor(const QString& callsign) {
    // An empty monitor callsign only cancels, and it leaves the monitor's boxes as they are.
    if (callsign.isEmpty()) {
        monitorLookup_->cancel();
        return;
    }
    monitorLookup_->request(callsign, lookupFiles());
}

void QsoDesk::monitorFound(const QString& callsign, const CallsignEntryResult& found) {
    if (callsign != monitorQso().text(QsoField::Callsign).trimmed()) {
        return;
    }
    // For the monitor, a previous contact supplies only its locator, and the operator is told the
    // call is already in the log.
    if (found.lastContact) {
        lastContact_ = found.lastContact->record;
        monitorQso().setText(QsoField::Locator, lastContact_->trimmed(LogField::Locator));
        tell(QStringLiteral("Callsign already in log"));
    }
    monitor_->markNewEntity(false);
    if (found.dxcc.found) {
        monitorQso().setText(QsoField::Dxcc, found.dxcc.boxText);
        monitor_->markNewEntity(found.dxcc.isNew);
        // monitorTarget_ drops here only when a DXCC entry was found. Otherwise it stays set from
        // the word or entry that started the look-up.
        monitorTarget_ = false;
    }
}

void QsoDesk::showCheckLog(const QString& text) {
    // The window deletes itself on close and the QPointer then reads null, so a later contact
    // builds a new one.
    if (!checkLog_) {
        checkLog_ = new CheckLog(&main_);
        checkLog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(checkLog_, &CheckLog::deleteRequested, this, &QsoDesk::checkLogDeleted);
    }
    checkLog_->showContact(text);
}

void QsoDesk::checkLogDeleted() {
    // Only the contact boxes are emptied; band and frequency stay. Clearing lastLookedUp_ lets the
    // same callsign be looked up again.
    for (QsoField field : {QsoField::Callsign, QsoField::Name, QsoField::Qth, QsoField::Dxcc,
                           QsoField::Locator, QsoField::Info, QsoField::Iota}) {
        panelQso().setText(field, QString());
    }
    lastLookedUp_.clear();
    panelLookup_->cancel();
}

void QsoDesk::applyWwl() {
    const auto locator =
        WwlList::locatorOf(wwlListPath(), panelQso().text(QsoField::Callsign));
    // With no WWL entry for the callsign, the locator box is left untouched.
    if (!locator) {
        return;
    }
    panelQso().setText(QsoField::Locator, *locator);
    applyLocatorRule(1);
    focusTyping();
}

// ---- locators ----

bool QsoDesk::ownLocatorUsable() {
    const QString own = main_.session().station.locator.trimmed();
    // The own locator must look like a locator and have a centre for its upper-case form. The
    // warning is shown at most once per desk.
    if (Locator::looksLikeLocator(own) && Pelkor::centreOf(own.toUpper())) {
        return true;
    }
    if (!ownLocatorWarned_) {
        ownLocatorWarned_ = true;
        tell(QStringLiteral("Your own locator is missing from Settings, so no distance and "
                            "bearing can be shown."));
    }
    return false;
}

void QsoDesk::applyLocatorRule(int channel) {
    // Channel 2 selects the monitor, and any other number selects the panel.
    QsoInProgress& qso = channel == 2 ? monitorQso() : panelQso();
    const QString text = qso.text(QsoField::Locator);
    // Text that is not a locator, or an own locator that cannot be used, leaves the box as typed.
    if (!Locator::looksLikeLocator(text) || !ownLocatorUsable()) {
        return;
    }
    // The box text is replaced only when a distance line could be built from the own locator and
    // the entered one.
    if (const auto line =
            locatorBoxDistanceText(pelkor_, main_.session().station.locator, text)) {
        qso.setText(QsoField::Locator, *line);
        focusTyping();
    }
}

void QsoDesk::Autotext(const QString& line) {
    // Nothing happens while the auto page's autotext box is unticked.
    if (!main_.autoPage()->autoTextOk->isChecked()) {
        return;
    }
    // A line with no locator other than the station's own gives no value, and the box keeps its
    // text.
    const auto locator = QsoWords::locatorInLine(line, main_.session().station.locator);
    if (!locator) {
        return;
    }
    panelQso().setText(QsoField::Locator, *locator);
    applyLocatorRule(1);
}

void QsoDesk::openLocationWindow() {
    // The location window is made once. A locator sent from it goes into channel 1's box and gets
    // the distance rule straight away.
    if (!loc_) {
        loc_ = new Loc(pelkor_, &main_);
        loc_->setObjectName(QStringLiteral("Loc"));
        connect(loc_, &Loc::locatorSent, this, [this](const QString& locator) {
            panelQso().setText(QsoField::Locator, locator);
            applyLocatorRule(1);
        });
        connect(loc_, &QDialog::finished, this, &QsoDesk::focusTyping);
    }
    loc_->show();
    loc_->raise();
}

// ---- words picked from the receive panes ----

void QsoDesk::wordCommand(int command, const QString& word) {
    // "Call", "Name", "QTH", "RST Recieved", "www Locator", "IOTA", "Info"
    static const QsoField kFields[] = {QsoField::Callsign, QsoField::Name,    QsoField::Qth,
                                       QsoField::RstReceived, QsoField::Locator,
                                       QsoField::Iota,     QsoField::Info};
    // An index outside the seven-entry table is ignored.
    if (command < 0 || command >= int(std::size(kFields))) {
        return;
    }
    const QsoField field = kFields[command];
    // A callsign is upper-cased, for example dl1abc becomes DL1ABC. Name and QTH are capitalized,
    // and the other fields take the word as given.
    const bool capitalize = field == QsoField::Name || field == QsoField::Qth;
    panelQso().setText(field, field == QsoField::Callsign ? word.toUpper()
                              : capitalize                ? QsoWords::capitalized(word)
                                                          : word);
    if (field == QsoField::Callsign) {
        // A callsign set this way runs the leave-box entry: look-ups only, with no WWL step and no
        // focus change.
        callsign_entered(Entry::Leave);
    } else if (field == QsoField::Locator) {
        applyLocatorRule(1);
    }
}

void QsoDesk::route_monitor_word(const QString& word) {
    // The flag is set before routing. A locator clears it at once, while a callsign keeps it until
    // monitorFound finds a DXCC entry.
    monitorTarget_ = true;
    // Without a controller, the QTH flag counts as off.
    const bool qthFlag = operating_ && operating_->qthFlag();
    const QsoWords::MonitorWord routed = QsoWords::routeMonitorWord(word, qthFlag);
    using Target = QsoWords::MonitorWordTarget;
    switch (routed.target) {
        case Target::MonitorLocator:
            monitorQso().setText(QsoField::Locator, routed.text);
            applyLocatorRule(2);
            monitorTarget_ = false;
            break;
        case Target::MonitorCallsign:
            monitorQso().setText(QsoField::Callsign, routed.text);
            lookUpMonitor(routed.text);
            break;
        case Target::Iota:
        case Target::Qth:
        case Target::Name:
        case Target::RstReceived: {
            // These targets go to the panel's contact, not the monitor's.
            const QsoField field = routed.target == Target::Iota  ? QsoField::Iota
                                   : routed.target == Target::Qth ? QsoField::Qth
                                   : routed.target == Target::Name ? QsoField::Name
                                                                   : QsoField::RstReceived;
            panelQso().setText(field, routed.text);
            break;
        }
        case Target::Nothing:
            break;
    }
    // The QTH flag is used up by every double-click, whatever the word was routed to.
    if (operating_) {
        operating_->setQthFlag(false);
    }
    focusTyping();
}

void QsoDesk::monitorCallsignEntered() {
    monitorTarget_ = true;
    lookUpMonitor(monitorQso().text(QsoField::Callsign).trimmed());
    focusTyping();
}

void QsoDesk::copyInfoToLog() {
    if (WinPSKX* engine = main_.engine()) {
        // Channel 0 takes channel 1's receive frequency. This is skipped when there is no engine.
        engine->setRxFrequency(0, engine->RxFrequency(1));
    }
    // The locator is read before the monitor boxes are emptied below.
    const QString locator = monitorQso().text(QsoField::Locator);
    panelQso().setText(QsoField::Callsign, monitorQso().text(QsoField::Callsign));
    // The Enter entry queues the WWL step first, so the monitor locator queued next is written
    // after it.
    callsign_entered(Entry::EnterKey);
    // The monitor's locator replaces whatever the look-ups put into the box.
    afterPanelLookUp([this, locator] { panelQso().setText(QsoField::Locator, locator); });
    monitor_->markNewEntity(false);
    for (QsoField field : {QsoField::Locator, QsoField::Callsign, QsoField::Dxcc}) {
        monitorQso().setText(field, QString());
    }
}

void QsoDesk::clearMonitor() {
    monitor_->pane->ClearPane();
    for (QsoField field : {QsoField::Locator, QsoField::Callsign, QsoField::Dxcc}) {
        monitorQso().setText(field, QString());
    }
    focusTyping();
    monitor_->markNewEntity(false);
}

// ---- clearing and logging ----

void QsoDesk::clear_qso_info() {
    // Cancelling and dropping the queue first stops a late answer or queued step from refilling
    // the emptied contact.
    panelLookup_->cancel();
    afterPanelLookUp_.clear();
    panelQso().clear();
    lastLookedUp_.clear();
    focusTyping();
}

void QsoDesk::clearPanel() {
    panel_->clearNewFlag();
    clear_qso_info();
}

QsoLogContext QsoDesk::logContext() const {
    // The log context is read from the panel, transmit and TRX widgets and the station profile
    // each time it is needed.
    QsoLogContext context;
    context.band = panel_->band->currentText();
    context.qsoFrequency = panel_->frequency->text();
    context.mode = main_.transmitArea()->pskMode->currentText();
    context.imd = main_.trxWindow()->imdValue->text();
    context.audioFrequency = main_.transmitArea()->txFrequency->text();
    context.txPower = main_.session().station.power;
    return context;
}

void QsoDesk::log_qso() {
    // The question box is made once. Its finished handler logs only on Yes and always returns the
    // keyboard.
    if (!ask_) {
        ask_ = new QMessageBox(QMessageBox::Question, kTitle, QString(),
                               QMessageBox::Yes | QMessageBox::No, &main_);
        ask_->setObjectName(QStringLiteral("LogConfirm"));
        connect(ask_, &QMessageBox::finished, this, [this] {
            if (ask_->clickedButton() == ask_->button(QMessageBox::Yes)) {
                logConfirmed();
            }
            focusTyping();
        });
    }
    ask_->setText(contest_.isContestMode()
                      ? QStringLiteral("CONTESTMODE - CONTESTMODE\n"
                                       "Are you sure to log in CONTEST mode ????")
                      : QStringLiteral("Are you sure to log ????"));
    // open() shows the box window-modal and returns at once. The answer arrives through the
    // finished signal.
    ask_->open();
}

bool QsoDesk::logConfirmed() {
    const QsoValue qso = panelQso().value();
    // With no callsign, nothing is written and the boxes are kept.
    if (qso.callsign.trimmed().isEmpty()) {
        tell(QStringLiteral("No callsign to log: the QSO info is kept as it is."));
        return false;
    }
    const QDateTime moment = utcNow();
    const QsoLogContext context = logContext();
    panel_->clearNewFlag();
    // On any other outcome, the panel keeps its texts. A write failure has already been reported
    // by appendLogRecord.
    if (appendLogRecord().outcome != AppendOutcome::Appended) {
        return false;
    }
    const QString savedPath = savedQsoPath(savedFolder(), qso.callsign);
    const QString text =
        savedQsoText(qso, context, moment, main_.trxWindow()->saveText->toPlainText());
    // A failed text save is only reported; the record stays logged and the panel is still cleared.
    if (!writeSavedQsoText(savedPath, text)) {
        tell(QStringLiteral("The QSO was logged, but its text could not be saved to %1.")
                 .arg(savedPath));
    }
    clear_qso_info();
    return true;
}

AppendResult QsoDesk::appendLogRecord() {
    const QString logbook = main_.logbookPath();
    // In contest mode the record goes to the contest log, and otherwise to the logbook.
    const QString target = contest_.logInUse(logbook);
    const AppendResult result = append_log_record(panelQso().value(), logContext(), utcNow(),
                                                  dxccListPath(), target);
    if (result.outcome == AppendOutcome::WriteFailed) {
        tell(QStringLiteral("The QSO could not be written to %1. The QSO info is kept; "
                            "log it again when the file can be written.")
                 .arg(target));
    } else if (result.outcome == AppendOutcome::Appended) {
        // After a successful append, either the contest list or the logbook count is refreshed,
        // depending on contest mode.
        if (contest_.isContestMode()) {
            contestPage_->refresh();
        } else {
            main_.showLogbookCount();
        }
    }
    return result;
}

void QsoDesk::refreshTab(int index) {
    // Only the last-QSOs and contest tabs reload; other tabs only return the keyboard.
    focusTyping();
    if (index == kLastQsosTab) {
        lastQsosPage_->refresh(main_.logbookPath());
    } else if (index == kContestTab) {
        contestPage_->refresh();
    }
}
