#include "app/Main.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ProgramFolder.h"
#include "lists/ui/Iotafrm.h"
#include "macros/MacroContext.h"
#include "macros/ui/MacroButtonBar.h"
#include "app/AutoPage.h"
#include "widgets/ControlFactory.h"
#include "app/DisplayPanel.h"
#include "app/QsoDesk.h"
#include "app/QsoPanel.h"
#include "app/RxMonitorPanel.h"
#include "app/ShowLogbook.h"
#include "app/Settings.h"
#include "app/TransmitPanel.h"
#include "app/TrxWindowPanel.h"
#include "widgets/Twips.h"
#include "logbook/Logbook.h"
#include "logbook/QsoInProgress.h"
#include "net/ui/NetButtons.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"
#include "radio/ui/SwitchButton.h"
#include "radio/engine/WinPSKX.h"
#include "radio/ui/WaterfallView.h"
#include "radio/operating/ActiveFrame.h"
#include "radio/model/BandList.h"
#include "radio/operating/FrequencyControl.h"
#include "radio/operating/OperatingController.h"
#include "radio/ui/BandComboBinding.h"

using namespace ControlFactory;

namespace {
QTimer* namedTimer(QObject* parent, const QString& name, int interval) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(interval);
    return timer;
}

QWidget* emptyPage(const QString& name, const QString& title) {
    auto* page = new QWidget;
    page->setObjectName(name);
    page->setAccessibleName(title);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    return page;
}
}  // namespace

Main::Main(QWidget* parent)
    : QWidget(parent),
      engine_(new WinPSKX(this)),
      trxWindow_(new TrxWindowPanel),
      rxMonitor_(new RxMonitorPanel),
      transmit_(new TransmitPanel),
      display_(new DisplayPanel),
      qso_(new QsoPanel),
      autoPage_(new AutoPage),
      lowerTabs_(new QTabWidget),
      middleMeter_(new SMeterX) {
    setObjectName(QStringLiteral("Main"));
    setAccessibleName(QStringLiteral("Morvik"));
    engine_->setObjectName(QStringLiteral("WinPSKX1"));
    middleMeter_->setObjectName(QStringLiteral("SMeterX2"));
    middleMeter_->setAccessibleName(QStringLiteral("Signal quality"));

    settings_ = new Settings(session_, this);
    connect(settings_, &Settings::operatorSwitchRequested, this, &Main::switchOperator);
    connect(settings_, &Settings::saved, this, [this] {
        setTrxWindowHeights(3975, 2055);
        // The logbook follows the saved station callsign at once, so that the first QSOs of
        // a new operator do not go to a logbook named after no callsign.
        session_.logFileName = Logbook::fileNameFor(session_.station.callsign);
        showLogbookCount();
    });
    // A port or line chosen in the dialog reaches the engine when the dialog closes.
    connect(settings_, &QDialog::finished, this, &Main::applyPtt);

    bandLists_ = new BandLists(ProgramFolder::path(), this);
    new BandComboBinding(bandLists_, qso_->band);

    // Transmit-end poll, auto-CQ pause and UTC clock; their work is wired by the operating
    // code. The poll's first run comes 500 ms after the window opens.
    timer1_ = namedTimer(this, QStringLiteral("Timer1"), 500);
    timer2_ = namedTimer(this, QStringLiteral("Timer2"), 0);
    timer6_ = namedTimer(this, QStringLiteral("Timer6"), 1000);

    buildLayout();
    setFixedSize(twipsToPixelsX(kWidthTwips, this), twipsToPixelsY(kHeightTwips, this));

    connect(settingsButton_, &QPushButton::clicked, this, &Main::openSettings);

    connect(engine_, &WinPSKX::errorMessage, this, &Main::showEngineMessage);

    buildOperating();

    // The contact in progress per receive channel, and the QSO road around it.
    qsoValues_ = {new QsoInProgress(this), new QsoInProgress(this)};
    qsoDesk_ = new QsoDesk(*this, operating_);
    // While the cluster window is connected, callsign look-ups go to the RX Monitor.
    connect(netButtons_, &NetButtons::monitorTargetChanged, this,
            [this](bool rxMonitor) { qsoDesk_->setMonitorTarget(rxMonitor); });
    buildTools();
    buildMapTab();
    buildAutoCq();
}

void Main::buildOperating() {
    OperatingControls c;
    c.window = this;
    c.engine = engine_;
    c.engineDisplay = waterfall_;
    c.frame1 = trxWindow_;
    c.frame2 = rxMonitor_;
    c.pane1 = trxWindow_->pane;
    c.pane2 = rxMonitor_->pane;
    c.meter1 = trxWindow_->meter;
    c.meter2 = rxMonitor_->meter;
    c.middleMeter = middleMeter_;
    c.saveText = trxWindow_->saveText;
    c.textCheck = trxWindow_->textCheck;
    c.imdValue = trxWindow_->imdValue;
    c.clearTrx = trxWindow_->clear;
    c.transmitPane = transmit_->pane;
    c.sendtext = transmit_->sendText;
    c.clearSendtext = transmit_->clearSendText;
    c.start = transmit_->start;
    c.stop = transmit_->stop;
    c.abort = transmit_->abort;
    c.txFrequency = transmit_->txFrequency;
    c.split = transmit_->split;
    c.pskMode = transmit_->pskMode;
    c.soundCard = transmit_->soundCard;
    c.testMode = transmit_->testMode;
    c.displayStyles = display_->styles;
    c.optionSpectrum = display_->optionSpectrum;
    c.optionHoverMonitor = display_->optionHoverMonitor;
    c.rangeLow = display_->rangeLow;
    c.rangeHigh = display_->rangeHigh;
    c.minLabel = display_->minLabel;
    c.maxLabel = display_->maxLabel;
    c.callsign = qso_->callsign;
    c.dxccLabel = qso_->dxccLabel;
    c.rstSent = qso_->rstSent;
    c.rstReceived = qso_->rstReceived;
    c.serialReceived = qso_->serialReceived;
    c.locator = qso_->locator;
    c.bandCombo = qso_->band;
    c.qsoFrequency = qso_->frequency;
    c.bandLists = bandLists_;
    c.editBand = editBand_;
    c.saveTrx = saveTrx_;
    c.autoTextOk = autoPage_->autoTextOk;
    c.autoCqOn = autoPage_->autoCqOn;
    c.waveRecord = autoPage_->waveRecord;
    c.wavePlayback = autoPage_->wavePlayback;
    c.lowerTabs = lowerTabs_;
    c.timer1 = timer1_;
    c.timer2 = timer2_;
    operating_ = new OperatingController(c, session_, this);
    connect(trxWindow_, &ReceiveFrame::clicked, operating_,
            [this] { operating_->frequencies().mainFrameClicked(); });
}

void Main::applyPtt() {
    // The engine keeps a port that is already open on the same device and line, and holds a
    // change back while a transmission is keyed.
    engine_->SetupPtt(session_.station.comport, session_.station.pttLine());
}

void Main::openSettings() {
    settings_->showProfile();
    settings_->exec();
    transmit_->sendText->setFocus();
}

QMessageBox* Main::nonBlockingBox(const QString& objectName) {
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Morvik"), QString(),
                                QMessageBox::Ok, this);
    box->setObjectName(objectName);
    box->setWindowModality(Qt::NonModal);
    connect(box, &QMessageBox::finished, this, [this] { transmit_->sendText->setFocus(); });
    return box;
}

void Main::showEngineMessage(const QString& message) {
    if (!engineMessage_) {
        engineMessage_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Morvik"), QString(),
                                         QMessageBox::Ok, this);
        engineMessage_->setObjectName(QStringLiteral("EngineMessage"));
        engineMessage_->setWindowModality(Qt::NonModal);
        connect(engineMessage_, &QMessageBox::finished, this,
                [this] { transmit_->sendText->setFocus(); });
    }
    // Messages that arrive together (start-up) are read together.
    const QString shown = engineMessage_->text();
    if (engineMessage_->isVisible() && !shown.split(u'\n').contains(message)) {
        engineMessage_->setText(shown + u'\n' + message);
    } else {
        engineMessage_->setText(message);
    }
    engineMessage_->show();
    engineMessage_->raise();
}

void Main::reportBandListError(const QString& error) {
    if (error.isEmpty() || error == bandListErrorShown_)
        return;
    bandListErrorShown_ = error;
    if (!bandListMessage_)
        bandListMessage_ = nonBlockingBox(QStringLiteral("BandListMessage"));
    bandListMessage_->setText(error);
    bandListMessage_->show();
    bandListMessage_->raise();
}

Main::~Main() {
    // The operating parts go first, so that no control's last signals reach them.
    delete operating_;
    delete macroContext_;
}

void Main::buildLayout() {
    // The engine's display is shown only while the sound card runs; its place stays.
    auto* displayArea = new QFrame;
    displayArea->setObjectName(QStringLiteral("DisplayArea"));
    displayArea->setFrameShape(QFrame::StyledPanel);
    displayArea->setAutoFillBackground(true);
    QPalette dark = displayArea->palette();
    dark.setColor(QPalette::Window, Qt::black);
    displayArea->setPalette(dark);
    auto* displayLayout = new QVBoxLayout(displayArea);
    displayLayout->setContentsMargins(1, 1, 1, 1);
    auto* display = new WaterfallView(engine_);  // follows the engine's visibility
    waterfall_ = display;
    display->setObjectName(QStringLiteral("WinPSKX1"));
    display->setAccessibleName(QStringLiteral("Spectrum display"));
    displayLayout->addWidget(display);
    QSizePolicy keepPlace = display->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    display->setSizePolicy(keepPlace);
    display->hide();
    // The middle meter writes its value (0-100) as a number: wide enough for "100".
    middleMeter_->setFixedWidth(
        qMax(16, middleMeter_->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 6));

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(displayArea, 1);
    top->addWidget(middleMeter_);
    top->addWidget(display_);
    // DX Cluster, the web callbook and the callbook folder (RAC), beside the display controls.
    netButtons_ = new NetButtons(session_, qso_->callsign, qso_->operatorName, qso_->qth,
                                 transmit_->sendText);
    top->addWidget(netButtons_, 0, Qt::AlignTop);

    auto* channels = new QHBoxLayout;
    channels->setSpacing(4);
    channels->addWidget(trxWindow_, 3);
    channels->addWidget(rxMonitor_, 2);

    lowerTabs_->setObjectName(QStringLiteral("SSTab3"));
    lowerTabs_->setAccessibleName(QStringLiteral("QSO tabs"));
    lowerTabs_->setFocusPolicy(Qt::TabFocus);
    lowerTabs_->addTab(qso_, QStringLiteral("QSO Info"));
    lowerTabs_->addTab(emptyPage(QStringLiteral("TabLastQsos"), QStringLiteral("Last QSOs")),
                       QStringLiteral("Last QSOs"));
    lowerTabs_->addTab(autoPage_, QStringLiteral("Auto"));
    lowerTabs_->addTab(emptyPage(QStringLiteral("TabContest"), QStringLiteral("Contest")),
                       QStringLiteral("Contest"));

    settingsButton_ = button(QStringLiteral("SettingsButton"), QStringLiteral("Settings"));
    iotaButton_ = button(QStringLiteral("IotaButton"), QStringLiteral("IOTA"));
    connect(iotaButton_, &QPushButton::clicked, this, &Main::openIotaList);
    editBand_ = button(QStringLiteral("EditBandButton"), QStringLiteral("Edit Band"));
    saveTrx_ = button(QStringLiteral("SaveTrxButton"), QStringLiteral("Save TRX Window"));
    logCount_ = label(QStringLiteral("LogCount"), QStringLiteral("0"));
    logCount_->setAccessibleName(QStringLiteral("QSOs in log"));
    logCount_->setToolTip(QStringLiteral("QSOs in the logbook"));
    auto* commands = new QVBoxLayout;
    commands->setSpacing(2);
    commands->addWidget(settingsButton_);
    commands->addWidget(iotaButton_);
    commands->addWidget(editBand_);
    commands->addWidget(saveTrx_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(makeShowLogbookButton(this));
    countRow->addWidget(label(QStringLiteral("LogCountCaption"), QStringLiteral("QSOs in log")));
    countRow->addWidget(logCount_, 0, Qt::AlignRight);
    commands->addLayout(countRow);
    commands->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    bottom->addWidget(lowerTabs_, 1);
    bottom->addLayout(commands);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    // Height the fixed window can spare goes to the spectrum and waterfall display, where
    // the operator looks for stations; the other rows keep their natural heights.
    layout->addLayout(top, 1);
    layout->addLayout(channels);
    layout->addWidget(transmit_);
    buildMacroBar();
    transmit_->placeMacroButtons(macroBar_);
    layout->addLayout(bottom);
}

void Main::setTrxWindowHeights(int frameTwips, int paneTwips) {
    const int frame = twipsToPixelsY(frameTwips, this);
    trxWindow_->setFixedHeight(frame);
    rxMonitor_->setFixedHeight(frame);  // the two channels share one row
    trxWindow_->pane->setFixedHeight(twipsToPixelsY(paneTwips, this));
}

void Main::showActiveChannel() {
    const bool first = session_.currentChannel == 1;
    ActiveFrame::mark(first ? static_cast<QGroupBox*>(trxWindow_) : rxMonitor_,
                      first ? static_cast<QGroupBox*>(rxMonitor_) : trxWindow_);
}

QString Main::logbookPath() const {
    return ProgramFolder::filePath(QStringLiteral("LogData/") + session_.logFileName);
}

void Main::showLogbookCount() {
    const QString path = logbookPath();
    QFile file(path);  // opening creates a missing logbook, empty
    if (!file.open(QIODevice::ReadWrite)) {
        // A count the program cannot stand behind is not shown.
        logCount_->setText(QStringLiteral("?"));
        showEngineMessage(tr("The logbook %1 cannot be opened: %2").arg(path, file.errorString()));
        return;
    }
    file.close();
    logCount_->setText(QString::number(Logbook(path).count()));
}

void Main::openIotaList() {
    if (!iotaList_) {
        iotaList_ = new Iotafrm(ProgramFolder::filePath(QStringLiteral("Lister")), this);
        connect(iotaList_, &Iotafrm::closed, this, [this] { transmit_->sendText->setFocus(); });
    }
    iotaList_->show();
    iotaList_->raise();
}

void Main::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Each activation reads the output levels afresh, as another program may have moved them.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && mixer_) {
        setUpMixer();
    }
}
