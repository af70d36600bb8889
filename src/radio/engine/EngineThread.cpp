#include "radio/engine/EngineThread.h"

#include <pthread.h>
#include <sched.h>

EngineThread::EngineThread(TransmitFlags* flags, morvik::modem::Modulator* modulator)
    : thread_(std::make_unique<QThread>()), engine_(new ModemEngine(flags, modulator)) {
    PttLine::installTerminationGuard();
    thread_->setObjectName(QStringLiteral("morvik-engine"));
    engine_->moveToThread(thread_.get());
    thread_->start(QThread::TimeCriticalPriority);
    // Sound work wants the processor when its blocks are due; where the system allows it the
    // engine's thread gets a modest real-time priority (it never spins, so this is safe).
    post([](ModemEngine&) {
        sched_param param{};
        param.sched_priority = 10;
        pthread_setschedparam(pthread_self(), SCHED_RR, &param);
    });
}

EngineThread::~EngineThread() {
    call([](ModemEngine& e) { e.shutdown(); });
    QMetaObject::invokeMethod(
        engine_, [e = engine_] { delete e; }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}
