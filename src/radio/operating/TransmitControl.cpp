#include "radio/operating/TransmitControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "core/Session.h"
#include "radio/engine/WinPSKX.h"
#include "radio/model/OperatingRules.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/RXControl.h"
#include "radio/ui/TXControl.h"

TransmitControl::TransmitControl(const Controls& controls, TypingBox& typing, Session& session,
                                 QObject* parent)
    : QObject(parent), c_(controls), typing_(typing), session_(session) {
    connect(c_.start, &QAbstractButton::clicked, this, &TransmitControl::Start_Click);
    connect(c_.stop, &QAbstractButton::clicked, this, &TransmitControl::Stop_Click);
    connect(c_.abort, &QAbstractButton::clicked, this, &TransmitControl::Abort_Click);
    connect(c_.pskMode, &QComboBox::activated, this, &TransmitControl::pskModeChosen);
    connect(c_.timer1, &QTimer::timeout, this, &TransmitControl::endOfTransmissionPoll);
    connect(c_.transmitPane, &TXControl::textWaiting, this, &TransmitControl::transmitTextWaiting);
    connect(c_.transmitPane, &TXControl::startMarkerReached, this,
            &TransmitControl::beginTransmission);
    connect(c_.transmitPane, &TXControl::stopMarkerReached, this, &TransmitControl::requestStop);

    // The poll's first run finds no transmission and puts everything in receive.
    if (!c_.timer1->isActive())
        c_.timer1->start(kFirstPollInterval);
}

RXControl* TransmitControl::activePane() const {
    return session_.currentChannel == 2 ? c_.pane2 : c_.pane1;
}

void TransmitControl::beginTransmission() {
    activePane()->setTransmitFlag(true);
    // The split is added at every start; the status tick brings the frequency back.
    const int split = OperatingRules::leadingWholeNumber(c_.split->text());
    c_.engine->setTxFrequency(c_.engine->TxFrequency() + split);
    // The CW identification sends the station callsign as it is saved now.
    c_.engine->SetCwIdCall(session_.station.callsign.trimmed());
    c_.engine->StartTransmit(session_.pskTxMode);
}

void TransmitControl::Start_Click() {
    beginTransmission();
    c_.engine->SendChar(13, false);  // every transmission begins with a return
    typing_.focus();
}

void TransmitControl::requestStop() {
    c_.engine->StopTransmit();  // the buffered text still goes out
    c_.timer1->start(kPollInterval);
}

void TransmitControl::Stop_Click() {
    requestStop();
    typing_.box()->clear();  // the box only: what it queued still goes out
    typing_.focus();
}

void TransmitControl::Abort_Click() {
    activePane()->setTransmitFlag(false);
    c_.engine->AbortTransmit();
    c_.engine->ClearTransmitBuffer();
    // Whatever state the transmission was in, it has ended here: a poll still running from
    // a stop request would otherwise run the end steps later and restart the auto CQ.
    c_.timer1->stop();
    c_.timer2->stop();
    c_.transmitPane->ClearPane();
    typing_.box()->clear();
    emit transmitAborted();
    typing_.focus();
}

void TransmitControl::endOfTransmissionPoll() {
    if (c_.engine->IsTransmitting() != 0)
        return;
    activePane()->setTransmitFlag(false);
    c_.transmitPane->ClearPane();
    c_.timer1->stop();
    if (c_.autoCqOn->isChecked())
        c_.timer2->start(kAutoCqPauseInterval);
    emit transmissionEnded();
}

void TransmitControl::transmitTextWaiting() {
    while (c_.transmitPane->PendingCount() > 0) {
        const int code = c_.transmitPane->NextChar();
        if (code < 0)
            break;
        c_.engine->SendChar(code, false);
    }
}

void TransmitControl::pskModeChosen(int position) {
    const int code = OperatingRules::pskModeCode(position);
    session_.pskTxMode = code;
    session_.write(QStringLiteral("Settings"), QStringLiteral("PSKTXmode"), QString::number(code));
    c_.engine->SetMode(0, code);
    c_.engine->SetMode(1, code);
    typing_.focus();
}
