#pragma once

// The main window as the operator finds it, for the tests that go on the air through it.

#include <QLineEdit>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/Main.h"
#include "radio/engine/WinPSKX.h"
#include "radio/operating/OperatorWindowFixture.h"

// A test's main window in its own program folder, with the window's controls by object name.
class MainWindowTest : public QObject {
protected:
    std::unique_ptr<QTemporaryDir> folder_;
    Main* main_ = nullptr;

    template <typename T = QLineEdit>
    T* child(const char* name) {
        return windowControl<T>(main_, name);
    }

    // Loads the window in the prepared program folder, shows it and makes it the active
    // window (the function keys need that).
    bool openWindow() {
        main_ = new Main;
        main_->load();
        main_->show();
        main_->activateWindow();
        return QTest::qWaitForWindowActive(main_);
    }
    // Stops whatever the engine runs, closes the window and removes the folder.
    void closeWindow() {
        if (main_) {
            child<WinPSKX>("WinPSKX1")->StopSoundcard();
            delete main_;
            main_ = nullptr;
        }
        folder_.reset();
    }
};
