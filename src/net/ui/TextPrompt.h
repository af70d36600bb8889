#pragma once

#include <QString>
#include <functional>

class QWidget;

// A window-modal one-line prompt that does not block: answered(text) runs on OK only, so a
// cancelled prompt changes nothing. The dialog carries objectName, so tests and screen
// readers find it; its accessible name is the prompt text.
void askText(QWidget* parent, const QString& objectName, const QString& title,
             const QString& label, std::function<void(const QString&)> answered,
             bool password = false);
