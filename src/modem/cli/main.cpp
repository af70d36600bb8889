// morvik-psk: PSK31 text to WAV and back.
//   morvik-psk encode --mode MODE --freq HZ [--rate HZ] [--cwid CALL] [--level DBFS]
//                     [TEXTFILE|-] OUT.wav
//   morvik-psk decode --mode MODE --freq HZ [--afc on|off] [--squelch N]
//                     [--detect auto|coherent|differential] IN.wav|-

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "WavFile.h"
#include "modem/Demodulator.h"
#include "modem/Modulator.h"

using namespace morvik::modem;

namespace {

constexpr double kTuneSeconds = 3.0;

int usage(const std::string& message) {
    if (!message.empty()) {
        std::cerr << "morvik-psk: " << message << "\n";
    }
    std::cerr << "usage:\n"
                 "  morvik-psk encode --mode MODE --freq HZ [--rate HZ] [--cwid CALL]"
                 " [--level DBFS] [TEXTFILE|-] OUT.wav\n"
                 "  morvik-psk decode --mode MODE --freq HZ [--afc on|off] [--squelch N]"
                 " [--detect auto|coherent|differential] IN.wav|-\n"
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

// Text to send, read in pieces so that a long file or an endless pipe costs no more memory
// than one piece.
class TextSource {
public:
    bool open(const std::vector<std::string>& positional, std::string& error) {
        if (positional.size() == 2 && positional[0] != "-") {
            file_.open(positional[0], std::ios::binary);
            if (!file_) {
                error = "cannot read text file " + positional[0];
                return false;
            }
            in_ = &file_;
        }
        return true;
    }
    // Up to `count` bytes; empty at the end.
    std::string read(size_t count) {
        std::string piece(count, '\0');
        in_->read(piece.data(), static_cast<std::streamsize>(count));
        piece.resize(static_cast<size_t>(in_->gcount()));
        return piece;
    }

private:
    std::ifstream file_;
    std::istream* in_ = &std::cin;
};

// Keeps the modulator's queue topped up from the text, then asks for the CW identification
// (when a call is given) and the end of the transmission.
class TextFeeder {
public:
    TextFeeder(TextSource& source, Modulator& mod, bool cwid)
        : source_(source), mod_(mod), cwid_(cwid) {}
    void topUp() {
        while (!done_ && mod_.pendingCount() < kLowWater) {
            const std::string piece = source_.read(kPiece);
            if (piece.empty()) {
                if (cwid_) {
                    mod_.queueCwid();
                }
                mod_.requestStop();
                done_ = true;
                return;
            }
            mod_.queueText(piece);
        }
    }

private:
    static constexpr size_t kPiece = 4096;
    static constexpr size_t kLowWater = 1024;
    TextSource& source_;
    Modulator& mod_;
    bool cwid_;
    bool done_ = false;
};

int encode(const Options& o) {
    if (o.positional.empty() || o.positional.size() > 2) {
        return usage("encode takes [TEXTFILE|-] OUT.wav");
    }
    const std::string out = o.positional.back();
    std::string error;
    TextSource text;
    if (!text.open(o.positional, error)) {
        return fail(error);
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
    // The text goes out whole, however long; the tune modes carry no text and stop by time.
    TextFeeder feeder(text, mod, !o.cwid.empty());
    mod.start(mode);  // before the feeder may ask for the stop
    cli::WavWriter wav;
    if (!wav.open(out, static_cast<int>(o.rate), error)) {
        return fail(error);
    }
    std::vector<float> block(1024);
    const size_t tuneSamples = static_cast<size_t>(kTuneSeconds * o.rate);
    size_t written = 0;
    while (mod.isActive()) {
        if (!isTune(mode)) {
            feeder.topUp();
        }
        mod.generate(block.data(), block.size());
        if (!wav.write(block.data(), block.size(), error)) {
            return fail(error);
        }
        written += block.size();
        if (isTune(mode) && written >= tuneSamples) {
            mod.requestStop();
        }
    }
    if (!wav.close(error)) {
        return fail(error);
    }
    return 0;
}

// Decoded characters go to standard output as they come, so a long recording needs no
// memory for its text.
int decode(const Options& o) {
    if (o.positional.size() != 1) {
        return usage("decode takes one IN.wav (or - for standard input)");
    }
    cli::AudioReader audio;
    std::string error;
    if (!audio.open(o.positional[0], error)) {
        return fail(error);
    }
    if (audio.sampleRate() < 8000 || audio.sampleRate() > 192000) {
        return fail("unsupported sample rate " + std::to_string(audio.sampleRate()));
    }
    if (!carrierInBand(*o.freq, audio.sampleRate())) {
        return fail("carrier " + std::to_string(*o.freq) + " Hz is outside the audio band of the " +
                    std::to_string(static_cast<int>(audio.sampleRate())) + " Hz file");
    }
    Demodulator demod(audio.sampleRate());
    demod.setMode(*o.mode);
    demod.setFrequency(*o.freq);
    demod.setAfc(o.afc);
    demod.setSquelch(o.squelch);
    demod.setDetection(o.detection);
    demod.onChar = [](int code) { std::fputc(code, stdout); };
    std::vector<float> block(4096);
    while (const size_t got = audio.read(block.data(), block.size())) {
        demod.process(block.data(), got);
    }
    // Let the decision delay drain.
    const std::vector<float> silence(static_cast<size_t>(audio.sampleRate()), 0.0f);
    demod.process(silence.data(), silence.size());
    std::fflush(stdout);
    if (audio.replacedSamples() > 0) {
        std::cerr << "morvik-psk: " << audio.replacedSamples()
                  << " samples were not numbers (NaN or infinite) and were read as silence\n";
    }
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
