#include "radio/operating/FrequencyControl.h"

#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include "core/Session.h"
#include "radio/engine/WinPSKX.h"
#include "radio/model/OperatingRules.h"
#include "radio/operating/ActiveFrame.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/ClickBox.h"

namespace {
const QString kSetup = QStringLiteral("Setup");

QString receiveFrequencyKey(int channel) {
    return QStringLiteral("Freq-%1").arg(channel);
}
}  // namespace

FrequencyControl::FrequencyControl(const Controls& controls, TypingBox& typing, Session& session,
                                   QObject* parent)
    : QObject(parent), c_(controls), typing_(typing), session_(session) {
    connect(c_.engine, &WinPSKX::statusTick, this, &FrequencyControl::statusTick);
    connect(c_.engine, &WinPSKX::channel0Retuned, this, &FrequencyControl::channel0Retuned);
    connect(c_.engine, &WinPSKX::channel1Retuned, this, &FrequencyControl::channel1Retuned);
    // the click's release ends first, then the question opens
    connect(c_.txFrequency, &ClickBox::clicked, this,
            [this] { QTimer::singleShot(0, this, &FrequencyControl::typeReceiveFrequency); });
    connect(c_.split, &QLineEdit::returnPressed, this, &FrequencyControl::splitEntered);
}

int FrequencyControl::CurrentChannel() const {
    return session_.currentChannel;
}

void FrequencyControl::statusTick() {
    // the transmitter follows channel 0 as the engine tracks it
    if (CurrentChannel() == 1)
        setTransmitFrequencyFromChannel0();
}

void FrequencyControl::setTransmitFrequencyFromChannel0() {
    const int hz = c_.engine->RxFrequency(0);
    c_.txFrequency->setText(QString::number(hz));
    c_.engine->setTxFrequency(hz);
}

void FrequencyControl::mainFrameClicked() {
    session_.currentChannel = 1;
    ActiveFrame::mark(c_.frame1, c_.frame2);
    setTransmitFrequencyFromChannel0();
    typing_.focus();
}

void FrequencyControl::typeReceiveFrequency() {
    bool answered = false;
    const QString answer = QInputDialog::getText(c_.txFrequency->window(), QStringLiteral("Morvik"),
                                                 QStringLiteral("Input TRX frequence"),
                                                 QLineEdit::Normal, QString(), &answered);
    if (!answered) {  // a cancel leaves the channel where it is
        typing_.focus();
        return;
    }
    c_.engine->SetChannelParameterA(0, 0);
    c_.engine->SetChannelParameterB(0, 0);
    tuneChannel0(OperatingRules::leadingWholeNumber(answer));
}

void FrequencyControl::channel0Retuned(int hz) {
    c_.engine->SetChannelParameterA(0, 45);
    c_.engine->SetChannelParameterB(0, 50);
    tuneChannel0(hz);
}

void FrequencyControl::tuneChannel0(int hz) {
    c_.engine->setRxFrequency(0, hz);
    setTransmitFrequencyFromChannel0();
    storeReceiveFrequency(0);
    typing_.focus();
    c_.imdValue->clear();  // the last measurement belonged to the old frequency
}

void FrequencyControl::channel1Retuned(int hz) {
    c_.engine->setRxFrequency(1, hz);
    storeReceiveFrequency(1);
    typing_.focus();
}

void FrequencyControl::storeReceiveFrequency(int channel) {
    session_.write(kSetup, receiveFrequencyKey(channel),
                   QString::number(c_.engine->RxFrequency(channel)));
}

void FrequencyControl::restoreFrequencies() {
    // A frequency never stored keeps the engine's own.
    for (int channel = 0; channel < 2; ++channel) {
        bool ok = false;
        const int hz = session_.read(kSetup, receiveFrequencyKey(channel)).trimmed().toInt(&ok);
        if (ok)
            c_.engine->setRxFrequency(channel, hz);
    }
    c_.txFrequency->setText(QString::number(c_.engine->RxFrequency(0)));
}

void FrequencyControl::splitEntered() {
    session_.write(QStringLiteral("Settings"), QStringLiteral("TXDiff"), c_.split->text());
    typing_.focus();
}
