/*
 * Drives the main window's operating controls: it finds each control by object name, connects the
 * engine's signals, buttons, bars and switches to handlers, and filters every application event
 * for frame clicks, clicks on the transmit-frequency box and window keys. A transmission begins in
 * beginTransmission (split added, CW call set, transmit started); Stop or a stop marker starts the
 * short poll on timer1_, which waits until the engine no longer transmits, returns the panes to
 * receive and may start the auto-CQ pause on timer2_. Channel-0 characters also pass through
 * capture_, which feeds the saved text and the completed lines. Mode, display style, split, band
 * and receive frequencies are written to the session as they change.
 */
#include "radio/operating/OperatingController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/ActiveFrame.h"
#include "radio/operating/BandList.h"
#include "radio/operating/EditBand.h"
#include "radio/operating/WidgetText.h"

using OperatingRules::RangeBar;

namespace {
// switchClicked decides between start and stop by comparing a switch's caption with its start
// caption, so any other caption is handled as a stop and then replaced by the start caption.
const QString kStartSoundCard = QStringLiteral("StartSoundCard");
const QString kStopSoundCard = QStringLiteral("StopSoundCard");
const QString kStartTestMode = QStringLiteral("TestMode - No Output");
const QString kStopTestMode = QStringLiteral("Stop TestMode");
// Both tooltips are set only on a control that has none of its own.
const QString kSplitToolTip = QStringLiteral(
    "Type in the TX diff with + or - in front. For a transceiver that don't rx and tx on the "
    "same QRG.");
const QString kTxFrequencyToolTip = QStringLiteral("Click to set the TX Frequency");
// Restarting timer1_ at 1 ms makes the poll run on almost every event-loop turn until the engine
// stops transmitting.
constexpr int kPollInterval = 1;            // ms between end-of-transmission polls
constexpr int kFirstPollInterval = 500;     // the poll's first run when the window opens
// The delay timer2_ is started with after a transmission ends while an auto-CQ box is checked.
constexpr int kAutoCqPauseInterval = 1000;  // ms
}  // namespace

// findChild searches all descendants of the window, not just direct children, and returns nullptr
// when no object has the name, so every pointer found this way may be null and is checked before
// use.
template <typename T>
T* OperatingController::control(const char* name) const {
    return window_->findChild<T*>(QLatin1String(name));
}

// Reuses a timer the window already holds under this name; otherwise creates one owned by the
// window and named so that a later lookup finds it. timer1_ and timer2_ therefore are never null,
// which is why their uses carry no check.
QTimer* OperatingController::timer(const char* name) {
    if (auto* found = control<QTimer>(name))
        return found;
    auto* created = new QTimer(window_);
    created->setObjectName(QLatin1String(name));
    return created;
}

// The order matters: findControls fills every pointer that connectEngine and connectControls
// connect, and the band combo can only be attached once it has been found.
OperatingController::OperatingController(QWidget* mainWindow, Session& session)
    : QObject(mainWindow), window_(mainWindow), session_(session) {
    setObjectName(QStringLiteral("OperatingController"));
    // A BandLists object already owned by the window is shared; only when none exists is one built
    // from the program folder.
    bandLists_ = BandLists::of(mainWindow);
    if (!bandLists_)
        bandLists_ = new BandLists(ProgramFolder::path(), mainWindow);
    findControls();
    // The combo is attached only when the lists have no main list yet, so an existing binding is
    // kept.
    if (bandCombo_ && !bandLists_->mainList())
        bandLists_->attachMainList(bandCombo_);

    // The menu's first entry is a disabled title that wordChosenInPane1 overwrites with the picked
    // word; entries added later come below the separator.
    wordMenu_ = new QMenu(mainWindow);
    wordMenu_->setObjectName(QStringLiteral("WordMenu"));
    wordMenuTitle_ = wordMenu_->addAction(QString());
    wordMenuTitle_->setEnabled(false);
    wordMenu_->addSeparator();
    connect(wordMenu_, &QMenu::aboutToHide, this, [this] {
        // the menu's own action runs first, then the typing box gets the keys again
        QTimer::singleShot(0, this, &OperatingController::focusTyping);
    });

    connectEngine();
    connectControls();
    // An application-wide filter sees every event of every object, which is how frame clicks and
    // keys of any child reach eventFilter; the destructor removes it.
    qApp->installEventFilter(this);

    // The poll's first run finds no transmission and puts everything in receive.
    if (!timer1_->isActive())
        timer1_->start(kFirstPollInterval);
}

OperatingController::~OperatingController() {
    qApp->removeEventFilter(this);
}

// Only direct children are searched, under the object name the constructor sets.
OperatingController* OperatingController::of(QWidget* mainWindow) {
    if (!mainWindow)
        return nullptr;
    return mainWindow->findChild<OperatingController*>(QStringLiteral("OperatingController"),
                                                       Qt::FindDirectChildrenOnly);
}

// Any of these names may be absent from the window; the matching pointer then stays null and the
// features using it do nothing.
void OperatingController::findControls() {
    engine_ = control<WinPSKX>("WinPSKX1");
    pane1_ = control<RXControl>("RXControl1");
    pane2_ = control<RXControl>("RXControl2");
    transmitPane_ = control<TXControl>("TXControl1");
    meter1_ = control<SMeterX>("SMeterX1");
    middleMeter_ = control<SMeterX>("SMeterX2");
    meter2_ = control<SMeterX>("SMeterX3");
    soundcardSwitch_ = control<SwitchButton>("SwitchButton1");
    testModeSwitch_ = control<SwitchButton>("SwitchButton2");
    sendtext_ = control<QLineEdit>("Sendtext");
    saveText_ = control<QWidget>("SaveText");
    textCheck_ = control<QWidget>("TextCheck");
    imdValue_ = control<QWidget>("Imdvalue");
    txFrequencyBox_ = control<QWidget>("Text5");
    splitBox_ = control<QLineEdit>("Text11");
    bandCombo_ = control<QComboBox>("BandCombo");
    modeList_ = control<QComboBox>("PSKMode");
    qsoFrequency_ = control<QWidget>("QSOFrequency");
    frame1_ = control<QGroupBox>("Frame1");
    frame2_ = control<QGroupBox>("Frame2");
    rangeLow_ = control<QScrollBar>("RangeLow");
    rangeHigh_ = control<QScrollBar>("RangeHigh");
    rangeLowLabel_ = control<QWidget>("Min");
    rangeHighLabel_ = control<QWidget>("Max");
    timer1_ = timer("Timer1");
    timer2_ = timer("Timer2");
}

// Without an engine no engine signal is connected, so meters, received text and retunes stay idle.
void OperatingController::connectEngine() {
    if (!engine_)
        return;
    connect(engine_, &WinPSKX::statusTick, this, &OperatingController::statusTick);
    connect(engine_, &WinPSKX::charReceived, this, &OperatingController::characterReceived);
    connect(engine_, &WinPSKX::imdMeasured, this, &OperatingController::imdMeasured);
    connect(engine_, &WinPSKX::channel0Retuned, this, &OperatingController::channel0Retuned);
    connect(engine_, &WinPSKX::channel1Retuned, this, &OperatingController::channel1Retuned);
}

void OperatingController::connectControls() {
    connect(timer1_, &QTimer::timeout, this, &OperatingController::endOfTransmissionPoll);

    // A button missing from the window is skipped without notice.
    auto onClick = [this](const char* name, auto handler) {
        if (auto* button = control<QAbstractButton>(name))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick("Start", &OperatingController::Start_Click);
    onClick("Stop", &OperatingController::Stop_Click);
    onClick("Abort", &OperatingController::Abort_Click);
    onClick("ClearSendtext", &OperatingController::clearTyping);
    onClick("ClearTrx", &OperatingController::clearChannel1);
    onClick("SaveTrxButton", &OperatingController::saveReceiveText);
    onClick("EditBandButton", &OperatingController::openBandEditor);
    onClick("AutoTextOK", &OperatingController::setAutoFind);

    if (transmitPane_) {
        connect(transmitPane_, &TXControl::textWaiting, this,
                &OperatingController::transmitTextWaiting);
        connect(transmitPane_, &TXControl::startMarkerReached, this,
                &OperatingController::beginTransmission);
        connect(transmitPane_, &TXControl::stopMarkerReached, this,
                &OperatingController::requestStop);
    }
    if (pane1_) {
        connect(pane1_, &RXControl::wordChosen, this,
                [this](int, const QString& word) { wordChosenInPane1(word); });
    }
    if (meter1_)
        connect(meter1_, &SMeterX::squelchClicked, this,
                [this](int level) { squelchSet(1, level); });
    if (meter2_)
        connect(meter2_, &SMeterX::squelchClicked, this,
                [this](int level) { squelchSet(2, level); });
    if (soundcardSwitch_)
        connect(soundcardSwitch_, &QAbstractButton::clicked, this,
                &OperatingController::soundcardSwitchClicked);
    if (testModeSwitch_)
        connect(testModeSwitch_, &QAbstractButton::clicked, this,
                &OperatingController::testModeSwitchClicked);
    if (modeList_)
        connect(modeList_, &QComboBox::activated, this, &OperatingController::pskModeChosen);
    if (bandCombo_)
        connect(bandCombo_, &QComboBox::activated, this, &OperatingController::chooseBand);
    if (splitBox_) {
        if (splitBox_->toolTip().isEmpty())
            splitBox_->setToolTip(kSplitToolTip);
        connect(splitBox_, &QLineEdit::returnPressed, this, &OperatingController::splitEntered);
    }
    if (txFrequencyBox_ && txFrequencyBox_->toolTip().isEmpty())
        txFrequencyBox_->setToolTip(kTxFrequencyToolTip);

    // The position in this array is the style number passed on: Spectrum 0, Waterfall 1, Carpet 2,
    // Raw 3.
    const char* styles[] = {"StyleSpectrum", "StyleWaterfall", "StyleCarpet", "StyleRaw"};
    for (int style = 0; style < 4; ++style) {
        if (auto* option = control<QRadioButton>(styles[style]))
            connect(option, &QAbstractButton::clicked, this,
                    [this, style] { displayStyleChosen(style); });
    }
    // Each box toggles one option bit, 2 for the spectrum and 4 for the hover monitor.
    if (auto* box = control<QCheckBox>("OptionSpectrum"))
        connect(box, &QAbstractButton::clicked, this,
                [this](bool on) { displayOptionToggled(2, on); });
    if (auto* box = control<QCheckBox>("OptionHoverMonitor"))
        connect(box, &QAbstractButton::clicked, this,
                [this](bool on) { displayOptionToggled(4, on); });

    // A bar is handled when it moves by a click, or when its dragged thumb is released.
    for (auto [bar, which] : {std::pair{rangeLow_, RangeBar::Low}, {rangeHigh_, RangeBar::High}}) {
        if (!bar)
            continue;
        // adjustingRange_ keeps the values that rangeBarMoved sets itself from calling it again;
        // during a drag only the release is handled.
        connect(bar, &QScrollBar::valueChanged, this, [this, bar, which] {
            if (!adjustingRange_ && !bar->isSliderDown())
                rangeBarMoved(which);
        });
        connect(bar, &QScrollBar::sliderReleased, this, [this, which] { rangeBarMoved(which); });
    }
    if (auto* tabs = control<QTabWidget>("SSTab3"))
        connect(tabs, &QTabWidget::currentChanged, this, &OperatingController::focusTyping);
}

int OperatingController::CurrentChannel() const {
    return session_.currentChannel;
}

// Channel 2 reads index 1 and every other number reads index 0, so channel 1 and any unexpected
// value give channel 1's level.
int OperatingController::squelchLevel(int channel) const {
    return session_.squelchLevel[channel == 2 ? 1 : 0];
}

// ---- transmit control ----

void OperatingController::focusTyping() {
    if (sendtext_)
        sendtext_->setFocus(Qt::OtherFocusReason);
}

// No split box gives a split of 0.
int OperatingController::splitValue() const {
    return splitBox_ ? OperatingRules::leadingWholeNumber(splitBox_->text()) : 0;
}

int OperatingController::pskTxMode() const {
    return session_.pskTxMode;
}

// The active pane is marked as transmitting before the engine is touched, so it is marked even
// without an engine.
void OperatingController::beginTransmission() {
    if (auto* pane = activePane())
        pane->setTransmitFlag(true);
    if (!engine_)
        return;
    // The split is added at every start; the status tick brings the frequency back.
    engine_->setTxFrequency(engine_->TxFrequency() + splitValue());
    // The CW identification sends the station callsign as it is saved now.
    engine_->SetCwIdCall(session_.station.callsign.trimmed());
    engine_->StartTransmit(pskTxMode());
}

void OperatingController::Start_Click() {
    beginTransmission();
    if (engine_)
        engine_->SendChar(13, false);  // every transmission begins with a return
    focusTyping();
}

// A running poll is restarted, so a second stop only delays its next run.
void OperatingController::requestStop() {
    if (engine_)
        engine_->StopTransmit();  // the buffered text still goes out
    timer1_->start(kPollInterval);
}

// The typed text is cleared but the engine's transmit buffer is not, so what was already queued is
// still sent.
void OperatingController::Stop_Click() {
    requestStop();
    if (sendtext_)
        sendtext_->clear();
    focusTyping();
}

// Unlike Stop, the engine buffer is cleared as well, and timer2_ is stopped so that a pending
// auto-CQ pause does not run out.
void OperatingController::Abort_Click() {
    if (auto* pane = activePane())
        pane->setTransmitFlag(false);
    if (engine_) {
        engine_->AbortTransmit();
        engine_->ClearTransmitBuffer();
    }
    timer2_->stop();
    if (transmitPane_)
        transmitPane_->ClearPane();
    if (sendtext_)
        sendtext_->clear();
    emit transmitAborted();
    focusTyping();
}

// Without an engine the poll finds no transmission at once; with one it returns on every run until
// IsTransmitting reports 0, and then stops its own timer so the ending steps run once.
void OperatingController::endOfTransmissionPoll() {
    if (engine_ && engine_->IsTransmitting() != 0)
        return;
    if (auto* pane = activePane())
        pane->setTransmitFlag(false);
    if (transmitPane_)
        transmitPane_->ClearPane();
    timer1_->stop();
    // The box named "AutoCQOn" is preferred; "AutoCQ" is used only when the first is absent.
    auto* autoCq = control<QCheckBox>("AutoCQOn");
    if (!autoCq)
        autoCq = control<QCheckBox>("AutoCQ");
    if (autoCq && autoCq->isChecked())
        timer2_->start(kAutoCqPauseInterval);
    emit transmissionEnded();
}

// Characters are handed to the engine until the pane reports none pending or returns a negative
// code; after a negative code the rest waits for the next textWaiting signal.
void OperatingController::transmitTextWaiting() {
    if (!transmitPane_ || !engine_)
        return;
    while (transmitPane_->PendingCount() > 0) {
        const int code = transmitPane_->NextChar();
        if (code < 0)
            break;
        engine_->SendChar(code, false);
    }
}

void OperatingController::clearTyping() {
    if (engine_)
        engine_->ClearTransmitBuffer();
    if (sendtext_)
        sendtext_->clear();
    focusTyping();
}

// The saved capture text and the IMD reading are emptied together with the pane.
void OperatingController::clearChannel1() {
    if (pane1_)
        pane1_->ClearPane();
    WidgetText::set(saveText_, QString());
    WidgetText::set(imdValue_, QString());
    focusTyping();
}

// ---- receive ----

void OperatingController::statusTick() {
    if (!engine_)
        return;
    int value = 0;
    if (meter1_)
        meter1_->setLevel(engine_->SignalLevel(0));
    // ReadChannelValue fills value through its reference argument; with no middle meter the value
    // is read and dropped.
    engine_->ReadChannelValue(0, value);
    if (middleMeter_)
        middleMeter_->ShowChannelValue(value);
    if (meter2_)
        meter2_->setLevel(engine_->SignalLevel(1));
    int secondValue = 0;
    engine_->ReadChannelValue(1, secondValue);  // read as the engine expects; not shown
    // While channel 1 is current the transmit frequency is reset to channel 0's receive frequency
    // on each tick, which removes a split added at the start.
    if (CurrentChannel() == 1)
        setTransmitFrequencyFromChannel0();
    emit statusTicked();
}

void OperatingController::setTransmitFrequencyFromChannel0() {
    if (!engine_)
        return;
    // The box and the engine get the same number, read back from the engine rather than taken from
    // a caller.
    const int hz = engine_->RxFrequency(0);
    WidgetText::set(txFrequencyBox_, QString::number(hz));
    engine_->setTxFrequency(hz);
}

void OperatingController::characterReceived(int code, int channel) {
    // Channel -1 and 0 go to the main pane, 1 to the second pane, and any other channel is shown
    // nowhere.
    if (channel == -1 || channel == 0) {
        if (pane1_)
            pane1_->AddChar(code);
    } else if (channel == 1) {
        if (pane2_)
            pane2_->AddChar(code);
    }
    // Only channel 0 feeds the capture; channel -1 text is shown but neither saved nor checked for
    // lines.
    if (channel != 0)
        return;
    // A step may carry saved text, a completed line, both or neither; each part is handled on its
    // own.
    const ReceivedTextCapture::Step step = capture_.feed(code);
    if (!step.savedText.isEmpty())
        WidgetText::append(saveText_, step.savedText);
    if (step.completedLine) {
        WidgetText::set(textCheck_, *step.completedLine);
        // autoFind_ is set by the "AutoTextOK" button and nothing here clears it, so once clicked
        // every later completed line is emitted.
        if (autoFind_)
            emit autotextLine(*step.completedLine);
    }
}

void OperatingController::imdMeasured(int value, int channel) {
    // IMD readings of channel 1 are dropped.
    if (channel == 0)
        WidgetText::set(imdValue_, QString::number(value));
}

void OperatingController::setAutoFind() {
    autoFind_ = true;
}

// The signal is sent before the popup opens, so listeners can update their entries for the new
// word first.
void OperatingController::wordChosenInPane1(const QString& word) {
    selectedWord_ = OperatingRules::pickedWord(word);
    wordMenuTitle_->setText(selectedWord_);
    emit wordSelected(selectedWord_);
    wordMenu_->popup(QCursor::pos());
}

// Channel is 1 or 2 from the meter handlers; the engine and the session both take it 0-based, so
// channel 2 stores index 1, matching squelchLevel.
void OperatingController::squelchSet(int channel, int level) {
    if (engine_)
        engine_->SetSquelch(channel - 1, level);
    session_.squelchLevel[channel - 1] = level;
    if (auto* meter = channel == 1 ? meter1_ : meter2_)
        meter->setSquelchLevel(level);
    focusTyping();
}

// The frames are marked and the transmit frequency is taken from channel 0 at once, without
// waiting for the next status tick.
void OperatingController::mainFrameClicked() {
    session_.currentChannel = 1;
    ActiveFrame::mark(frame1_, frame2_);
    setTransmitFrequencyFromChannel0();
    focusTyping();
}

// ---- modes and display ----

void OperatingController::pskModeChosen(int position) {
    // The mode code, not the list position, is stored and sent; beginTransmission later reads it
    // through pskTxMode, and both receive channels are set to the same mode.
    const int code = OperatingRules::pskModeCode(position);
    session_.pskTxMode = code;
    session_.write(QStringLiteral("Settings"), QStringLiteral("PSKTXmode"), QString::number(code));
    if (engine_) {
        engine_->SetMode(0, code);
        engine_->SetMode(1, code);
    }
    focusTyping();
}

void OperatingController::displayStyleChosen(int style) {
    if (engine_) {
        engine_->setDisplayStyle(style);
        // The style stored is the one the engine reports after the change, not the number
        // requested.
        session_.write(QStringLiteral("Settings"), QStringLiteral("SpectrumStyle"),
                       QString::number(engine_->DisplayStyle()));
    }
    focusTyping();
}

void OperatingController::displayOptionToggled(int bit, bool on) {
    // The option is added or taken away arithmetically: options 0, spectrum on gives 2, hover on
    // gives 6, spectrum off gives 4.
    if (engine_)
        engine_->setDisplayOptions(engine_->DisplayOptions() + (on ? bit : -bit));
    focusTyping();
}

// Both bars must exist; the rules get whether the sound card runs, which bar moved and both
// values, and return the corrected pair and whether to apply it.
void OperatingController::rangeBarMoved(RangeBar bar) {
    if (!rangeLow_ || !rangeHigh_)
        return;
    const bool running = engine_ && engine_->soundcardRunning();
    const auto range =
        OperatingRules::rangeAfterMove(running, bar, rangeLow_->value(), rangeHigh_->value());
    // The flag is held while both values are set so that their valueChanged signals do not call
    // this method again.
    adjustingRange_ = true;
    rangeLow_->setValue(range.low);
    rangeHigh_->setValue(range.high);
    adjustingRange_ = false;
    // The labels show the bars' values after setting, which may differ from the requested pair if
    // a bar clamps it.
    WidgetText::set(rangeLowLabel_, QString::number(rangeLow_->value()));
    WidgetText::set(rangeHighLabel_, QString::number(rangeHigh_->value()));
    // The display range changes only when the rules say so; otherwise only the bars and labels
    // move.
    if (range.apply && engine_)
        engine_->SetDisplayRange(rangeLow_->value(), rangeHigh_->value());
    focusTyping();
}

// ---- sound card and test mode ----

void OperatingController::restoreFrequencies() {
    if (!engine_)
        return;
    // A frequency never stored keeps the engine's own.
    for (int channel = 0; channel < 2; ++channel) {
        // The keys are "Freq-0" and "Freq-1" in "Setup", the same keys storeReceiveFrequency
        // writes.
        const QString stored = session_.read(QStringLiteral("Setup"), receiveFrequencyKey(channel));
        bool ok = false;
        // An empty or non-numeric stored value fails toInt and leaves that channel unchanged.
        const int hz = stored.trimmed().toInt(&ok);
        if (ok)
            engine_->setRxFrequency(channel, hz);
    }
    // The box shows channel 0's frequency but the engine's transmit frequency is not set here.
    WidgetText::set(txFrequencyBox_, QString::number(engine_->RxFrequency(0)));
}

QList<QWidget*> OperatingController::waveButtons() const {
    // "Start Wave Recording" and "PlayBack Wave File", under either of their names
    QList<QWidget*> buttons;
    for (const char* name : {"Command12", "Command13", "WaveRecord", "WavePlayback"})
        if (auto* button = control<QWidget>(name))
            buttons.append(button);
    return buttons;
}

// Whether a click starts or stops comes only from the switch's caption. The test switch starts the
// test run, the sound-card switch first sets the transmit device; both then restore the stored
// receive frequencies. A stop just stops the sound card.
void OperatingController::switchClicked(SwitchButton* own, SwitchButton* other,
                                        const QString& startCaption, const QString& stopCaption) {
    if (!own)
        return;
    const bool starting = own->Caption() == startCaption;
    if (starting) {
        if (engine_ && own == testModeSwitch_)
            engine_->StartSoundcardTest(session_.station.soundcardRX, 2, 8);  // no audio goes out
        else if (engine_) {
            engine_->setTransmitDevice(session_.station.soundcardTX);
            engine_->StartSoundcard(session_.station.soundcardRX, 2);
        }
        restoreFrequencies();
    } else if (engine_) {
        engine_->StopSoundcard();
    }
    // The caption flips so that the next click does the opposite.
    own->setCaption(starting ? stopCaption : startCaption);
    // While one switch runs the sound card, the other switch and the wave buttons rest.
    if (other)
        other->setEnabled(!starting);
    for (QWidget* button : waveButtons()) button->setEnabled(!starting);
    // The engine control is shown only while a switch runs the sound card.
    if (engine_)
        engine_->setVisible(starting);
    focusTyping();
}

void OperatingController::soundcardSwitchClicked() {
    switchClicked(soundcardSwitch_, testModeSwitch_, kStartSoundCard, kStopSoundCard);
}

void OperatingController::testModeSwitchClicked() {
    switchClicked(testModeSwitch_, soundcardSwitch_, kStartTestMode, kStopTestMode);
}

// ---- frequencies and bands ----

void OperatingController::typeReceiveFrequency() {
    if (!engine_)
        return;
    bool answered = false;
    const QString answer = QInputDialog::getText(window_, QStringLiteral("Morvik"),
                                                 QStringLiteral("Input TRX frequence"),
                                                 QLineEdit::Normal, QString(), &answered);
    // Only an accepted answer retunes; the channel parameters are zeroed before tuning, where a
    // display retune sets them to 45 and 50 instead.
    if (!answered) {  // a cancel leaves the channel where it is
        focusTyping();
        return;
    }
    engine_->SetChannelParameterA(0, 0);
    engine_->SetChannelParameterB(0, 0);
    // The leading whole number of the answer is taken as the frequency.
    tuneChannel0(OperatingRules::leadingWholeNumber(answer));
}

void OperatingController::channel0Retuned(int hz) {
    if (!engine_)
        return;
    // Both retune paths end in tuneChannel0 and differ only in these two parameter values.
    engine_->SetChannelParameterA(0, 45);
    engine_->SetChannelParameterB(0, 50);
    tuneChannel0(hz);
}

// No engine check here; both callers check first. The receive frequency is set first because the
// next two steps read it back from the engine, so the engine's value is what is shown and stored.
void OperatingController::tuneChannel0(int hz) {
    engine_->setRxFrequency(0, hz);
    setTransmitFrequencyFromChannel0();
    storeReceiveFrequency(0);
    focusTyping();
    // the last measurement belonged to the old frequency
    WidgetText::set(imdValue_, QString());
}

// Channel 1 is stored but, unlike channel 0, does not move the transmitter or clear the IMD
// reading.
void OperatingController::channel1Retuned(int hz) {
    if (!engine_)
        return;
    engine_->setRxFrequency(1, hz);
    storeReceiveFrequency(1);
    focusTyping();
}

// Example: channel 1 gives the key "Freq-1".
QString OperatingController::receiveFrequencyKey(int channel) {
    return QStringLiteral("Freq-%1").arg(channel);
}

// The engine's current value is stored, read back rather than the number the caller asked for.
void OperatingController::storeReceiveFrequency(int channel) {
    session_.write(QStringLiteral("Setup"), receiveFrequencyKey(channel),
                   QString::number(engine_->RxFrequency(channel)));
}

// Return only stores the raw text; beginTransmission parses the box at every start, so an edit
// counts even before it is entered.
void OperatingController::splitEntered() {
    session_.write(QStringLiteral("Settings"), QStringLiteral("TXDiff"), splitBox_->text());
    focusTyping();
}

// The band index is stored as the number of its list position.
void OperatingController::chooseBand(int index) {
    WidgetText::set(qsoFrequency_, bandLists_->frequencyOf(index));
    session_.write(QStringLiteral("Setup"), QStringLiteral("Band"), QString::number(index));
    focusTyping();
}

EditBand* OperatingController::bandEditor() const {
    return bandEditor_.data();
}

// The editor is built once and reused; it is built again only when the pointer is empty. Show,
// raise and activate bring an open editor to the front.
void OperatingController::openBandEditor() {
    if (!bandEditor_)
        bandEditor_ = new EditBand(bandLists_, sendtext_, window_);
    bandEditor_->show();
    bandEditor_->raise();
    bandEditor_->activateWindow();
}

// ---- files ----

void OperatingController::saveReceiveText() {
    QFileDialog dialog(window_, QStringLiteral("Save TRX Window"),
                       ProgramFolder::filePath(QStringLiteral("Saved")),
                       QStringLiteral("TRX files (*.txt)"));
    dialog.setObjectName(QStringLiteral("SaveTrxDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A cancelled dialog or an empty selection writes nothing.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        QFile file(dialog.selectedFiles().constFirst());
        QString text = WidgetText::get(saveText_);
        // Line breaks become CR LF, and the UTC header line is placed before the text.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString header = OperatingRules::savedTextHeader(QDateTime::currentDateTimeUtc()) +
                               QStringLiteral("\r\n");
        // A failed open or a failed write shows the file name and Qt's error text; the file is
        // written as Latin-1 bytes.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write((header + text).toLatin1()) < 0) {
            QMessageBox::warning(window_, QStringLiteral("Save TRX Window"),
                                 QStringLiteral("The text could not be saved to %1: %2")
                                     .arg(file.fileName(), file.errorString()));
        }
    }
    focusTyping();
}

void OperatingController::captureWindow() {
    // The window is grabbed before the dialog opens, so the dialog does not appear in the picture.
    const QPixmap picture = window_->grab();
    const QString typed = sendtext_ ? sendtext_->text() : QString();
    QFileDialog dialog(window_, QString(), ProgramFolder::filePath(QStringLiteral("Captures")),
                       QStringLiteral("Jpeg Image (*.jpg)"));
    dialog.setObjectName(QStringLiteral("CaptureDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The proposed file name is built from the typed text and today's date.
    dialog.selectFile(OperatingRules::captureFileName(typed, QDate::currentDate()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString path = dialog.selectedFiles().constFirst();
        if (!picture.save(path, "JPG"))
            QMessageBox::warning(window_, QStringLiteral("Capture"),
                                 QStringLiteral("The picture could not be saved to %1").arg(path));
    }
    focusTyping();
}

// ---- keyboard ----

void OperatingController::toggleSavedText() {
    if (saveText_)
        saveText_->setVisible(!saveText_->isVisible());
}

// The typed text is the captured value: Alt+C stores it in upper case as callsign and selected
// word, S, R, N and W fill their boxes, and Q only toggles the saved text.
void OperatingController::captureAltLetter(int key) {
    const QString typed = sendtext_ ? sendtext_->text() : QString();
    auto fill = [this](const char* name, const QString& text) {
        WidgetText::set(control<QWidget>(name), text);
    };
    switch (key) {
        case Qt::Key_C: {
            const QString callsign = typed.toUpper();
            fill("Callsign", callsign);
            fill("Label7", QStringLiteral("DXCC"));
            selectedWord_ = callsign;
            emit callsignCaptured(callsign);
            break;
        }
        case Qt::Key_S:
            fill("RSTsent", typed);
            break;
        case Qt::Key_R:
            fill("RSTreceived", typed);
            break;
        case Qt::Key_N:
            fill("RXSerialNumber", typed);
            break;
        case Qt::Key_W:
            fill("Text2", typed);
            emit locatorCaptured(typed);
            break;
        case Qt::Key_Q:
            toggleSavedText();
            break;
        default:
            // Any other key returns before the clearing, so typed text and buffer stay as they
            // are.
            return;
    }
    // The typing box had already queued the captured text: take it back out.
    if (sendtext_)
        sendtext_->clear();
    if (engine_)
        engine_->ClearTransmitBuffer();
}

bool OperatingController::handleWindowKey(QKeyEvent* key, bool press) {
    // Only Shift, Ctrl and Alt are kept, so Meta or keypad flags do not change the comparisons
    // below.
    const Qt::KeyboardModifiers modifiers =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int code = key->key();

    // Example: Shift held alone and then released gives Shift in modifiers, the release removes
    // it, nothing is left and bank 0 is requested. A release is never consumed.
    if (!press) {
        // releasing a modifier key leaves no modifier held
        Qt::KeyboardModifiers after = modifiers;
        if (code == Qt::Key_Shift)
            after &= ~Qt::ShiftModifier;
        if (code == Qt::Key_Control)
            after &= ~Qt::ControlModifier;
        if (code == Qt::Key_Alt)
            after &= ~Qt::AltModifier;
        if (after == Qt::NoModifier)
            emit macroBankRequested(0);
        return false;
    }

    const bool altAlone = modifiers == Qt::AltModifier;
    // Alt held alone sets the QTH flag; nothing here clears it again.
    if (altAlone)
        qthFlag_ = true;
    // A bank is requested only when exactly one of Shift or Ctrl is held.
    if (modifiers == Qt::ShiftModifier)
        emit macroBankRequested(1);
    if (modifiers == Qt::ControlModifier)
        emit macroBankRequested(2);

    // Escape, F1, F2 and F4 act with any modifiers held.
    switch (code) {
        case Qt::Key_Escape:
            Abort_Click();
            return true;
        case Qt::Key_F1:
            Start_Click();
            return true;
        case Qt::Key_F2:
            Stop_Click();
            return true;
        case Qt::Key_F4:
            captureWindow();
            return true;
        default:
            break;
    }
    // Qt numbers F5 to F12 consecutively, so F5 gives button 0 and F7 gives button 2.
    if (code >= Qt::Key_F5 && code <= Qt::Key_F12) {
        emit macroKeyPressed(code - Qt::Key_F5);
        focusTyping();
        return true;
    }
    // Letter shortcuts need Alt alone; Alt with Shift or Ctrl falls through to normal typing.
    if (!altAlone)
        return false;
    switch (code) {
        case Qt::Key_L:
            emit logRequested();
            break;
        case Qt::Key_P:
            WidgetText::append(control<QWidget>("Callsign"), QStringLiteral("/p"));
            break;
        case Qt::Key_C:
        case Qt::Key_S:
        case Qt::Key_R:
        case Qt::Key_N:
        case Qt::Key_W:
        case Qt::Key_Q:
            captureAltLetter(code);
            break;
        default:
            return false;
    }
    focusTyping();
    return true;
}

bool OperatingController::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The frame click is handled but not consumed, so the frame still gets its press.
    if (type == QEvent::MouseButtonPress && watched == frame1_) {
        mainFrameClicked();
        return false;
    }
    if (type == QEvent::MouseButtonRelease && watched == txFrequencyBox_ && txFrequencyBox_) {
        // The dialog is opened from the event loop after the release has been delivered, not from
        // inside this filter.
        QTimer::singleShot(0, this, &OperatingController::typeReceiveFrequency);
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Key events of other windows, such as dialogs, are left alone.
    if (!widget || !window_ || widget->window() != window_)
        return false;
    // A key travels from the focused control up to its parents; act on it once, where the
    // window first sees it.
    QWidget* first = QApplication::focusWidget();
    if (!first || first->window() != window_)
        first = window_;
    if (widget != first)
        return false;

    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = type == QEvent::KeyPress;
    // A key handled as a window shortcut is consumed and never reaches the focused control.
    if (handleWindowKey(key, press))
        return true;
    if (!press)
        return false;

    // Return or Enter in the band combo only sends focus back to the typing box.
    if (widget == bandCombo_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        focusTyping();
        return true;
    }
    if (widget == sendtext_ && (key->modifiers() & Qt::AltModifier) && !key->text().isEmpty())
        return true;  // Alt combinations type nothing: box and transmit buffer stay in step
    // Tab, Backtab and Delete are not sent, and neither is anything typed with Ctrl held.
    const bool movesFocusOrDeletes =
        key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Delete;
    if (widget == sendtext_ && engine_ && !(key->modifiers() & Qt::ControlModifier) &&
        !movesFocusOrDeletes) {
        // every character typed goes to the transmit buffer at once, in receive as well
        for (const QChar character : key->text()) {
            // Only characters below 256 are sent, and the key is still passed on so the typing box
            // shows it too.
            if (character.unicode() < 256)
                engine_->SendChar(character.unicode(), false);
        }
    }
    return false;
}
