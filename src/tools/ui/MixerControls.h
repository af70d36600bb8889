#pragma once

#include <QObject>

#include <memory>

#include "tools/Mixer.h"

class ToolsPage;
class QWidget;

// The two level sliders and mute boxes on a mixer. A machine without a usable mixer still runs:
// the controls are disabled and the line-name label says why.
class MixerControls : public QObject {
    Q_OBJECT
public:
    MixerControls(ToolsPage* page, std::unique_ptr<Mixer> mixer, QWidget* dialogParent);

    // Opens the mixer of `device` and shows its levels (each time the main window is activated).
    bool setUp(const QString& device);
    Mixer* mixer() const { return mixer_.get(); }

private:
    void enable(bool on);

    ToolsPage* page_;
    std::unique_ptr<Mixer> mixer_;
    QWidget* dialogParent_;
};
