#include "radio/operating/ReceiveRouter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "radio/engine/WinPSKX.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/RXControl.h"

ReceiveRouter::ReceiveRouter(const Controls& controls, TypingBox& typing, QObject* parent)
    : QObject(parent), c_(controls), typing_(typing) {
    connect(c_.engine, &WinPSKX::charReceived, this, &ReceiveRouter::characterReceived);
    connect(c_.engine, &WinPSKX::imdMeasured, this, &ReceiveRouter::imdMeasured);
    connect(c_.clearTrx, &QAbstractButton::clicked, this, &ReceiveRouter::clearChannel1);
    connect(c_.autoTextOk, &QAbstractButton::clicked, this, [this] { autoFind_ = true; });
}

void ReceiveRouter::characterReceived(int code, int channel) {
    if (channel == -1 || channel == 0)
        c_.pane1->AddChar(code);
    else if (channel == 1)
        c_.pane2->AddChar(code);
    if (channel != 0)
        return;
    const ReceivedTextCapture::Step step = capture_.feed(code);
    if (!step.savedText.isEmpty()) {
        // the saved text grows at its end instead of being rewritten whole
        QTextCursor cursor(c_.saveText->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(step.savedText);
    }
    if (step.completedLine) {
        c_.textCheck->setText(*step.completedLine);
        if (autoFind_)
            emit autotextLine(*step.completedLine);
    }
}

void ReceiveRouter::imdMeasured(int value, int channel) {
    if (channel == 0)
        c_.imdValue->setText(QString::number(value));
}

void ReceiveRouter::clearChannel1() {
    c_.pane1->ClearPane();
    c_.saveText->clear();
    c_.imdValue->clear();
    typing_.focus();
}

QString ReceiveRouter::savedText() const {
    return c_.saveText->toPlainText();
}
