/*
 * Builds the macro button grid and relays clicks and right-click menu choices as signals carrying
 * the button index 0-7. The grid holds no macros itself. showBank changes the eight captions,
 * their screen-reader names and the button colour together whenever another bank is shown.
 */
#include "macros/ui/MacroButtonBar.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "widgets/ControlFactory.h"

using namespace ControlFactory;

MacroButtonBar::MacroButtonBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MacroButtons"));
    // Two rows of four, F5-F8 over F9-F12; the set name and the two buttons at their right.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Index i goes to row i / 4, column i % 4: index 5 sits at row 1, column 1 and is named F10.
    for (int i = 0; i < 8; ++i) {
        QPushButton* b = button(QStringLiteral("MacroButton%1").arg(i), QString());
        // An empty caption still needs a name a screen reader can say.
        b->setAccessibleName(QStringLiteral("F%1").arg(i + 5));
        b->setToolTip(QStringLiteral("RightClick to edit/load/save macros"));
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        b->setAutoFillBackground(true);
        // Each lambda captures i by value, so each button reports its own index.
        connect(b, &QPushButton::clicked, this, [this, i] { emit macroClicked(i); });
        connect(b, &QWidget::customContextMenuRequested, this,
                [this, i, b](const QPoint& at) { openMenu(i, b->mapToGlobal(at)); });
        buttons_[i] = b;
        layout->addWidget(b, i / 4, i % 4);
    }
    label24_ = label(QStringLiteral("Label24"), QString());
    editMacros_ = button(QStringLiteral("Macrosettings"), QStringLiteral("Edit Macro"));
    sendFile_ = button(QStringLiteral("Short02"), QStringLiteral("Send text from file"));
    sendFile_->setToolTip(QStringLiteral("Send a file"));
    layout->addWidget(editMacros_, 0, 4);
    layout->addWidget(label24_, 0, 5);
    // Spans two columns under "Edit Macro" and the set name.
    layout->addWidget(sendFile_, 1, 4, 1, 2);
}

void MacroButtonBar::showBank(const std::array<QString, 8>& titles, const QColor& colour) {
    for (int i = 0; i < 8; ++i) {
        QPushButton* b = buttons_[i];
        b->setText(titles[i]);
        // A blank title falls back to the F-key name the constructor set.
        b->setAccessibleName(titles[i].isEmpty() ? QStringLiteral("F%1").arg(i + 5) : titles[i]);
        QPalette palette = b->palette();
        palette.setColor(QPalette::Button, colour);
        b->setPalette(palette);
    }
}

void MacroButtonBar::openMenu(int index, const QPoint& at) {
    // The menu lives on the stack. exec blocks until a choice or a dismiss, so the chosen action's
    // lambda emits its signal before the menu is destroyed.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MacroMenu"));
    menu.addAction(QStringLiteral("Edit macro"), this, [this, index] { emit editRequested(index); });
    menu.addAction(QStringLiteral("Load macro set"), this, [this] { emit loadSetRequested(); });
    menu.addAction(QStringLiteral("Save macro set"), this, [this] { emit saveSetRequested(); });
    menu.addSeparator();
    // Choosing this entry does nothing; it only shows which button the menu belongs to.
    menu.addAction(buttons_[index]->text());  // the caption alone, no action
    menu.exec(at);
}
