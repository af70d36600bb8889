#include "app/TransmitPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/ControlFactory.h"
#include "radio/ui/ClickBox.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"

using namespace ControlFactory;

TransmitPanel::TransmitPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TransmitPanel"));
    setAccessibleName(QStringLiteral("Transmit"));

    pane = named(new TXControl, QStringLiteral("TXControl1"), QStringLiteral("Transmit text"));
    // A few lines show what is still to go out; more would only take the display's room.
    pane->setFixedHeight(pane->fontMetrics().lineSpacing() * 4 + 2 * pane->frameWidth() + 8);
    // It only shows what goes out: a click on it must not take the keys from the typing box.
    pane->setFocusPolicy(Qt::NoFocus);
    sendText = box(QStringLiteral("Sendtext"), QStringLiteral("Typing box"));
    sendText->setPlaceholderText(QStringLiteral("Type here: every key goes to the transmitter"));
    clearSendText = button(QStringLiteral("ClearSendtext"), QStringLiteral("Clear TX"));
    clearSendText->setToolTip(QStringLiteral("Empty the typing box and the transmit buffer"));
    start = button(QStringLiteral("Start"), QStringLiteral("Start"));
    start->setToolTip(QStringLiteral("Start transmitting (F1)"));
    stop = button(QStringLiteral("Stop"), QStringLiteral("Stop"));
    stop->setToolTip(QStringLiteral("Stop when the text has gone out (F2)"));
    abort = button(QStringLiteral("Abort"), QStringLiteral("Abort"));
    abort->setToolTip(QStringLiteral("Stop transmitting at once (Esc)"));

    txFrequency = named(new ClickBox, QStringLiteral("Text5"), QStringLiteral("TX Freq"));
    txFrequency->setFocusPolicy(Qt::NoFocus);
    txFrequency->setToolTip(QStringLiteral("Click to set the TX Frequency"));
    split = box(QStringLiteral("Text11"), QStringLiteral("Split"));
    split->setToolTip(
        QStringLiteral("Type in the TX diff with + or - in front. For a "
                       "transceiver that don't rx and tx on the same QRG."));
    pskMode = named(new QComboBox, QStringLiteral("PSKMode"), QStringLiteral("PSK mode"));
    pskMode->setFocusPolicy(Qt::TabFocus);
    soundCard = named(new SwitchButton(QStringLiteral("StartSoundCard")),
                      QStringLiteral("SwitchButton1"), QStringLiteral("StartSoundCard"));
    testMode = named(new SwitchButton(QStringLiteral("TestMode - No Output")),
                     QStringLiteral("SwitchButton2"), QStringLiteral("TestMode - No Output"));
    for (QPushButton* b :
         {static_cast<QPushButton*>(soundCard), static_cast<QPushButton*>(testMode)}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
    }

    auto* typing = new QHBoxLayout;
    typing->addWidget(sendText, 1);
    typing->addWidget(clearSendText);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(pane, 1);
    text->addLayout(typing);

    auto* keys = new QVBoxLayout;
    keys->setSpacing(2);
    keys->addWidget(start);
    keys->addWidget(stop);
    keys->addWidget(abort);

    auto* radio = new QGridLayout;
    radio->setSpacing(2);
    radio->addWidget(label(QStringLiteral("TxFreqLabel"), QStringLiteral("TX Freq")), 0, 0);
    radio->addWidget(txFrequency, 0, 1);
    radio->addWidget(label(QStringLiteral("SplitLabel"), QStringLiteral("Split")), 0, 2);
    radio->addWidget(split, 0, 3);
    radio->addWidget(pskMode, 1, 0, 1, 4);
    radio->addWidget(soundCard, 2, 0, 1, 2);
    radio->addWidget(testMode, 2, 2, 1, 2);
    txFrequency->setMaximumWidth(56);
    split->setMaximumWidth(56);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(text, 1);
    layout->addLayout(keys);
    layout->addLayout(radio);
}

void TransmitPanel::placeMacroButtons(QWidget* buttons) {
    // After the typing column and the keys: the two rows of macro keys share their height.
    static_cast<QHBoxLayout*>(layout())->insertWidget(2, buttons);
}
