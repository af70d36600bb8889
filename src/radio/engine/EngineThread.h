#pragma once

#include <QMetaObject>
#include <QThread>

#include <memory>

#include "radio/engine/ModemEngine.h"

// Owns the engine's thread and the ModemEngine living on it: starts both (the thread with a
// modest real-time priority where the system allows it), hands calls over, and on destruction
// stops the sound and releases the PTT on that thread before it ends.
class EngineThread {
public:
    EngineThread(TransmitFlags* flags, morvik::modem::Modulator* modulator);
    ~EngineThread();
    EngineThread(const EngineThread&) = delete;
    EngineThread& operator=(const EngineThread&) = delete;

    ModemEngine* engine() const { return engine_; }

    // Runs `call(ModemEngine&)` on the engine's thread, in order with every other call.
    template <typename F>
    void post(F&& fn) {
        QMetaObject::invokeMethod(
            engine_, [e = engine_, c = std::forward<F>(fn)]() mutable { c(*e); },
            Qt::QueuedConnection);
    }
    // The same, waiting until it has run.
    template <typename F>
    void call(F&& fn) {
        QMetaObject::invokeMethod(
            engine_, [e = engine_, &fn] { fn(*e); }, Qt::BlockingQueuedConnection);
    }

private:
    std::unique_ptr<QThread> thread_;
    ModemEngine* engine_ = nullptr;
};
