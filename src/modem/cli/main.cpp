// morvik-psk: PSK31 text to WAV and back.
//   morvik-psk encode --mode MODE --freq HZ [--rate HZ] [--cwid CALL] [--level DBFS]
//                     [TEXTFILE|-] OUT.wav
//   morvik-psk decode --mode MODE --freq HZ [--afc on|off] [--squelch N]
//                     [--detect auto|coherent|differential] IN.wav

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "WavFile.h"
#include "modem/Demodulator.h"
#include "modem/Modulator.h"

using namespace morvik::modem;

namespace {

constexpr double kTuneSeconds = 3.0;
constexpr double kMaxSeconds = 3600.0;

int usage(const std::string& message) {
    if (!message.empty()) {
        std::cerr << "morvik-psk: " << message << "\n";
    }
    std::cerr << "usage:\n"
                 "  morvik-psk encode --mode MODE --freq HZ [--rate HZ] [--cwid CALL]"
                 " [--level DBFS] [TEXTFILE|-] OUT.wav\n"
                 "  morvik-psk decode --mode MODE --freq HZ [--afc on|off] [--squelch N]"
                 " [--detect auto|coherent|differential] IN.wav\n"
                 "MODE: bpsk31, qpsk31usb, qpsk31lsb, psk63, tune, tunecwid\n";
    return 2;
}

int fail(const std::string& message) {
    std::cerr << "morvik-psk: " << message << "\n";
    return 1;
}

std::optional<double> number(const std::string& text) {
    try {
        size_t used = 0;
        const double v = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(v)) {
            return std::nullopt;
        }
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

bool carrierInBand(double freq, double rate) {
    return freq >= 100.0 && freq <= rate / 2.0 - 100.0;
}

struct Options {
    std::optional<Mode> mode;
    std::optional<double> freq;
    double rate = 8000.0;
    std::string cwid;
    double levelDb = -6.0;
    bool afc = true;
    int squelch = 0;
    Detection detection = Detection::Auto;
    std::vector<std::string> positional;
};

// Returns an empty string on success, else the error.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= argc) {
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--mode") {
            if (!value(v))
                return "--mode needs a value";
            o.mode = parseModeName(v);
            if (!o.mode)
                return "unknown mode '" + v + "'";
        } else if (arg == "--freq") {
            if (!value(v) || !(o.freq = number(v)))
                return "--freq needs a number of hertz";
        } else if (arg == "--rate") {
            auto r = value(v) ? number(v) : std::nullopt;
            if (!r || *r < 8000 || *r > 192000)
                return "--rate must be 8000..192000 Hz";
            o.rate = *r;
        } else if (arg == "--cwid") {
            if (!value(o.cwid))
                return "--cwid needs a callsign";
        } else if (arg == "--level") {
            auto l = value(v) ? number(v) : std::nullopt;
            if (!l || *l > 0.0 || *l < -60.0)
                return "--level must be -60..0 dBFS";
            o.levelDb = *l;
        } else if (arg == "--afc") {
            if (!value(v) || (v != "on" && v != "off"))
                return "--afc must be on or off";
            o.afc = v == "on";
        } else if (arg == "--squelch") {
            auto s = value(v) ? number(v) : std::nullopt;
            if (!s || *s < 0 || *s > 100)
                return "--squelch must be 0..100";
            o.squelch = static_cast<int>(*s);
        } else if (arg == "--detect") {
            if (!value(v) || (v != "auto" && v != "coherent" && v != "differential"))
                return "--detect must be auto, coherent or differential";
            o.detection = v == "coherent"       ? Detection::Coherent
                          : v == "differential" ? Detection::Differential
                                                : Detection::Auto;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
            return "unknown option " + arg;
        } else {
            o.positional.push_back(arg);
        }
    }
    if (!o.mode)
        return "--mode is required";
    if (!o.freq)
        return "--freq is required";
    return {};
}

int encode(const Options& o) {
    if (o.positional.empty() || o.positional.size() > 2) {
        return usage("encode takes [TEXTFILE|-] OUT.wav");
    }
    const std::string out = o.positional.back();
    std::string text;
    if (o.positional.size() == 2 && o.positional[0] != "-") {
        std::ifstream file(o.positional[0], std::ios::binary);
        if (!file) {
            return fail("cannot read text file " + o.positional[0]);
        }
        text.assign(std::istreambuf_iterator<char>(file), {});
    } else {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    }
    if (!carrierInBand(*o.freq, o.rate)) {
        return fail("carrier " + std::to_string(*o.freq) + " Hz is outside the audio band of a " +
                    std::to_string(static_cast<int>(o.rate)) + " Hz file");
    }
    Modulator mod(o.rate);
    mod.setFrequency(*o.freq);
    mod.setLevel(std::pow(10.0, o.levelDb / 20.0));
    if (!o.cwid.empty()) {
        mod.setCwidCall(o.cwid);
    }
    const Mode mode = *o.mode;
    if (!isTune(mode)) {
        mod.queueText(text);
        if (!o.cwid.empty()) {
            mod.queueChar(Modulator::kCwidChar);
        }
    }
    mod.start(mode);
    if (!isTune(mode)) {
        mod.requestStop();
    }
    std::vector<float> samples;
    std::vector<float> block(1024);
    const size_t tuneSamples = static_cast<size_t>(kTuneSeconds * o.rate);
    const size_t maxSamples = static_cast<size_t>(kMaxSeconds * o.rate);
    while (mod.isActive() && samples.size() < maxSamples) {
        mod.generate(block.data(), block.size());
        samples.insert(samples.end(), block.begin(), block.end());
        if (isTune(mode) && samples.size() >= tuneSamples) {
            mod.requestStop();
        }
    }
    std::string error;
    if (!cli::writeWav16(out, samples, static_cast<int>(o.rate), error)) {
        return fail(error);
    }
    return 0;
}

int decode(const Options& o) {
    if (o.positional.size() != 1) {
        return usage("decode takes one IN.wav");
    }
    cli::Audio audio;
    std::string error;
    if (!cli::readAudio(o.positional[0], audio, error)) {
        return fail(error);
    }
    if (audio.sampleRate < 8000 || audio.sampleRate > 192000) {
        return fail("unsupported sample rate " + std::to_string(audio.sampleRate));
    }
    if (!carrierInBand(*o.freq, audio.sampleRate)) {
        return fail("carrier " + std::to_string(*o.freq) + " Hz is outside the audio band of the " +
                    std::to_string(static_cast<int>(audio.sampleRate)) + " Hz file");
    }
    Demodulator demod(audio.sampleRate);
    demod.setMode(*o.mode);
    demod.setFrequency(*o.freq);
    demod.setAfc(o.afc);
    demod.setSquelch(o.squelch);
    demod.setDetection(o.detection);
    std::string text;
    demod.onChar = [&text](int code) { text.push_back(static_cast<char>(code)); };
    demod.process(audio.samples.data(), audio.samples.size());
    // Let the decision delay drain.
    const std::vector<float> silence(static_cast<size_t>(audio.sampleRate), 0.0f);
    demod.process(silence.data(), silence.size());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage("");
    }
    const std::string command = argv[1];
    if (command != "encode" && command != "decode") {
        return usage("unknown command '" + command + "'");
    }
    Options options;
    const std::string error = parse(argc, argv, options);
    if (!error.empty()) {
        return usage(error);
    }
    return command == "encode" ? encode(options) : decode(options);
}
