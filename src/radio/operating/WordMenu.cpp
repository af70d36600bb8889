#include "radio/operating/WordMenu.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "radio/model/OperatingRules.h"
#include "radio/operating/TypingBox.h"

WordMenu::WordMenu(QWidget* window, TypingBox& typing, QObject* parent)
    : QObject(parent), menu_(new QMenu(window)) {
    menu_->setObjectName(QStringLiteral("WordMenu"));
    title_ = menu_->addAction(QString());
    title_->setEnabled(false);
    menu_->addSeparator();
    connect(menu_, &QMenu::aboutToHide, this, [this, &typing] {
        // the menu's own action runs first, then the typing box gets the keys again
        QTimer::singleShot(0, &typing, &TypingBox::focus);
    });
}

void WordMenu::wordChosen(const QString& word) {
    selectedWord_ = OperatingRules::pickedWord(word);
    title_->setText(selectedWord_);
    emit wordSelected(selectedWord_);
    menu_->popup(QCursor::pos());
}
