/*
 * Builds the QSO info panel: a grid of captioned boxes, a band list, three command buttons and a
 * timer that blinks the DXCC caption. bind() joins the field boxes both ways to a QsoInProgress.
 * Typing writes the box's text into the value, and a changed value is written back only when it
 * differs, so the two connections settle instead of looping. An event filter turns focus loss in
 * the callsign box, and focus loss or a mouse release in the locator box, into signals.
 * raiseNewFlag and clearNewFlag start or stop the timer, and showNewFlag repaints the caption from
 * the flag's state.
 */
#include "app/QsoPanel.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QTimer>

#include "logbook/QsoInProgress.h"
#include "widgets/ControlFactory.h"
#include "widgets/UpperCaseInput.h"

using namespace ControlFactory;

QsoPanel::QsoPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QsoPanel"));
    setAccessibleName(QStringLiteral("QSO info"));

    callsign = box(QStringLiteral("Callsign"), QStringLiteral("Call"));
    operatorName = box(QStringLiteral("OperatorName"), QStringLiteral("Name"));
    qth = box(QStringLiteral("QTH"), QStringLiteral("QTH"));
    rstSent = box(QStringLiteral("RSTsent"), QStringLiteral("RST sent"));
    rstReceived = box(QStringLiteral("RSTreceived"), QStringLiteral("RST rcvd"));
    serialReceived = box(QStringLiteral("RXSerialNumber"), QStringLiteral("Nr rcvd"));
    locator = box(QStringLiteral("Text2"), QStringLiteral("Locator"));
    dxccLabel = label(QStringLiteral("Label7"), QStringLiteral("DXCC"));
    dxcc = box(QStringLiteral("Text1"), QStringLiteral("DXCC"));
    info = box(QStringLiteral("Text3"), QStringLiteral("Info"));
    iota = box(QStringLiteral("Iota"), QStringLiteral("IOTA"));
    frequency = box(QStringLiteral("QSOFrequency"), QStringLiteral("QRG kHz"));
    band = named(new QComboBox, QStringLiteral("BandCombo"), QStringLiteral("Band"));
    // Qt::TabFocus: the band list takes the focus by Tab only, not by a click.
    band->setFocusPolicy(Qt::TabFocus);
    log = button(QStringLiteral("LogCmd"), QStringLiteral("Log"));
    log->setToolTip(QStringLiteral("Click to save QSO info. Or Alt+L"));
    clear = button(QStringLiteral("ClearQso"), QStringLiteral("Clear"));
    location = button(QStringLiteral("LocationButton"), QStringLiteral("Location"));
    makeUpperCaseInput(callsign);
    makeUpperCaseInput(locator);
    makeUpperCaseInput(iota);
    // The blinking caption keeps its place when hidden.
    QSizePolicy keepPlace = dxccLabel->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    dxccLabel->setSizePolicy(keepPlace);

    blinkTimer = new QTimer(this);
    blinkTimer->setObjectName(QStringLiteral("DxccBlink"));
    // Each timeout advances the flag's blink state and repaints the caption; the timer runs only
    // from raiseNewFlag until clearNewFlag.
    connect(blinkTimer, &QTimer::timeout, this, [this] {
        newFlag_.tick();
        showNewFlag();
    });

    // Enter in the callsign box has its own signal and is left out of the loop below, so it never
    // also emits enterPressed; the DXCC and frequency boxes have no Enter connection at all.
    connect(callsign, &QLineEdit::returnPressed, this, &QsoPanel::callsignEntered);
    for (QLineEdit* box : {operatorName, qth, rstSent, rstReceived, serialReceived, locator,
                           info, iota}) {
        connect(box, &QLineEdit::returnPressed, this, &QsoPanel::enterPressed);
    }
    // eventFilter watches these two boxes: focus loss in callsign, and focus loss or mouse release
    // in locator.
    callsign->installEventFilter(this);
    locator->installEventFilter(this);
    // The long boxes show their whole text as a tool-tip.
    for (QLineEdit* box : {callsign, operatorName, qth, info}) {
        // The box itself is the connection's context, so the connection ends when the box is
        // destroyed.
        connect(box, &QLineEdit::textChanged, box, [box](const QString& text) {
            box->setToolTip(text);
        });
    }

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setHorizontalSpacing(4);
    layout->setVerticalSpacing(3);
    // Each logical column takes two grid columns, caption then field: column 3 puts its caption in
    // grid column 6 and its field in 7. Only a QLabel caption becomes the field's buddy, so its
    // shortcut moves the focus to the field.
    const auto place = [layout](int row, int column, QWidget* field, QWidget* caption) {
        layout->addWidget(caption, row, column * 2, Qt::AlignRight);
        layout->addWidget(field, row, column * 2 + 1);
        if (auto* text = qobject_cast<QLabel*>(caption)) {
            text->setBuddy(field);
        }
    };
    // The caption's object name is the field's name plus "Caption", and its text is the field's
    // accessible name: Callsign gives "CallsignCaption" showing "Call".
    const auto caption = [](QWidget* field) {
        return label(field->objectName() + QStringLiteral("Caption"), field->accessibleName());
    };
    place(0, 0, callsign, caption(callsign));
    place(0, 1, operatorName, caption(operatorName));
    place(0, 2, qth, caption(qth));
    place(0, 3, locator, caption(locator));
    place(1, 0, rstSent, caption(rstSent));
    place(1, 1, rstReceived, caption(rstReceived));
    place(1, 2, serialReceived, caption(serialReceived));
    place(1, 3, iota, caption(iota));
    // DXCC uses the stored dxccLabel rather than a new caption, so that the blink can change and
    // hide it.
    place(2, 0, dxcc, dxccLabel);
    place(2, 1, band, caption(band));
    place(2, 2, frequency, caption(frequency));
    place(2, 3, info, caption(info));
    // The panel's commands in a column of their own, so the panel keeps its three rows.
    layout->addWidget(log, 0, 8);
    layout->addWidget(clear, 1, 8);
    layout->addWidget(location, 2, 8);
    // Only the field columns 1, 3, 5 and 7 stretch, so the captions keep their natural width.
    for (int column = 1; column < 8; column += 2) {
        layout->setColumnStretch(column, 1);
    }
    // The empty row 3 takes all spare height, keeping the three used rows at the top.
    layout->setRowStretch(3, 1);
}

QLineEdit* QsoPanel::boxFor(QsoField field) const {
    // The array is indexed by the field's integer value, so its order has to follow QsoField's
    // order. The frequency box has no field here.
    QLineEdit* const boxes[kQsoFieldCount] = {callsign, operatorName,   qth,  locator, rstSent,
                                              rstReceived, serialReceived, iota, info,   dxcc};
    return boxes[int(field)];
}

void QsoPanel::bind(QsoInProgress& qso) {
    for (int f = 0; f < kQsoFieldCount; ++f) {
        const QsoField field = QsoField(f);
        QLineEdit* box = boxFor(field);
        // The box is filled before its connection exists, so this first fill does not write back
        // into the value.
        box->setText(qso.text(field));
        // The box's text as it stands: an upper-casing edit may already have replaced the
        // text this signal carries.
        connect(box, &QLineEdit::textChanged, &qso,
                [&qso, field, box] { qso.setText(field, box->text()); });
    }
    // The comparison ends the round trip: typing sets the value, the value emits the same text
    // back, and nothing is set a second time.
    connect(&qso, &QsoInProgress::fieldChanged, this, [this](QsoField field, const QString& text) {
        QLineEdit* box = boxFor(field);
        if (box->text() != text) {
            box->setText(text);
            // The focused box keeps its cursor, so the user's typing position is not moved.
            if (!box->hasFocus()) {
                box->setCursorPosition(0);  // a filled-in text shows from its start
            }
        }
    });
}

void QsoPanel::raiseNewFlag() {
    newFlag_.raise();
    // The timer runs at the flag's period; calling this while already blinking restarts the timer.
    blinkTimer->start(newFlag_.periodMs());
    showNewFlag();
}

void QsoPanel::clearNewFlag() {
    newFlag_.clear();
    blinkTimer->stop();
    showNewFlag();
}

void QsoPanel::showNewFlag() {
    setCaption(dxccLabel, newFlag_.caption());
    // A hidden caption keeps its place, because the constructor set it to retain its size when
    // hidden.
    dxccLabel->setVisible(newFlag_.isLabelVisible());
}

bool QsoPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == callsign) {
        emit callsignLeft();
    } else if (watched == locator && (event->type() == QEvent::FocusOut ||
                                      event->type() == QEvent::MouseButtonRelease)) {
        emit locatorLeft();
    }
    // The filter only observes; every event still goes on to its box.
    return QWidget::eventFilter(watched, event);
}
