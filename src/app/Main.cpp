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
#include "app/AutoPage.h"
#include "widgets/ControlFactory.h"
#include "app/DisplayPanel.h"
#include "app/QsoPanel.h"
#include "app/RxMonitorPanel.h"
#include "app/Settings.h"
#include "app/TransmitPanel.h"
#include "app/TrxWindowPanel.h"
#include "widgets/Twips.h"
#include "logbook/Logbook.h"
#include "net/ui/NetButtons.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/ActiveFrame.h"
#include "radio/operating/BandList.h"
#include "radio/operating/OperatingController.h"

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
      engine_(new WinPSKX),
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
    engine_->setAccessibleName(QStringLiteral("Spectrum display"));
    middleMeter_->setObjectName(QStringLiteral("SMeterX2"));
    middleMeter_->setAccessibleName(QStringLiteral("Signal quality"));

    settings_ = new Settings(session_, engine_, this);
    connect(settings_, &Settings::operatorSwitchRequested, this, &Main::switchOperator);
    connect(settings_, &Settings::saved, this, [this] {
        setTrxWindowHeights(3975, 2055);
        // The logbook follows the saved station callsign at once, so that the first QSOs of
        // a new operator do not go to a logbook named after no callsign.
        session_.logFileName = Logbook::fileNameFor(settings_->callsignBox()->text());
        showLogbookCount();
    });

    bandLists_ = new BandLists(ProgramFolder::path(), this);
    bandLists_->attachMainList(qso_->band);

    // Transmit-end poll, auto-CQ pause and UTC clock; their work is wired by the operating
    // code. The poll's first run comes 500 ms after the window opens.
    timer1_ = namedTimer(this, QStringLiteral("Timer1"), 500);
    timer2_ = namedTimer(this, QStringLiteral("Timer2"), 0);
    timer6_ = namedTimer(this, QStringLiteral("Timer6"), 1000);

    buildLayout();
    setFixedSize(twipsToPixelsX(kWidthTwips, this), twipsToPixelsY(kHeightTwips, this));

    connect(settingsButton_, &QPushButton::clicked, this, &Main::openSettings);

    connect(engine_, &WinPSKX::errorMessage, this, &Main::showEngineMessage);

    // Transmit and receive control, the keyboard, display controls, frequencies and bands.
    new OperatingController(this, session_);
}

void Main::openSettings() {
    settings_->ensureLoaded();
    settings_->exec();
    transmit_->sendText->setFocus();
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
    engineMessage_->setText(message);
    engineMessage_->show();
    engineMessage_->raise();
}

Main::~Main() = default;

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
    displayLayout->addWidget(engine_);
    QSizePolicy keepPlace = engine_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    engine_->setSizePolicy(keepPlace);
    engine_->hide();
    // The middle meter writes its value (0-100) as a number: wide enough for "100".
    middleMeter_->setFixedWidth(
        qMax(16, middleMeter_->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 6));

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(displayArea, 1);
    top->addWidget(middleMeter_);
    top->addWidget(display_);
    // DX Cluster, the web callbook and the callbook folder (RAC), beside the display controls.
    top->addWidget(new NetButtons(session_, qso_->callsign, qso_->operatorName, qso_->qth,
                                  transmit_->sendText),
                   0, Qt::AlignTop);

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
    file.open(QIODevice::ReadWrite);
    file.close();
    logCount_->setText(QString::number(Logbook(path).count()));
}
