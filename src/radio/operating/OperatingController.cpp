#include "radio/operating/OperatingController.h"

#include <QTabWidget>
#include <QWidget>

#include "radio/engine/WinPSKX.h"
#include "radio/operating/BandChoice.h"
#include "radio/operating/DisplayControls.h"
#include "radio/operating/FrequencyControl.h"
#include "radio/operating/OperatingFiles.h"
#include "radio/operating/ReceiveRouter.h"
#include "radio/operating/SignalMeters.h"
#include "radio/operating/SoundCardSwitches.h"
#include "radio/operating/TransmitControl.h"
#include "radio/operating/TypingBox.h"
#include "radio/operating/WindowShortcuts.h"
#include "radio/operating/WordMenu.h"
#include "radio/ui/RXControl.h"

namespace {
const OperatingControls& complete(const OperatingControls& controls) {
    if (const char* missing = controls.firstMissing(); *missing)
        qFatal("The operating window was built without its control \"%s\"", missing);
    return controls;
}
}  // namespace

OperatingController::OperatingController(const OperatingControls& controls, Session& session,
                                         QObject* parent)
    : QObject(parent) {
    const OperatingControls& c = complete(controls);
    setObjectName(QStringLiteral("OperatingController"));

    typing_ = new TypingBox(c.sendtext, c.clearSendtext, c.engine, this);
    TypingBox& typing = *typing_;
    transmit_ = new TransmitControl(
        TransmitControl::Controls{c.engine, c.pane1, c.pane2, c.transmitPane, c.split, c.pskMode,
                                  c.autoCqOn, c.start, c.stop, c.abort, c.timer1, c.timer2},
        typing, session, this);
    receive_ = new ReceiveRouter(
        ReceiveRouter::Controls{c.engine, c.pane1, c.pane2, c.saveText, c.textCheck, c.imdValue,
                                c.clearTrx, c.autoTextOk},
        typing, this);
    words_ = new WordMenu(c.window, typing, this);
    meters_ = new SignalMeters(SignalMeters::Controls{c.engine, c.meter1, c.middleMeter, c.meter2},
                               typing, session, this);
    frequencies_ = new FrequencyControl(FrequencyControl::Controls{c.engine, c.txFrequency, c.split,
                                                                   c.imdValue, c.frame1, c.frame2},
                                        typing, session, this);
    bands_ =
        new BandChoice(BandChoice::Controls{c.bandLists, c.bandCombo, c.qsoFrequency, c.editBand},
                       typing, session, this);
    display_ = new DisplayControls(
        DisplayControls::Controls{c.engine, c.displayStyles, c.optionSpectrum, c.optionHoverMonitor,
                                  c.rangeLow, c.rangeHigh, c.minLabel, c.maxLabel},
        typing, session, this);
    switches_ =
        new SoundCardSwitches(SoundCardSwitches::Controls{c.engine, c.engineDisplay, c.soundCard,
                                                          c.testMode, c.waveRecord, c.wavePlayback},
                              *frequencies_, typing, session, this);
    files_ =
        new OperatingFiles(OperatingFiles::Controls{c.window, c.saveText, c.saveTrx}, typing, this);
    shortcuts_ = new WindowShortcuts(
        WindowShortcuts::Controls{c.window, c.callsign, c.dxccLabel, c.rstSent, c.rstReceived,
                                  c.serialReceived, c.locator, c.saveText},
        *transmit_, *files_, typing, this);

    // The hooks, all on this object.
    connect(receive_, &ReceiveRouter::autotextLine, this, &OperatingController::autotextLine);
    connect(typing_, &TypingBox::macroBankRequested, this,
            &OperatingController::macroBankRequested);
    connect(shortcuts_, &WindowShortcuts::macroBankRequested, this,
            &OperatingController::macroBankRequested);
    connect(shortcuts_, &WindowShortcuts::macroKeyPressed, this,
            &OperatingController::macroKeyPressed);
    connect(shortcuts_, &WindowShortcuts::logRequested, this, &OperatingController::logRequested);
    connect(shortcuts_, &WindowShortcuts::callsignCaptured, this, [this](const QString& callsign) {
        words_->setSelectedWord(callsign);  // Alt+C picks the word as a click would
        emit callsignCaptured(callsign);
    });
    connect(shortcuts_, &WindowShortcuts::locatorCaptured, this,
            &OperatingController::locatorCaptured);
    connect(transmit_, &TransmitControl::transmitAborted, this,
            &OperatingController::transmitAborted);
    connect(transmit_, &TransmitControl::transmissionEnded, this,
            &OperatingController::transmissionEnded);
    connect(words_, &WordMenu::wordSelected, this, &OperatingController::wordSelected);
    // after the meters and the frequencies, which connected first
    connect(c.engine, &WinPSKX::statusTick, this, &OperatingController::statusTicked);

    // The QTH flag: any key with Alt alone.
    connect(typing_, &TypingBox::altKeyUsed, this, [this] { qthFlag_ = true; });
    connect(shortcuts_, &WindowShortcuts::altKeyUsed, this, [this] { qthFlag_ = true; });

    connect(c.pane1, &RXControl::wordChosen, words_,
            [this](int, const QString& word) { words_->wordChosen(word); });
    connect(c.lowerTabs, &QTabWidget::currentChanged, typing_, &TypingBox::focus);
}

OperatingController::~OperatingController() = default;

OperatingController* OperatingController::of(QObject* mainWindow) {
    return mainWindow
               ? mainWindow->findChild<OperatingController*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

void OperatingController::Start_Click() {
    transmit_->Start_Click();
}

void OperatingController::Stop_Click() {
    transmit_->Stop_Click();
}

void OperatingController::Abort_Click() {
    transmit_->Abort_Click();
}

bool OperatingController::autoFindFlag() const {
    return receive_->autoFindFlag();
}

QString OperatingController::selectedWord() const {
    return words_->selectedWord();
}

void OperatingController::setSelectedWord(const QString& word) {
    words_->setSelectedWord(word);
}

QMenu* OperatingController::wordMenu() const {
    return words_->menu();
}

void OperatingController::focusTyping() {
    typing_->focus();
}
