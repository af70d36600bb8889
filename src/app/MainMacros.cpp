// The main window's macros: the eight buttons and their banks, what the tags read and do, and
// the Auto CQ repeater.
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>

#include "app/AutoPage.h"
#include "app/Main.h"
#include "app/QsoDesk.h"
#include "app/QsoPanel.h"
#include "app/TransmitPanel.h"
#include "app/TrxWindowPanel.h"
#include "core/ProgramFolder.h"
#include "logbook/ContestLog.h"
#include "logbook/Logbook.h"
#include "logbook/QsoInProgress.h"
#include "logbook/QsoLogging.h"
#include "macros/MacroContext.h"
#include "macros/ui/AutoCqController.h"
#include "macros/ui/MacroButtonBar.h"
#include "macros/ui/MacroController.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatingController.h"
#include "radio/operating/ReceiveRouter.h"
#include "radio/ui/TXControl.h"
#include "tools/Utc.h"

// What the tags read and do, on the main window's current channel.
class MainMacroContext : public MacroContext {
public:
    // The context keeps a reference to the window, so it must not outlive it; every tag value is
    // read from the live widgets and session at the moment the tag is expanded.
    explicit MainMacroContext(Main& main) : main_(main) {}

    StationProfile station() const override { return main_.session().station; }
    // qso(int) maps channel 2 to the second slot and any other number to the first, so a current
    // channel other than 1 or 2 reads the TRX Window contact.
    QsoValue qso() const override { return main_.qso(main_.session().currentChannel).value(); }
    QString peakImd() const override { return main_.trxWindow()->imdValue->text(); }
    QString frequency() const override { return main_.qsoPanel()->frequency->text(); }
    QString band() const override { return main_.qsoPanel()->band->currentText(); }
    QString pskMode() const override { return main_.transmitArea()->pskMode->currentText(); }
    QString utcTime() const override { return UtcTime().toString(QStringLiteral("HH:mm:ss")); }
    QString utcDate() const override {
        // The date follows the system locale's short format, so the same day can expand to
        // different text on different machines.
        return QLocale::system().toString(UtcDate(), QLocale::ShortFormat);
    }
    // Revision is appended to the minor number with no separator: major 2, minor 1, revision 5
    // gives "2.15".
    QString version() const override {
        return QStringLiteral("%1.%2%3")
            .arg(MORVIK_VERSION_MAJOR)
            .arg(MORVIK_VERSION_MINOR)
            .arg(MORVIK_VERSION_REVISION);
    }
    int nextQsoNumber() const override {
        // The log being written: the contest log in contest mode, else the logbook.
        const QString log = main_.qsoDesk()->contestLog().logInUse(main_.logbookPath());
        // A log holding 41 records gives 42, the number the next logged contact will get.
        return Logbook(log).count() + 1;
    }
    std::optional<LogRecord> lastContact() const override {
        return main_.qsoDesk()->last_contact_record();
    }
    QString textFolder() const override { return ProgramFolder::filePath(QStringLiteral("Textfiles")); }
    // Only receive channel 1 is cleared, whichever channel is current.
    void clearReceive() override { main_.operating()->receive().clearChannel1(); }
    void clearTyping() override { main_.transmitArea()->sendText->clear(); }
    // An empty string means the contact was logged; any other result is the text to show the
    // operator. Only a successful append clears the QSO values, so a failed write keeps them for
    // another try; WriteFailed and any outcome not listed fall through to the write-failure text.
    QString logQso() override {
        const AppendResult result = main_.qsoDesk()->appendLogRecord();
        switch (result.outcome) {
        case AppendOutcome::Appended:
            main_.qsoDesk()->clear_qso_info();
            return {};
        case AppendOutcome::NoCallsign:
            return QStringLiteral("No callsign to log");
        case AppendOutcome::WriteFailed:
            break;
        }
        return QStringLiteral("the QSO could not be written to the log");
    }
    void clearQso() override { main_.qsoDesk()->clear_qso_info(); }

private:
    Main& main_;
};

// Bar and context are built once and reused by every later startMacros call, so this must run
// before the first Start_Ini.
void Main::buildMacroBar() {
    macroBar_ = new MacroButtonBar;
    macroContext_ = new MainMacroContext(*this);
}

void Main::startMacros() {
    // Deleting the old controller also drops its signal connections, so a switch never leaves two
    // controllers answering the same keys; deleting a null pointer on the first call does nothing.
    delete macros_;  // an operator switch brings another operator's macros
    macros_ = new MacroController(
        macroBar_, *macroContext_, session_.logOnCallsign, ProgramFolder::path(),
        [this](const QString& text) { transmit_->pane->AddText(text); },
        [this] { focusTyping(); }, this);
    connect(operating_, &OperatingController::macroKeyPressed, macros_, &MacroController::Macro_Click);
    connect(operating_, &OperatingController::macroBankRequested, macros_, &MacroController::MacroFunc);
    // The link to Auto CQ is made only when buildAutoCq has already run; each new controller gets
    // its own link.
    if (autoCq_) {
        connect(macros_, &MacroController::macroPressed, autoCq_, &AutoCqController::macroPressed);
    }
    macros_->InitializeMacros();
}

void Main::buildAutoCq() {
    // Auto CQ gets its page's switch, counter and seconds box plus timer2, and reads channel 0's
    // signal level paired with channel 0's squelch level.
    autoCq_ = new AutoCqController(
        {autoPage_->autoCqOn, autoPage_->autoCqCounter, autoPage_->autoSec, timer2_},
        [this] { return std::make_pair(engine_->SignalLevel(0), session_.squelchLevel[0]); },
        [this] { return engine_->IsTransmitting() != 0; },
        [this](int index) {
            // The macro controller is rebuilt on every operator switch, so the current one is
            // looked up at click time rather than captured; before the first startMacros a click
            // does nothing.
            if (macros_) {
                macros_->clickNormal(index);
            }
        },
        [this] { focusTyping(); }, this);
    connect(operating_, &OperatingController::transmissionEnded, autoCq_,
            &AutoCqController::transmissionEnded);
    connect(operating_, &OperatingController::transmitAborted, autoCq_, &AutoCqController::abort);
    // Any transmission that starts ends the listening pause.
    connect(engine_, &WinPSKX::transmitNotice, autoCq_, [this](int value) {
        // A zero notice is ignored; only a non-zero value counts as a transmission starting.
        if (value != 0) {
            autoCq_->transmissionStarted();
        }
    });
}
