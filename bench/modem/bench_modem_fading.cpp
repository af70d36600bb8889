// Character error rate on the two-path Watterson HF channel: BPSK31, QPSK31 and PSK63 over the
// good, moderate, poor, flutter and NVIS-disturbed presets at +10, 0 and -5 dB (SNR in
// 2500 Hz on the mean faded power), each cell the mean and the worst of several fading and
// noise seeds. Writes cer_fading.png with the white-noise curves beside the faded ones.
//
// Options for quick looks while tuning: --modes bpsk31,psk63 --presets moderate,poor
// --snrs 10,0 --seeds 2 --start-loss --detect auto|coherent|differential --afc on|off --squelch N
// --show (print each copy); the preset "awgn" is white noise alone.

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

#include "CerPlot.h"
#include "ModemBenchSupport.h"
#include "modem/WattersonChannel.h"

using namespace bench;

namespace {

constexpr double kRate = 8000.0;
constexpr double kChannel = 1000.0;
bool afc = true;
bool showCopy = false;  // --show: print each copy
int squelch = 25;       // the operating window's start value; --squelch N for a look without it

struct ModeRow {
    const char* key;
    const char* label;
    Mode mode;
    QColor colour;
};

const ModeRow kModes[] = {
    {"bpsk31", "BPSK31", Mode::Bpsk31, QColor(0, 90, 200)},
    {"qpsk31", "QPSK31 USB", Mode::QpskUsb, QColor(200, 40, 40)},
    {"psk63", "PSK63", Mode::Psk63, QColor(0, 150, 60)},
};

struct Cell {
    double mean = 0.0;
    double worst = 0.0;
};

// CER of one transmission through the preset (or white noise alone when preset is null).
double runOnce(const std::string& text, const std::vector<float>& signal, Mode mode,
               const WattersonChannel::Preset* preset, double snrDb, unsigned seed,
               Detection detection) {
    const auto faded = preset ? WattersonChannel(kRate, *preset, seed).apply(signal) : signal;
    const auto audio = withNoise(faded, snrDb, kRate, 1.0, 1000 + seed);
    const std::string got = receive(audio, mode, kChannel, afc, squelch, kRate, detection);
    if (showCopy)
        std::printf("\n[%s]\n", got.c_str());
    return static_cast<double>(editDistance(got, text)) / text.size();
}

Cell measure(const std::string& text, const std::vector<float>& signal, Mode mode,
             const WattersonChannel::Preset* preset, double snrDb, int seeds, Detection detection) {
    Cell cell;
    for (int s = 1; s <= seeds; ++s) {
        const double cer = runOnce(text, signal, mode, preset, snrDb, s, detection);
        cell.mean += cer / seeds;
        cell.worst = std::max(cell.worst, cer);
    }
    return cell;
}

QStringList listOption(const QStringList& args, const QString& name, const QStringList& all) {
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].split(',') : all;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QStringList allPresets;
    for (const auto& p : WattersonChannel::presets()) allPresets << p.name;
    const QStringList modes = listOption(args, "--modes", {"bpsk31", "qpsk31", "psk63"});
    const QStringList presets = listOption(args, "--presets", allPresets);
    const QStringList snrs = listOption(args, "--snrs", {"10", "0", "-5"});
    const int seeds = listOption(args, "--seeds", {"8"}).first().toInt();
    const QString detect = listOption(args, "--detect", {"auto"}).first();
    const Detection detection = detect == "coherent"       ? Detection::Coherent
                                : detect == "differential" ? Detection::Differential
                                                           : Detection::Auto;
    showCopy = args.contains("--show");
    afc = listOption(args, "--afc", {"on"}).first() == "on";
    squelch = listOption(args, "--squelch", {"25"}).first().toInt();
    const bool full = !args.contains("--modes") && !args.contains("--presets") &&
                      !args.contains("--snrs") && !args.contains("--seeds");

    const std::string text = qsoText(290);
    std::printf(
        "Character error rate on the Watterson channel, %zu characters, carrier %g Hz, AFC on,"
        " squelch %d, detection %s\n",
        text.size(), kChannel, squelch, qPrintable(detect));
    std::printf(
        "Each cell: mean / worst of %d fading and noise seeds; SNR in 2500 Hz on the mean"
        " faded power\n\n",
        seeds);
    std::printf("%-12s %-9s", "mode", "preset");
    for (const auto& s : snrs) std::printf(" %15s", qPrintable(s + " dB"));
    std::printf("\n");
    std::vector<CerCurve> curves;
    for (const ModeRow& m : kModes) {
        if (!modes.contains(m.key))
            continue;
        const auto signal = transmit(text, m.mode, kChannel, kRate);
        for (const auto& name : presets) {
            const auto* preset = WattersonChannel::preset(qPrintable(name));
            if (!preset && name != "awgn")
                continue;
            // One line style per preset, the mode's colour lighter for the later ones.
            static const Qt::PenStyle kStyles[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                   Qt::DashDotDotLine, Qt::DashLine};
            const int index = static_cast<int>(presets.indexOf(name)) % 5;
            CerCurve curve{QString("%1 %2").arg(m.label, name),
                           m.colour.lighter(100 + 25 * index),
                           {},
                           kStyles[index]};
            std::printf("%-12s %-9s", m.label, qPrintable(name));
            for (const auto& s : snrs) {
                const Cell c =
                    measure(text, signal, m.mode, preset, s.toDouble(), seeds, detection);
                std::printf("  %5.1f%% /%5.1f%%", 100 * c.mean, 100 * c.worst);
                std::fflush(stdout);
                curve.points.push_back({s.toDouble(), c.mean});
            }
            std::printf("\n");
            std::sort(curve.points.begin(), curve.points.end());
            curves.push_back(curve);
        }
    }
    if (full || args.contains("--start-loss")) {
        // Start of copy on a faded path: characters lost among the first 40 with the carrier
        // 7 Hz off the channel frequency, at +10 dB.
        const std::string startText = qsoText(200);
        const size_t head = 40;
        std::printf(
            "\nCharacters lost in the first %zu after key-up at +10 dB, carrier 7 Hz off,"
            " AFC on (mean / worst of %d seeds; target <= 1)\n",
            head, seeds);
        std::printf("%-12s %-9s %12s\n", "mode", "preset", "lost");
        for (const ModeRow& m : kModes) {
            if (!modes.contains(m.key))
                continue;
            const auto signal = transmit(startText, m.mode, kChannel + 7, kRate);
            for (const char* name : {"moderate", "poor"}) {
                double lost = 0.0, worst = 0.0;
                for (int s = 1; s <= seeds; ++s) {
                    const auto faded =
                        WattersonChannel(kRate, *WattersonChannel::preset(name), 500 + s)
                            .apply(signal);
                    const auto audio = withNoise(faded, 10.0, kRate, 1.0, 600 + s);
                    const std::string got =
                        receive(audio, m.mode, kChannel, afc, squelch, kRate, detection);
                    const double l = static_cast<double>(lostAtStart(got, startText, head));
                    if (showCopy)
                        std::printf("[%s]\n", got.substr(0, 60).c_str());
                    lost += l / seeds;
                    worst = std::max(worst, l);
                }
                std::printf("%-12s %-9s %6.1f / %3.0f\n", m.label, name, lost, worst);
            }
        }
    }
    std::printf(
        "\nTargets: mean <= 1%% at +10 dB and <= 3%% at 0 dB on moderate and poor;"
        " flutter <= 20%% and NVIS <= 5%% at +10 dB\n");
    if (full) {
        // The white-noise curves for comparison, over the same text.
        for (const ModeRow& m : kModes) {
            const auto signal = transmit(text, m.mode, kChannel, kRate);
            CerCurve curve{QString("%1 white noise").arg(m.label), m.colour, {}};
            for (double snr : {-14.0, -12.0, -10.0, -8.0, -6.0, -4.0}) {
                curve.points.push_back(
                    {snr, measure(text, signal, m.mode, nullptr, snr, 4, detection).mean});
            }
            curves.push_back(curve);
        }
        plotCer(curves,
                {"Morvik PSK modem: character error rate, white noise and Watterson fading (mean)",
                 "SNR in 2500 Hz (dB); below 0.01 % plotted at the floor", -16, 12, 4, 1000, 300},
                "cer_fading.png");
        std::printf("plot: cer_fading.png\n");
    }
    return 0;
}
