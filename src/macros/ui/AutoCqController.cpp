/*
 * Links the Auto CQ tick box, counter and pause fields and a one-second timer to an AutoCq state
 * object, which decides when to call CQ again. Ticking the box asks for the CQ function key until
 * a valid answer or a cancel. Transmission start, abort and unticking stop the timer. The end of a
 * transmission starts it only while the state reports pausing. Each tick runs only while nothing
 * transmits. It passes the signal level, squelch and both field texts to the state and presses the
 * CQ macro when the state answers SendCq.
 */
#include "macros/ui/AutoCqController.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "core/SettingsStore.h"

AutoCqController::AutoCqController(Controls controls,
                                   std::function<std::pair<int, int>()> signalAndSquelch,
                                   std::function<bool()> transmitting,
                                   std::function<void(int)> sendCq,
                                   std::function<void()> focusTyping, QWidget* dialogParent)
    : QObject(dialogParent),
      controls_(controls),
      signalAndSquelch_(std::move(signalAndSquelch)),
      transmitting_(std::move(transmitting)),
      sendCq_(std::move(sendCq)),
      focusTyping_(std::move(focusTyping)),
      dialogParent_(dialogParent) {
    // One tick a second; tick() runs only while this timer does.
    controls_.pauseTimer->setInterval(1000);
    connect(controls_.pauseTimer, &QTimer::timeout, this, &AutoCqController::tick);
    connect(controls_.autoCqOn, &QCheckBox::clicked, this, &AutoCqController::onTickBoxClicked);
    connect(controls_.counter, &QLineEdit::returnPressed, this, [this] {
        // Enter replaces the field's text with AutoCq::cappedCount of it, then gives the keys back
        // to the typing box.
        controls_.counter->setText(AutoCq::cappedCount(controls_.counter->text()));
        focusTyping_();
    });
    connect(controls_.pause, &QLineEdit::returnPressed, this, [this] {
        controls_.pause->setText(AutoCq::raisedPause(controls_.pause->text()));
        focusTyping_();
    });
}

void AutoCqController::onTickBoxClicked(bool ticked) {
    if (!ticked) {
        cq_.switchOff();
        controls_.pauseTimer->stop();
        return;
    }
    // The state is marked ticked before the dialog, so a cancelled dialog still leaves it ticked.
    cq_.setTicked();
    while (true) {
        bool ok = false;
        const QString answer = QInputDialog::getText(dialogParent_, kProductName,
                                                     QStringLiteral("Input the F# for the CQ call"),
                                                     QLineEdit::Normal, QString(), &ok);
        // An answer that functionKeyFromAnswer rejects leads to another prompt. Only cancel or an
        // empty answer leave without arming.
        if (!ok || answer.isEmpty()) {
            return;  // the box stays ticked with the earlier choice
        }
        if (const std::optional<int> key = AutoCq::functionKeyFromAnswer(answer)) {
            cq_.arm(*key);
            QMessageBox::information(dialogParent_, kProductName,
                                     QStringLiteral("Auto CQ is ON and will start when you push your F") +
                                         QString::number(*key) + QStringLiteral(" button"));
            break;
        }
    }
    // Reached only after arming; the early return above leaves the timer as it was.
    controls_.pauseTimer->stop();
}

void AutoCqController::transmissionStarted() {
    cq_.transmissionStarted();
    controls_.pauseTimer->stop();
}

void AutoCqController::transmissionEnded() {
    // With the box unticked, a finished transmission changes no state and starts no timer.
    if (!controls_.autoCqOn->isChecked()) {
        return;
    }
    cq_.transmissionEnded();
    if (cq_.isPausing()) {
        controls_.pauseTimer->start();
    }
}

void AutoCqController::abort() {
    cq_.abort();
    controls_.pauseTimer->stop();
}

void AutoCqController::tick() {
    // The timer keeps running; each tick is skipped until transmitting_ reports false.
    if (transmitting_()) {
        return;  // the pause listens only while nothing goes out
    }
    const auto [signal, squelch] = signalAndSquelch_();
    const AutoCq::Tick result =
        cq_.tick(signal, squelch, controls_.pause->text(), controls_.counter->text());
    // The timer stops once the state leaves its pause, before the CQ is sent. Only
    // transmissionEnded restarts it.
    if (!cq_.isPausing()) {
        controls_.pauseTimer->stop();
    }
    if (result == AutoCq::Tick::SendCq) {
        sendCq_(cq_.cqMacro());
    }
    focusTyping_();
}
