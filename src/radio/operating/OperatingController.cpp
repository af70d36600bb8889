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
    transmit_ = new TransmitControl(TransmitControl::Controls{.engine = c.engine,
                                                              .pane1 = c.pane1,
                                                              .pane2 = c.pane2,
                                                              .transmitPane = c.transmitPane,
                                                              .split = c.split,
                                                              .pskMode = c.pskMode,
                                                              .autoCqOn = c.autoCqOn,
                                                              .start = c.start,
                                                              .stop = c.stop,
                                                              .abort = c.abort,
                                                              .timer1 = c.timer1,
                                                              .timer2 = c.timer2},
                                    typing, session, this);
    receive_ = new ReceiveRouter(ReceiveRouter::Controls{.engine = c.engine,
                                                         .pane1 = c.pane1,
                                                         .pane2 = c.pane2,
                                                         .saveText = c.saveText,
                                                         .textCheck = c.textCheck,
                                                         .imdValue = c.imdValue,
                                                         .clearTrx = c.clearTrx,
                                                         .autoTextOk = c.autoTextOk},
                                 typing, this);
    words_ = new WordMenu(c.window, typing, this);
    meters_ = new SignalMeters(SignalMeters::Controls{.engine = c.engine,
                                                      .meter1 = c.meter1,
                                                      .middleMeter = c.middleMeter,
                                                      .meter2 = c.meter2},
                               typing, session, this);
    frequencies_ = new FrequencyControl(FrequencyControl::Controls{.engine = c.engine,
                                                                   .txFrequency = c.txFrequency,
                                                                   .split = c.split,
                                                                   .imdValue = c.imdValue,
                                                                   .frame1 = c.frame1,
                                                                   .frame2 = c.frame2},
                                        typing, session, this);
    bands_ = new BandChoice(BandChoice::Controls{.bands = c.bandLists,
                                                 .bandCombo = c.bandCombo,
                                                 .qsoFrequency = c.qsoFrequency,
                                                 .editBand = c.editBand},
                            typing, session, this);
    display_ =
        new DisplayControls(DisplayControls::Controls{.engine = c.engine,
                                                      .styles = c.displayStyles,
                                                      .optionSpectrum = c.optionSpectrum,
                                                      .optionHoverMonitor = c.optionHoverMonitor,
                                                      .rangeLow = c.rangeLow,
                                                      .rangeHigh = c.rangeHigh,
                                                      .minLabel = c.minLabel,
                                                      .maxLabel = c.maxLabel},
                            typing, session, this);
    switches_ = new SoundCardSwitches(SoundCardSwitches::Controls{.engine = c.engine,
                                                                  .engineDisplay = c.engineDisplay,
                                                                  .soundCard = c.soundCard,
                                                                  .testMode = c.testMode,
                                                                  .waveRecord = c.waveRecord,
                                                                  .wavePlayback = c.wavePlayback},
                                      *frequencies_, typing, session, this);
    files_ = new OperatingFiles(
        OperatingFiles::Controls{.window = c.window, .saveText = c.saveText, .saveTrx = c.saveTrx},
        typing, this);
    shortcuts_ = new WindowShortcuts(WindowShortcuts::Controls{.window = c.window,
                                                               .callsign = c.callsign,
                                                               .dxccLabel = c.dxccLabel,
                                                               .rstSent = c.rstSent,
                                                               .rstReceived = c.rstReceived,
                                                               .serialReceived = c.serialReceived,
                                                               .locator = c.locator,
                                                               .saveText = c.saveText},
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
