// Character error rate of the real modulator and demodulator against SNR (white Gaussian noise,
// SNR = signal power / noise power in a 2500 Hz bandwidth), for BPSK31, QPSK31 and PSK63, on
// the channel frequency and 7 Hz off it (AFC on); BPSK31 beside a 10 dB stronger neighbour
// 50 Hz away; and the transmit spectrum 100 Hz from the carrier. Writes cer_vs_snr.png.
// With --start-loss it prints only the characters lost at the start of a transmission.

#include <QColor>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <map>

#include <fftw3.h>

#include "CerPlot.h"
#include "ModemBenchSupport.h"

using namespace bench;

namespace {

// Sample rate in Hz used both to build the transmitted audio and to run the receiver.
constexpr double kRate = 8000.0;
// The receiver is always tuned here; the offset cases transmit at kChannel + 7 Hz and rely on AFC
// to pull in.
constexpr double kChannel = 1000.0;
constexpr int kSquelch = 25;

double measureCer(const std::string& text, const std::vector<float>& wanted, double wantedPower,
                  const std::vector<float>* neighbour, Mode mode, double snrDb, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    // The noise level comes from the wanted signal's power alone, so a neighbour adds interference
    // without changing the stated SNR.
    const float sigma = static_cast<float>(noiseSigma(wantedPower, snrDb, kRate));
    // One second (8000 samples) of noise before the signal and 1.5 s (12000 samples) after it give
    // the receiver noise-only audio to start on and time to finish its last characters.
    const size_t lead = static_cast<size_t>(kRate), trail = static_cast<size_t>(1.5 * kRate);
    std::vector<float> audio(lead + wanted.size() + trail);
    for (size_t i = 0; i < audio.size(); ++i) {
        float x = sigma * gauss(rng);
        if (i >= lead && i - lead < wanted.size()) {
            x += wanted[i - lead];
        }
        // The neighbour is added from sample 0, not after the lead, so it starts one second before
        // the wanted signal and is cut off where the audio ends.
        if (neighbour && i < neighbour->size()) {
            x += (*neighbour)[i];
        }
        audio[i] = x;
    }
    const std::string got = receive(audio, mode, kChannel, true, kSquelch, kRate);
    // Extra characters in the copy count as edits, so the rate can exceed 1.
    return static_cast<double>(editDistance(got, text)) / text.size();
}

// SNR where the CER curve crosses `target` (linear interpolation in log CER).
double snrAt(const std::vector<std::pair<double, double>>& points, double target) {
    // Finds the first falling crossing and interpolates in log CER; for (-12 dB, 0.05) and (-10
    // dB, 0.005) with target 0.01 the fraction is (-2 + 1.301) / (-1) = 0.699, giving -12 + 1.4 =
    // -10.6 dB.
    for (size_t i = 1; i < points.size(); ++i) {
        const auto [s0, c0] = points[i - 1];
        const auto [s1, c1] = points[i];
        if (c0 > target && c1 <= target) {
            const double l0 = std::log10(std::max(c0, 1e-4)), l1 = std::log10(std::max(c1, 1e-4));
            return s0 + (std::log10(target) - l0) / (l1 - l0) * (s1 - s0);
        }
    }
    // Without a falling crossing the result is NAN when there are no points or the last is still
    // above target, and otherwise the first SNR.
    return points.empty() || points.back().second > target ? NAN : points.front().first;
}

// Characters lost at the start of a transmission 7 Hz off the channel frequency (AFC on):
// errors within the first 40 characters, mean over several noise seeds.
void startLoss() {
    const std::string text = qsoText(200);
    const size_t head = 40;
    std::printf(
        "\nCharacters lost in the first %zu after key-up, carrier 7 Hz off, AFC on"
        " (mean of 8 runs; target <= 2)\n",
        head);
    std::printf("%-12s", "SNR dB");
    for (const char* name : {"BPSK31", "QPSK31 USB", "PSK63"}) std::printf("%12s", name);
    std::printf("\n");
    for (double snr : {-9.0, -6.0, 0.0, 10.0}) {
        std::printf("%-12.0f", snr);
        for (Mode mode : {Mode::Bpsk31, Mode::QpskUsb, Mode::Psk63}) {
            // The carrier is 7 Hz above the frequency the receiver is tuned to, so every copy
            // includes AFC pull-in.
            const auto signal = transmit(text, mode, kChannel + 7, kRate);
            double lost = 0;
            // Eight seeds, 100 to 107, hence the division by 8 below.
            for (unsigned seed = 100; seed < 108; ++seed) {
                const auto audio = withNoise(signal, snr, kRate, 1.0, seed);
                const std::string got = receive(audio, mode, kChannel, true, kSquelch, kRate);
                lost += lostAtStart(got, text, head);
            }
            std::printf("%12.1f", lost / 8);
        }
        std::printf("\n");
    }
}

// A drifting transmitter (AFC on): character error rate of BPSK31 at -6 dB while its carrier
// moves steadily through a long transmission.
void driftFollowing() {
    const std::string text = qsoText(500);
    std::printf("\nBPSK31 at -6 dB from a drifting transmitter, AFC on\n");
    std::printf("%-14s %10s %12s %10s\n", "drift Hz/s", "seconds", "moved Hz", "CER");
    for (double drift : {0.0, 0.1, 0.3, -0.3}) {
        auto audio = transmitDrifting(text, Mode::Bpsk31, kChannel, drift, kRate);
        const double seconds = audio.size() / kRate;
        std::mt19937 rng(77);
        std::normal_distribution<float> gauss(0.0f, 1.0f);
        // Sigma is taken from the power before the silent tail is appended, so the padding does
        // not lower the power the SNR refers to.
        const float sigma = static_cast<float>(noiseSigma(meanPower(audio), -6.0, kRate));
        // The receiver listens on after the transmission, as it does on the air: its last
        // decisions come a fraction of a second after the signal.
        audio.resize(audio.size() + static_cast<size_t>(kRate), 0.0f);
        // The appended second also receives noise, as a receiver would hear after key-up.
        for (float& v : audio) v += sigma * gauss(rng);
        const std::string got = receive(audio, Mode::Bpsk31, kChannel, true, kSquelch, kRate);
        std::printf("%-14.1f %10.0f %12.1f %9.2f%%\n", drift, seconds, drift * seconds,
                    100.0 * editDistance(got, text) / text.size());
    }
}

void transmitSpectrum() {
    const std::string text = qsoText(600);
    const auto signal = transmit(text, Mode::Bpsk31, kChannel, kRate);
    // 8192 points at 8000 Hz give bins of 8000 / 8192 = 0.977 Hz.
    const int n = 8192;  // ~1 Hz bins
    std::vector<double> psd(n / 2 + 1, 0.0);
    float* in = fftwf_alloc_real(n);
    fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
    int frames = 0;
    // Skips the first two seconds (16000 samples) and hops by half a frame; start + n < size keeps
    // every frame inside the signal.
    for (size_t start = static_cast<size_t>(2 * kRate); start + n < signal.size(); start += n / 2) {
        for (int i = 0; i < n; ++i) {
            // Hann window, reducing leakage from the strong carrier region into the bins 100 Hz
            // away.
            const double w = 0.5 - 0.5 * std::cos(2 * M_PI * i / n);
            in[i] = static_cast<float>(signal[start + i] * w);
        }
        fftwf_execute(plan);
        // Power is summed over frames without normalisation, since only ratios to the peak are
        // printed.
        for (int k = 0; k <= n / 2; ++k) psd[k] += out[k][0] * out[k][0] + out[k][1] * out[k][1];
        ++frames;
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
    const double binHz = kRate / n;
    auto band = [&](double hz) {
        const int k = static_cast<int>(std::lround(hz / binHz));
        double s = 0;
        // Averages the five bins around the nearest one; for 1000 Hz the centre bin is lround(1000
        // / 0.977) = 1024.
        for (int i = k - 2; i <= k + 2; ++i) s += psd[i];
        return s / 5;
    };
    double peak = 0;
    // The reference is the largest five-bin average within 20 Hz of the carrier; a band at 1e-4 of
    // it prints as -40 dB.
    for (double f = kChannel - 20; f <= kChannel + 20; f += binHz) peak = std::max(peak, band(f));
    std::printf("\nTransmit spectrum, BPSK31 text (%d frames of %d points, %.2f Hz bins)\n", frames,
                n, binHz);
    std::printf("%-28s %10s\n", "offset from carrier", "dB re peak");
    for (double off : {-150.0, -100.0, -75.0, -50.0, 50.0, 75.0, 100.0, 150.0}) {
        std::printf("%+24.0f Hz %10.1f\n", off, 10 * std::log10(band(kChannel + off) / peak));
    }
    std::printf("target: at least 40 dB down at +-100 Hz\n");
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // --start-loss runs only the start-loss table (quick check while tuning the pull-in).
    if (app.arguments().contains(QStringLiteral("--start-loss"))) {
        startLoss();
        return 0;
    }
    const std::string text = qsoText(2400);
    struct Case {
        const char* name;
        Mode mode;
        double offset;
        std::vector<double> snrs;
        QColor colour;
    };
    // Each mode's SNR points are spread around the range where its curve falls.
    const std::vector<double> bpskSnrs = {-16, -15, -14, -13, -12, -11, -10, -8};
    const std::vector<double> qpskSnrs = {-14, -13, -12, -11, -10, -9, -8, -6};
    const std::vector<double> psk63Snrs = {-12, -11, -10, -9, -8, -7, -6, -4};
    const std::vector<Case> cases = {
        {"BPSK31", Mode::Bpsk31, 0, bpskSnrs, QColor(0, 90, 200)},
        {"BPSK31 +7 Hz AFC", Mode::Bpsk31, 7, bpskSnrs, QColor(100, 170, 255)},
        {"QPSK31 USB", Mode::QpskUsb, 0, qpskSnrs, QColor(200, 40, 40)},
        {"QPSK31 USB +7 Hz AFC", Mode::QpskUsb, 7, qpskSnrs, QColor(255, 140, 140)},
        {"PSK63", Mode::Psk63, 0, psk63Snrs, QColor(0, 150, 60)},
        {"PSK63 +7 Hz AFC", Mode::Psk63, 7, psk63Snrs, QColor(120, 210, 140)},
    };
    std::vector<CerCurve> curves;
    std::printf("Character error rate, %zu characters per point, squelch %d, AFC on, %g Hz audio\n",
                text.size(), kSquelch, kRate);
    std::printf("SNR is signal power over noise power in 2500 Hz (white Gaussian noise)\n\n");
    std::printf("%-22s", "case \\ SNR dB");
    // Columns run every dB from -16 to -4; a case without a point at a given SNR leaves that cell
    // blank.
    for (int s = -16; s <= -4; ++s) std::printf("%7d", s);
    std::printf("\n");
    // The seed advances with every measurement, so no two points share the same noise.
    unsigned seed = 1;
    for (const auto& c : cases) {
        const auto signal = transmit(text, c.mode, kChannel + c.offset, kRate);
        const double power = meanPower(signal);
        CerCurve curve{c.name, c.colour, {}};
        std::map<int, double> row;
        for (double snr : c.snrs) {
            const double cer = measureCer(text, signal, power, nullptr, c.mode, snr, seed++);
            curve.points.push_back({snr, cer});
            // All SNRs in the lists are whole numbers, so the int key loses nothing.
            row[static_cast<int>(snr)] = cer;
        }
        std::printf("%-22s", c.name);
        for (int s = -16; s <= -4; ++s) {
            if (row.count(s))
                std::printf("%6.2f%%", row[s] * 100);
            else
                std::printf("%7s", "");
        }
        std::printf("\n");
        std::fflush(stdout);
        curves.push_back(curve);
    }
    std::printf(
        "\nTargets: BPSK31 <= 1%% at -10 dB and <= 2%% at -12 dB; PSK63 <= 1%% at -8 dB;"
        " QPSK31 <= 1%% at -9 dB\n");
    std::printf("%-22s %14s %14s\n", "case", "SNR @ 1% CER", "SNR @ 2% CER");
    for (const auto& curve : curves) {
        std::printf("%-22s %11.1f dB %11.1f dB\n", qPrintable(curve.label),
                    snrAt(curve.points, 0.01), snrAt(curve.points, 0.02));
    }

    // A 10 dB stronger BPSK31 neighbour 50 Hz above the wanted signal.
    {
        const auto wanted = transmit(text, Mode::Bpsk31, kChannel, kRate);
        const double power = meanPower(wanted);
        // The neighbour carries different text (from character 300 of a longer text) so its
        // symbols are not aligned with the wanted ones.
        auto other = transmit(qsoText(3000).substr(300), Mode::Bpsk31, kChannel + 50, kRate);
        // Amplitude scales by the square root of the power ratio; multiplying by sqrt(10 * P /
        // P_other) makes the neighbour's power ten times the wanted power, that is +10 dB.
        const double scale = std::sqrt(10.0 * power / meanPower(other));
        for (float& v : other) v = static_cast<float>(v * scale);
        const std::vector<double> snrs = {-14, -13, -12, -11, -10, -9};
        std::vector<std::pair<double, double>> alone, beside;
        std::printf("\nBPSK31 beside a BPSK31 signal 50 Hz away and 10 dB stronger\n");
        std::printf("%-22s %12s %12s\n", "SNR dB", "alone", "neighbour");
        for (double snr : snrs) {
            // Both measurements at one SNR use the same seed, so they see identical noise and
            // differ only by the neighbour.
            const unsigned s = seed++;
            alone.push_back({snr, measureCer(text, wanted, power, nullptr, Mode::Bpsk31, snr, s)});
            beside.push_back({snr, measureCer(text, wanted, power, &other, Mode::Bpsk31, snr, s)});
            std::printf("%-22.0f %11.2f%% %11.2f%%\n", snr, alone.back().second * 100,
                        beside.back().second * 100);
        }
        const double a = snrAt(alone, 0.02), b = snrAt(beside, 0.02);
        std::printf(
            "SNR for 2%% CER: alone %.1f dB, with neighbour %.1f dB: cost %.1f dB"
            " (target <= 1 dB)\n",
            a, b, b - a);
        // Only the neighbour curve is added to the plot; the alone curve repeats the BPSK31 case
        // already drawn.
        curves.push_back({"BPSK31, +10 dB at 50 Hz", QColor(150, 80, 0), beside});
    }
    startLoss();
    driftFollowing();
    transmitSpectrum();
    // The frame uses the default SNR range -16..-2 in 2 dB steps, 900 pixels wide with a 220-pixel
    // legend.
    plotCer(curves,
            {"Morvik PSK modem: character error rate", "SNR in 2500 Hz (dB), white Gaussian noise"},
            "cer_vs_snr.png");
    std::printf("\nplot: cer_vs_snr.png\n");
    return 0;
}
