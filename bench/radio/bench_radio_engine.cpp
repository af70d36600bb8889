// Engine figures on the machine's sound server, printed as a table:
//  - AbortTransmit -> PTT released, and -> silence heard on the output's monitor;
//  - a typed character -> its first symbol on the air while transmitting;
//  - CPU of receiving with the waterfall shown at its normal rate.
// The acoustic figures need an output whose sound comes back on an input (the test server's
// null sink and its remapped monitor: source scripts/test-audio.sh; start_test_audio_server).
#include <QApplication>
#include <QAudioSource>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTest>
#include <QTimer>

#include <pty.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "radio/engine/WinPSKX.h"
#include "radio/ui/WaterfallView.h"

namespace {
// Listens to an input and keeps the time of the latest block louder / quieter than a level.
class Monitor : public QIODevice {
public:
    QElapsedTimer clock;
    double lastRms = 0.0;
    Monitor() {
        open(QIODevice::WriteOnly);
        clock.start();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override {
        const auto* s = reinterpret_cast<const qint16*>(data);
        const qint64 n = length / 2;
        double sum = 0.0;
        for (qint64 i = 0; i < n; ++i) sum += double(s[i]) * s[i];
        lastRms = n ? std::sqrt(sum / n) / 32768.0 : 0.0;
        return length;
    }
};

// CPU seconds per thread name, from /proc.
std::map<QString, double> threadSeconds() {
    std::map<QString, double> result;
    const double tick = double(sysconf(_SC_CLK_TCK));
    for (const QString& task :
         QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + task + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const int open = text.indexOf('('), close = text.lastIndexOf(')');
        const QString name = text.mid(open + 1, close - open - 1);
        const QStringList fields = text.mid(close + 2).split(' ');
        result[name] += (fields.value(11).toDouble() + fields.value(12).toDouble()) / tick;
    }
    return result;
}

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Waits (processing events) until the condition holds; returns the elapsed ms or -1.
template <typename F>
double waitFor(const QElapsedTimer& since, F condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (condition())
            return since.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return -1.0;
}

struct Stats {
    std::vector<double> values;
    QString text() const {
        if (values.empty())
            return "n/a";
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        return QString("median %1, max %2")
            .arg(v[v.size() / 2], 0, 'f', 0)
            .arg(v.back(), 0, 'f', 0);
    }
    double max() const {
        return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
    }
};

void row(const char* what, const QString& value, const char* target, const QString& verdict) {
    std::printf("| %-44s | %-34s | %-8s | %-6s |\n", what, qPrintable(value), target,
                qPrintable(verdict));
}

QString verdict(double value, double limit) {
    if (value < 0)
        return "n/a";
    return value < limit ? "ok" : "OVER";
}

void setUpChannels(WinPSKX& engine) {
    for (int c = 0; c < 2; ++c) {
        engine.SetChannelParameterA(c, 45);
        engine.setRxFrequency(c, 1000 + 500 * c);
        engine.SetChannelParameterB(c, 50);
        engine.EnableChannel(c, true);
        engine.SetMode(c, 0);
    }
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool sound =
        !QMediaDevices::audioOutputs().isEmpty() && !QMediaDevices::audioInputs().isEmpty();

    std::printf("| %-44s | %-34s | %-8s | %-6s |\n", "measure (ms unless stated)", "result",
                "target", "");
    std::printf("|%s|%s|%s|%s|\n", QByteArray(46, '-').constData(), QByteArray(36, '-').constData(),
                QByteArray(10, '-').constData(), QByteArray(8, '-').constData());

    // CPU of receiving with the waterfall.
    {
        WinPSKX engine;
        WaterfallView view(&engine);
        setUpChannels(engine);
        view.resize(800, 250);
        engine.setDisplayStyle(1);
        engine.setDisplayOptions(25 | 2);
        engine.show();
        if (sound)
            engine.StartSoundcard(-1, 2);
        else
            engine.StartSoundcardTest(-1, 2, 8);
        QTest::qWait(1000);
        // Three 5-second windows; the median is reported (other work on the machine shows
        // up as noise in single windows).
        std::vector<double> shares;
        QStringList split;
        for (int window = 0; window < 3; ++window) {
            const auto threads0 = threadSeconds();
            const double cpu0 = cpuSeconds();
            QElapsedTimer wall;
            wall.start();
            QEventLoop loop;  // a plain event loop, as the program runs (qWait would poll)
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            const double seconds = wall.nsecsElapsed() / 1e9;
            shares.push_back(100.0 * (cpuSeconds() - cpu0) / seconds);
            if (window == 1) {
                for (const auto& [name, used] : threadSeconds()) {
                    const double before = threads0.count(name) ? threads0.at(name) : 0.0;
                    if (used - before >= 0.01)
                        split << QString("%1 %2").arg(name).arg(100.0 * (used - before) / seconds,
                                                                0, 'f', 1);
                }
            }
        }
        std::sort(shares.begin(), shares.end());
        const double share = shares[1];
        engine.StopSoundcard();
        row(sound ? "CPU, receiving + waterfall (live), % core"
                  : "CPU, receiving + waterfall (test mode), %",
            QString("%1 (windows %2, %3, %4)")
                .arg(share, 0, 'f', 1)
                .arg(shares[0], 0, 'f', 1)
                .arg(shares[1], 0, 'f', 1)
                .arg(shares[2], 0, 'f', 1),
            "< 5", verdict(share, 5.0));
        row("  of which per thread, %", split.join(", "), "", "");
    }

    if (!sound) {
        row("AbortTransmit -> PTT released", "n/a (no sound server)", "< 150", "n/a");
        row("AbortTransmit -> silence on the monitor", "n/a (no sound server)", "< 150", "n/a");
        row("typed character -> first symbol on air", "n/a (no sound server)", "< 300", "n/a");
        return 0;
    }

    int master = -1, slave = -1;
    char name[256] = {};
    const bool havePty = openpty(&master, &slave, name, nullptr, nullptr) == 0;

    WinPSKX engine;
    setUpChannels(engine);
    engine.setTxFrequency(1000);
    if (havePty)
        engine.SetupPttDevice(QString::fromLatin1(name), 3);
    engine.setTransmitDevice(-1);
    engine.StartSoundcard(-1, 2);

    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    QAudioSource source(QMediaDevices::defaultAudioInput(), format);
    source.setBufferSize(160);  // 10 ms blocks
    Monitor monitor;
    source.start(&monitor);
    QTest::qWait(1500);

    Stats keyDown, toPtt, toSilence, typed, echo;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        engine.StartTransmit(3);  // TUNE: a carrier from the first sample
        keyDown.values.push_back(waitFor(
            t, [&] { return monitor.lastRms > 0.05; }, 2000));
        QTest::qWait(700);
        t.restart();
        engine.AbortTransmit();
        toPtt.values.push_back(waitFor(
            t, [&] { return !engine.pttKeyed(); }, 2000));
        toSilence.values.push_back(waitFor(
            t, [&] { return monitor.lastRms < 0.01; }, 2000));
        engine.ClearTransmitBuffer();
        QTest::qWait(500);
    }

    // Typed characters while an idle BPSK31 transmission runs: the engine echoes each
    // character (channel -1) when its first symbol is generated; what the output still holds
    // ahead of it is the key-down delay measured above (which includes the monitor's own
    // capture delay, so the sum is an upper bound).
    double echoedAt = -1;
    QElapsedTimer typedClock;
    QObject::connect(&engine, &WinPSKX::charReceived, [&](int, int channel) {
        if (channel == -1 && echoedAt < 0)
            echoedAt = typedClock.nsecsElapsed() / 1e6;
    });
    engine.StartTransmit(0);
    QTest::qWait(1500);  // past the preamble: idle reversals
    std::vector<double> sortedKeyDown = keyDown.values;
    std::sort(sortedKeyDown.begin(), sortedKeyDown.end());
    const double outputDelay = sortedKeyDown[sortedKeyDown.size() / 2];
    for (int i = 0; i < 8; ++i) {
        echoedAt = -1;
        typedClock.start();
        engine.SendChar('e');
        waitFor(
            typedClock, [&] { return echoedAt >= 0; }, 2000);
        echo.values.push_back(echoedAt);
        typed.values.push_back(echoedAt + outputDelay);
        QTest::qWait(300 + 37 * i);  // land at different points of the symbol clock
    }
    engine.AbortTransmit();
    engine.StopSoundcard();
    source.stop();

    row("StartTransmit -> carrier on the monitor", keyDown.text(), "-", "");
    row("AbortTransmit -> PTT released", toPtt.text(), "< 150", verdict(toPtt.max(), 150));
    row("AbortTransmit -> silence on the monitor", toSilence.text(), "< 150",
        verdict(toSilence.max(), 150));
    row("typed character -> symbol generated", echo.text(), "-", "");
    row("typed character -> first symbol on air", typed.text(), "< 300", verdict(typed.max(), 300));
    if (havePty) {
        ::close(master);
        ::close(slave);
    }
    return 0;
}
