#include "radio/operating/BandChoice.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>

#include "core/Session.h"
#include "radio/model/BandList.h"
#include "radio/operating/TypingBox.h"
#include "radio/ui/EditBand.h"

BandChoice::BandChoice(const Controls& controls, TypingBox& typing, Session& session,
                       QObject* parent)
    : QObject(parent), c_(controls), typing_(typing), session_(session) {
    connect(c_.bandCombo, &QComboBox::activated, this, &BandChoice::chooseBand);
    connect(c_.editBand, &QAbstractButton::clicked, this, &BandChoice::openBandEditor);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), c_.bandCombo);
        enter->setContext(Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, &typing_, &TypingBox::focus);
    }
}

void BandChoice::chooseBand(int index) {
    c_.qsoFrequency->setText(c_.bands->frequencyOf(index));
    session_.write(QStringLiteral("Setup"), QStringLiteral("Band"), QString::number(index));
    typing_.focus();
}

void BandChoice::openBandEditor() {
    if (!editor_)
        editor_ = new EditBand(c_.bands, typing_.box(), c_.bandCombo->window());
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
}
