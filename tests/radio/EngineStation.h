// The engine and transmit pane wired the way the operating window wires them, shared by the
// engine tests.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

#include "modem/Modulator.h"
#include "radio/engine/WaveFile.h"
#include "radio/engine/WinPSKX.h"
#include "radio/ui/TXControl.h"
#include "radio/ui/WaterfallView.h"

namespace engine_test {
// The engine and transmit pane wired the way the operating window wires them, with the
// engine's display view.
//
// Time: with manualClock() the engine runs on a manual clock (runs without a capture device
// and the test mode) and run() moves it on by sound time, so what a test counts does not
// depend on the machine's load. Otherwise (the sound server's devices) run() and runUntil()
// wait in real time.
struct Station {
    WinPSKX engine;
    WaterfallView view{&engine};
    TXControl pane;
    QString decoded[3];  // channels -1, 0, 1
    QList<int> imd;
    int ticks = 0;
    int bestLevel = 0;
    int bestQuality = 0;
    QStringList errors;
    int mode = 0;
    bool manual = false;

    // Transmissions of these tests sit at 2100 Hz, away from the usual 1500 Hz of tests that
    // may share the sound server.
    static constexpr int kHz = 2100;
    static constexpr int kStepMs = 32;  // sound per manual step: a display row

    explicit Station(int modeCode) : mode(modeCode) {
        QObject::connect(&engine, &WinPSKX::charReceived,
                         [this](int code, int channel) { decoded[channel + 1] += QChar(code); });
        QObject::connect(&engine, &WinPSKX::imdMeasured, [this](int value, int channel) {
            if (channel == 0)
                imd << value;
        });
        QObject::connect(&engine, &WinPSKX::statusTick, [this](const EngineStatus& status) {
            ++ticks;
            bestLevel = std::max(bestLevel, status.signalLevel[0]);
            int value = 0;
            engine.ReadChannelValue(0, value);
            bestQuality = std::max(bestQuality, value);
        });
        QObject::connect(&engine, &WinPSKX::errorMessage,
                         [this](const QString& m) { errors << m; });
        QObject::connect(&pane, &TXControl::textWaiting, [this] {
            while (pane.PendingCount() > 0) engine.SendChar(pane.NextChar(), false);
        });
        QObject::connect(&pane, &TXControl::startMarkerReached,
                         [this] { engine.StartTransmit(mode); });
        QObject::connect(&pane, &TXControl::stopMarkerReached, [this] { engine.StopTransmit(); });
        for (int c = 0; c < 2; ++c) {
            engine.SetChannelParameterA(c, 45);
            engine.setRxFrequency(c, kHz);
            engine.SetChannelParameterB(c, 50);
            engine.EnableChannel(c, true);
            engine.SetMode(c, modeCode);
        }
        engine.setTxFrequency(kHz);
    }

    void manualClock() {
        engine.useManualClock(true);
        manual = true;
    }

    // Lets `ms` of sound pass (manual clock) or waits that long.
    void run(int ms) {
        if (!manual) {
            QTest::qWait(ms);
            return;
        }
        for (int done = 0; done < ms; done += kStepMs) step();
    }

    // Runs until `condition` holds, for at most `ms` of sound (manual) or of real time.
    bool runUntil(const std::function<bool()>& condition, int ms) {
        QElapsedTimer t;
        t.start();
        for (int done = 0; !condition(); done += kStepMs) {
            if (manual ? done >= ms : t.elapsed() >= ms)
                return condition();
            if (manual)
                step();
            else
                QTest::qWait(20);
        }
        return true;
    }

    // Sends a macro-like text and waits for the transmission to end completely, and for the
    // receivers' decision delay.
    bool transmit(const QString& text, int timeoutMs) {
        pane.AddText("'start'" + text + "'stop'");
        if (!runUntil([this] { return engine.IsTransmitting() != 0; }, 2000))
            return false;
        const bool ended = runUntil([this] { return engine.IsTransmitting() == 0; }, timeoutMs);
        run(300);
        return ended;
    }

private:
    void step() {
        engine.advanceClock(kStepMs);
        QCoreApplication::sendPostedEvents();  // the engine's signals and the pane's steps
        QCoreApplication::processEvents();
    }
};

inline bool audioServer() {
    return qgetenv("MORVIK_TEST_AUDIO") == "1";
}

// A short PSK31 transmission as samples, made with the modem's own transmitter.
inline std::vector<float> transmission(const QString& text, int hz) {
    morvik::modem::Modulator modulator(8000);
    modulator.setFrequency(hz);
    modulator.queueText(text.toStdString());
    modulator.start(morvik::modem::Mode::Bpsk31);
    modulator.requestStop();
    std::vector<float> samples(800, 0.0f);
    std::vector<float> block(800, 0.0f);
    while (modulator.isActive()) {
        modulator.generate(block.data(), block.size());
        samples.insert(samples.end(), block.begin(), block.end());
    }
    samples.resize(samples.size() + 4000, 0.0f);
    return samples;
}

// The same as a 16-bit wave file.
inline void writeTransmission(const QString& path, const QString& text, int hz) {
    const std::vector<float> samples = transmission(text, hz);
    WaveWriter writer;
    QVERIFY(writer.open(path, 8000, false, nullptr));
    writer.write(samples.data(), int(samples.size()));
}
}  // namespace engine_test
