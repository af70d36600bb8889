/*
 * Builds the Settings dialog and wires its controls to the session's StationProfile. The text
 * boxes and the callsign suffix reach the profile only through saveAndExit. The com port and PTT
 * options write and store their value as soon as the ticked option changes. The sound-card lists
 * change the profile in memory at once, and reject puts back the devices recorded by showProfile.
 * showProfile fills every control with its signals blocked, so showing a value never counts as a
 * choice. stationBoxes pairs profile fields with boxes, so showing and saving walk one list.
 */
#include "app/Settings.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/StartupValues.h"
#include "radio/engine/ComPorts.h"
#include "radio/engine/SoundDeviceList.h"
#include "widgets/ControlFactory.h"
#include "widgets/UpperCaseInput.h"

namespace {

// Adds a named line edit to the form under the given label.
QLineEdit* addBox(QFormLayout* form, const QString& label, const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    ControlFactory::addRow(form, label, box);
    return box;
}

QRadioButton* addOption(QButtonGroup* group, QLayout* layout, const QString& caption,
                        const QString& name, int id) {
    auto* option = new QRadioButton(caption);
    option->setObjectName(name);
    option->setAccessibleName(caption);
    group->addButton(option, id);
    layout->addWidget(option);
    return option;
}

// Pairs each device's description with whether it supports 44.1 kHz, two-channel, 16-bit samples,
// keeping the platform's order.
QList<SoundDeviceList::Device> describe(const QList<QAudioDevice>& devices) {
    QAudioFormat cdStereo;
    cdStereo.setSampleRate(44100);
    cdStereo.setChannelCount(2);
    cdStereo.setSampleFormat(QAudioFormat::Int16);
    QList<SoundDeviceList::Device> described;
    for (const QAudioDevice& device : devices) {
        described.append({device.description(), device.isFormatSupported(cdStereo)});
    }
    return described;
}

// Starts at position 1, so entry 0 is never rewritten, and stops at the shorter of the two lists.
// Items are renamed only, never added or removed, so the current index stays put.
void showEntries(QComboBox* list, const QStringList& entries) {
    for (int position = 1; position < entries.size() && position < list->count(); ++position) {
        list->setItemText(position, entries[position]);
    }
}

}  // namespace

Settings::Settings(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Settings"));
    setWindowTitle(QStringLiteral("Settings"));

    auto* operatorFrame =
        ControlFactory::frame(QStringLiteral("OperatorFrame"), QStringLiteral("Operator"));
    auto* form = new QFormLayout(operatorFrame);
    myCallsign_ = addBox(form, QStringLiteral("Callsign"), QStringLiteral("MyCallsign"));
    myLocator_ = addBox(form, QStringLiteral("Locator"), QStringLiteral("MyLocator"));
    myName_ = addBox(form, QStringLiteral("Name"), QStringLiteral("MyName"));
    transmitPower_ = addBox(form, QStringLiteral("TX Power"), QStringLiteral("TransmitPower"));
    smtpName_ = addBox(form, QStringLiteral("Outgoing SMTP"), QStringLiteral("SmtpName"));
    emailAdress_ = addBox(form, QStringLiteral("Email adress"), QStringLiteral("EmailAdress"));
    makeUpperCaseInput(myCallsign_);
    makeUpperCaseInput(myLocator_);
    myCallsign_->setToolTip(QStringLiteral("Press Enter to log on as this callsign"));

    auto* suffixFrame =
        ControlFactory::frame(QStringLiteral("CallOptFrame"), QStringLiteral("Callsign suffix"));
    auto* suffixLayout = new QHBoxLayout(suffixFrame);
    callOpt_ = new QButtonGroup(this);
    const QStringList suffixes = {QStringLiteral("NONE"), QStringLiteral("/QRP"),
                                  QStringLiteral("/P"), QStringLiteral("/M")};
    for (int i = 0; i < suffixes.size(); ++i) {
        // Each button's id is its index (NONE 0, /QRP 1, /P 2, /M 3), and the same number is
        // stored in callOption.
        addOption(callOpt_, suffixLayout, suffixes[i], QStringLiteral("CallOpt%1").arg(i), i);
    }

    auto* soundFrame =
        ControlFactory::frame(QStringLiteral("SoundcardFrame"), QStringLiteral("Soundcard"));
    auto* soundForm = new QFormLayout(soundFrame);
    rxSoundCard_ = new QComboBox;
    rxSoundCard_->setObjectName(QStringLiteral("RXSoundCard"));
    txSoundCard_ = new QComboBox;
    txSoundCard_->setObjectName(QStringLiteral("TXSoundCard"));
    rxSoundCard_->addItems(SoundDeviceList::initialEntries());
    txSoundCard_->addItems(SoundDeviceList::initialEntries());
    ControlFactory::addRow(soundForm, QStringLiteral("RX"), rxSoundCard_);
    ControlFactory::addRow(soundForm, QStringLiteral("TX"), txSoundCard_);

    auto* comFrame =
        ControlFactory::frame(QStringLiteral("ComportFrame"), QStringLiteral("Comport"));
    auto* comLayout = new QGridLayout(comFrame);
    com_ = new QButtonGroup(this);
    // Each button's id is its port number, 1 to 8; a stored port without a button shows no tick
    // (see tickOption).
    for (int port = 1; port <= 8; ++port) {
        auto* option = new QRadioButton(QStringLiteral("Com %1").arg(port));
        option->setObjectName(QStringLiteral("Com%1").arg(port));
        option->setAccessibleName(option->text());
        // The serial device this port number stands for on this machine.
        option->setToolTip(serialDeviceForComPort(port));
        com_->addButton(option, port);
        // Two rows of four: port 5 goes to row 1, column 0.
        comLayout->addWidget(option, (port - 1) / 4, (port - 1) % 4);
    }

    auto* pttFrame =
        ControlFactory::frame(QStringLiteral("PttFrame"), QStringLiteral("PTT Comport line"));
    auto* pttLayout = new QVBoxLayout(pttFrame);
    ptt_ = new QButtonGroup(this);
    const QStringList lines = {QStringLiteral("No PTT on Com"), QStringLiteral("Use RTS"),
                               QStringLiteral("Use DTR"), QStringLiteral("Use RTS+DTR")};
    for (int i = 0; i < lines.size(); ++i) {
        // The ids 0 to 3 follow the order of the captions and are the values stored in ptt.
        addOption(ptt_, pttLayout, lines[i], QStringLiteral("Ptt%1").arg(i), i);
    }

    saveAndExit_ = new QPushButton(QStringLiteral("Save and Exit"));
    saveAndExit_->setObjectName(QStringLiteral("SaveAndExit"));
    saveAndExit_->setAccessibleName(saveAndExit_->text());
    // Enter belongs to the callsign box (operator switch), never to a default button.
    saveAndExit_->setAutoDefault(false);
    saveAndExit_->setDefault(false);

    auto* left = new QVBoxLayout;
    left->addWidget(operatorFrame);
    left->addWidget(suffixFrame);
    auto* right = new QVBoxLayout;
    right->addWidget(soundFrame);
    right->addWidget(comFrame);
    right->addWidget(pttFrame);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(saveAndExit_, 0, Qt::AlignRight);

    connect(saveAndExit_, &QPushButton::clicked, this, &Settings::saveAndExit);
    connect(myCallsign_, &QLineEdit::returnPressed, this,
            [this] { emit operatorSwitchRequested(myCallsign_->text()); });
    // An option is chosen by a click, the keyboard or an assistive tool's toggle: store it
    // whenever the ticked option changes, not only on clicks.
    connect(com_, &QButtonGroup::idToggled, this, [this](int port, bool checked) {
        // A switch emits idToggled for the option losing its tick too; only the newly ticked one
        // counts, and only a real change is stored.
        if (checked && port != session_.station.comport) {
            session_.station.comport = port;
            session_.station.savePort(session_.applicationName());
        }
    });
    connect(ptt_, &QButtonGroup::idToggled, this, [this](int line, bool checked) {
        if (checked && line != session_.station.ptt) {
            session_.station.ptt = line;
            session_.station.savePtt(session_.applicationName());
        }
    });
    connect(rxSoundCard_, &QComboBox::currentIndexChanged, this, [this](int position) {
        // The list position is turned into a device value; it is not written to the store here,
        // and reject restores the value recorded when the dialog opened.
        session_.station.soundcardRX = StartupValues::deviceValueForPosition(position);
    });
    connect(txSoundCard_, &QComboBox::currentIndexChanged, this, [this](int position) {
        session_.station.soundcardTX = StartupValues::deviceValueForPosition(position);
    });
}

void Settings::tickOption(QButtonGroup* group, int id) {
    // Blocking the group keeps the idToggled handlers from writing and storing the shown value.
    const QSignalBlocker quiet(group);  // showing a value is no choice
    QAbstractButton* option = group->button(id);
    if (option) {
        option->setChecked(true);
        return;
    }
    // No option for this value: clear the tick (an exclusive group refuses that).
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(false);
    }
    group->setExclusive(true);
}

QList<std::pair<QString StationProfile::*, QLineEdit*>> Settings::stationBoxes() const {
    // Pointers to members let showProfile and saveAndExit read and write the same fields through
    // one list.
    return {{&StationProfile::callsign, myCallsign_}, {&StationProfile::locator, myLocator_},
            {&StationProfile::power, transmitPower_}, {&StationProfile::smtpServer, smtpName_},
            {&StationProfile::email, emailAdress_},   {&StationProfile::name, myName_}};
}

void Settings::showProfile() {
    const StationProfile& profile = session_.station;
    for (const auto& [field, box] : stationBoxes()) {
        box->setText(profile.*field);
    }
    tickOption(callOpt_, profile.callOption);
    tickOption(com_, profile.comport);
    tickOption(ptt_, profile.ptt);
    // These are the values reject puts back.
    openedTX_ = profile.soundcardTX;
    openedRX_ = profile.soundcardRX;
    {
        const QSignalBlocker quietTX(txSoundCard_);
        const QSignalBlocker quietRX(rxSoundCard_);
        // Blocked so that showing the device does not run the handlers that write the profile.
        txSoundCard_->setCurrentIndex(StartupValues::devicePositionForValue(profile.soundcardTX));
        rxSoundCard_->setCurrentIndex(StartupValues::devicePositionForValue(profile.soundcardRX));
    }
    // The names are refreshed after the index is set; renaming items leaves that index unchanged.
    refreshTransmitDevices();
    refreshReceiveDevices();
}

void Settings::refreshTransmitDevices() {
    // Outputs feed the TX list, and inputs feed the RX list below.
    showEntries(txSoundCard_, SoundDeviceList::entriesFor(describe(QMediaDevices::audioOutputs())));
}

void Settings::refreshReceiveDevices() {
    showEntries(rxSoundCard_, SoundDeviceList::entriesFor(describe(QMediaDevices::audioInputs())));
}

void Settings::saveAndExit() {
    // The box is rewritten with the cut text first, so both the box and the profile end up with
    // it.
    myCallsign_->setText(StartupValues::cutCallsignSuffix(myCallsign_->text()));
    StationProfile& profile = session_.station;
    for (const auto& [field, box] : stationBoxes()) {
        profile.*field = box->text();
    }
    // checkedId is -1 when no option is ticked; the profile then keeps its previous option.
    if (callOpt_->checkedId() >= 0) {
        profile.callOption = callOpt_->checkedId();
    }
    // The port and PTT choices were already stored when they were ticked.
    profile.save(session_.applicationName());
    emit saved();
    accept();
}

void Settings::reject() {
    // Only the sound devices change before saving, so only they need restoring; port and PTT
    // choices stay stored.
    session_.station.soundcardTX = openedTX_;
    session_.station.soundcardRX = openedRX_;
    QDialog::reject();
}
