#include "radio/operating/WindowShortcuts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>

#include "radio/operating/OperatingFiles.h"
#include "radio/operating/TransmitControl.h"
#include "radio/operating/TypingBox.h"

namespace {
// A key's own action works with Shift or Ctrl held too; those pick the macro bank first.
const std::pair<Qt::KeyboardModifiers, int> kBanks[] = {
    {Qt::NoModifier, 0}, {Qt::ShiftModifier, 1}, {Qt::ControlModifier, 2}};
}  // namespace

WindowShortcuts::WindowShortcuts(const Controls& controls, TransmitControl& transmit,
                                 OperatingFiles& files, TypingBox& typing, QObject* parent)
    : QObject(parent), c_(controls), typing_(typing) {
    for (const auto& [modifiers, bank] : kBanks) {
        const auto withBank = [this, bank = bank](std::function<void()> action) {
            return [this, bank, action] {
                if (bank != 0)
                    emit macroBankRequested(bank);
                action();
            };
        };
        const int held = modifiers.toInt();
        add(QKeySequence(held | Qt::Key_Escape), withBank([&transmit] { transmit.Abort_Click(); }));
        add(QKeySequence(held | Qt::Key_F1), withBank([&transmit] { transmit.Start_Click(); }));
        add(QKeySequence(held | Qt::Key_F2), withBank([&transmit] { transmit.Stop_Click(); }));
        add(QKeySequence(held | Qt::Key_F4), withBank([&files] { files.captureWindow(); }));
        for (int button = 0; button < 8; ++button)
            add(QKeySequence(held | (Qt::Key_F5 + button)),
                [this, button, bank = bank] { macroKey(button, bank); });
    }
    for (const int key :
         {Qt::Key_L, Qt::Key_P, Qt::Key_C, Qt::Key_S, Qt::Key_R, Qt::Key_N, Qt::Key_W, Qt::Key_Q})
        add(QKeySequence(Qt::AltModifier | key), [this, key] { altLetter(key); });
}

void WindowShortcuts::add(const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, c_.window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

void WindowShortcuts::macroKey(int button, int bank) {
    emit macroBankRequested(bank);
    emit macroKeyPressed(button);
    typing_.focus();
}

void WindowShortcuts::altLetter(int key) {
    emit altKeyUsed();
    switch (key) {
        case Qt::Key_L:
            emit logRequested();
            break;
        case Qt::Key_P:
            c_.callsign->setText(c_.callsign->text() + QStringLiteral("/p"));
            break;
        default:
            captureTyped(key);
            break;
    }
    typing_.focus();
}

void WindowShortcuts::captureTyped(int key) {
    const QString typed = typing_.box()->text();
    switch (key) {
        case Qt::Key_C: {
            const QString callsign = typed.toUpper();
            c_.callsign->setText(callsign);
            c_.dxccLabel->setText(QStringLiteral("DXCC"));
            emit callsignCaptured(callsign);
            break;
        }
        case Qt::Key_S:
            c_.rstSent->setText(typed);
            break;
        case Qt::Key_R:
            c_.rstReceived->setText(typed);
            break;
        case Qt::Key_N:
            c_.serialReceived->setText(typed);
            break;
        case Qt::Key_W:
            c_.locator->setText(typed);
            emit locatorCaptured(typed);
            break;
        case Qt::Key_Q:
            c_.saveText->setVisible(!c_.saveText->isVisible());
            break;
        default:
            return;
    }
    // The typing box had already queued the captured text: take it back out.
    typing_.takeBack();
}
