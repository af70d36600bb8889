// The engine and transmit pane wired the way the operating window wires them, shared by the
// engine tests.
#pragma once

#include <QElapsedTimer>
#include <QTest>

#include "modem/Modulator.h"
#include "radio/ui/TXControl.h"
#include "radio/engine/WaveFile.h"
#include "radio/engine/WinPSKX.h"

namespace engine_test {
// The engine and transmit pane wired the way the operating window wires them.
struct Station {
    WinPSKX engine;
    TXControl pane;
    QString decoded[3];  // channels -1, 0, 1
    QList<int> imd;
    int ticks = 0;
    int bestLevel = 0;
    int bestQuality = 0;
    QStringList errors;
    int mode = 0;

    // Transmissions of these tests sit at 2100 Hz, away from the usual 1500 Hz of tests that
    // may share the sound server.
    static constexpr int kHz = 2100;

    explicit Station(int modeCode) : mode(modeCode) {
        QObject::connect(&engine, &WinPSKX::charReceived,
                         [this](int code, int channel) { decoded[channel + 1] += QChar(code); });
        QObject::connect(&engine, &WinPSKX::imdMeasured, [this](int value, int channel) {
            if (channel == 0)
                imd << value;
        });
        QObject::connect(&engine, &WinPSKX::statusTick, [this] {
            ++ticks;
            bestLevel = std::max(bestLevel, engine.SignalLevel(0));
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

    // Sends a macro-like text and waits for the transmission to end completely.
    bool transmit(const QString& text, int timeoutMs) {
        pane.AddText("'start'" + text + "'stop'");
        QTest::qWait(300);
        QElapsedTimer t;
        t.start();
        while (engine.IsTransmitting() && t.elapsed() < timeoutMs) QTest::qWait(20);
        QTest::qWait(300);  // the receiver's last characters
        return engine.IsTransmitting() == 0;
    }
};

bool audioServer() {
    return qgetenv("MORVIK_TEST_AUDIO") == "1";
}

// A short PSK31 transmission as a wave file, made with the modem's own transmitter.
void writeTransmission(const QString& path, const QString& text, int hz) {
    morvik::modem::Modulator modulator(8000);
    modulator.setFrequency(hz);
    modulator.queueText(text.toStdString());
    modulator.start(morvik::modem::Mode::Bpsk31);
    modulator.requestStop();
    WaveWriter writer;
    QVERIFY(writer.open(path, 8000, false, nullptr));
    std::vector<float> block(800, 0.0f);
    writer.write(block.data(), 800);
    while (modulator.isActive()) {
        modulator.generate(block.data(), block.size());
        writer.write(block.data(), int(block.size()));
    }
    std::fill(block.begin(), block.end(), 0.0f);
    for (int i = 0; i < 5; ++i) writer.write(block.data(), int(block.size()));
}
}  // namespace engine_test
