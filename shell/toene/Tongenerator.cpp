// Writes the program's own sound files: short synthesised tones, chords and
// noise bursts as 16-bit mono PCM WAV files.
//
//   zk_tongenerator <folder>
//
// The output is the same on every run (fixed noise seed).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
// Sample rate in Hz; it sets every sample count below and the rate fields of the WAV header.
constexpr int rate = 22050;
constexpr double pi = 3.14159265358979323846;

// Xorshift noise generator with a fixed nonzero seed, so every run yields the same sequence; each
// call maps the 32-bit state to a value from -1 up to just under 1.
struct Rauschen {
    uint32_t s = 0x2545F491u;
    double operator()()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return double(s) / 2147483648.0 - 1.0;
    }
};

using Signal = std::vector<double>;

// Truncates to whole samples: 0.1 s gives 2205 zero samples.
Signal stille(double sek) { return Signal(size_t(sek * rate), 0.0); }

// Sine tone with a short attack and an exponential or linear release.
void ton(Signal &s, double beginn, double dauer, double frequenz, double laut, double abkling = 0)
{
    const size_t a = size_t(beginn * rate);
    const size_t n = size_t(dauer * rate);
    // Grows the signal as needed, so tones can be laid into an empty signal or past its end.
    if (s.size() < a + n)
        s.resize(a + n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // Linear 5 ms attack and 10 ms release: at t = 2.5 ms the factor is 0.5.
        double h = std::min(1.0, t / 0.005) * std::min(1.0, (dauer - t) / 0.01);
        // abkling is a decay rate per second: with 3, the level after 0.5 s is exp(-1.5), about
        // 0.22.
        if (abkling > 0)
            h *= std::exp(-t * abkling);
        // Adds rather than assigns, so overlapping tones sum; clipping happens only in schreiben.
        s[a + i] += laut * h * std::sin(2 * pi * frequenz * t);
    }
}

Signal tada()
{
    Signal s;
    // A short note, then four overlapping notes from 0.12 s; the peak amplitudes sum to 0.9, below
    // full scale.
    ton(s, 0.00, 0.12, 523.25, 0.35);
    ton(s, 0.12, 0.70, 523.25, 0.25, 3);
    ton(s, 0.12, 0.70, 659.25, 0.25, 3);
    ton(s, 0.12, 0.70, 783.99, 0.25, 3);
    ton(s, 0.12, 0.70, 1046.5, 0.15, 3);
    return s;
}

Signal skid()
{
    Signal s(size_t(0.6 * rate));
    Rauschen r;
    double phase = 0, tief = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // Falls from 1800 Hz to 1080 Hz at 0.6 s.
        const double f = 1800 - 1200 * t;
        // The phase is accumulated because the frequency changes; sin(2*pi*f*t) with a varying f
        // would not give the intended sweep.
        phase += 2 * pi * f / rate;
        // One-pole low-pass of the noise; the smaller 0.15 in bremse smooths it more.
        tief += 0.3 * (r() - tief);
        s[i] = (0.4 * std::sin(phase) * (0.6 + 0.4 * tief) + 0.2 * tief) * std::min(1.0, (0.6 - t) / 0.1);
    }
    return s;
}

Signal sengine()
{
    Signal s(size_t(1.2 * rate));
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double f = 60 + 180 * t;
        phase += f / rate;
        // Phase counts cycles; its fractional part gives a sawtooth from -1 to 1 rising from 60 Hz
        // to 276 Hz.
        const double saw = 2 * (phase - std::floor(phase)) - 1;
        s[i] = 0.35 * saw * std::min(1.0, t / 0.05) * std::min(1.0, (1.2 - t) / 0.1);
    }
    return s;
}

Signal bremse()
{
    Signal s(size_t(0.5 * rate));
    Rauschen r;
    double lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        lp += 0.15 * (r() - lp);
        s[i] = 0.8 * lp * std::exp(-t * 5) + 0.15 * std::sin(2 * pi * 2400 * t) * std::exp(-t * 8);
    }
    return s;
}

Signal bounce()
{
    Signal s;
    double beginn = 0, dauer = 0.16, laut = 0.5;
    for (int i = 0; i < 5; ++i) {
        // Each bounce is 0.7 times as long, 0.75 times as loud and 60 Hz higher; the five last
        // about 0.44 s in total.
        ton(s, beginn, dauer, 300 + 60 * i, laut, 12);
        beginn += dauer;
        dauer *= 0.7;
        laut *= 0.75;
    }
    return s;
}

Signal blip()
{
    Signal s;
    ton(s, 0, 0.08, 1200, 0.45);
    return s;
}

Signal applaus()
{
    Signal s(size_t(2.0 * rate));
    Rauschen r;
    // Many short noise clicks at random times.
    for (int k = 0; k < 260; ++k) {
        // Start lies in [0, size - 800), so the 700-sample click always stays inside the 44100
        // samples.
        const size_t a = size_t((r() * 0.5 + 0.5) * (s.size() - 800));
        const double laut = 0.25 + 0.15 * r();
        for (size_t i = 0; i < 700; ++i)
            s[a + i] += laut * r() * std::exp(-double(i) / 90.0);
    }
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        // 0.2 s fade-in and 0.5 s fade-out over the summed clicks.
        s[i] *= std::min(1.0, t / 0.2) * std::min(1.0, (2.0 - t) / 0.5);
    }
    return s;
}

Signal zählton(double frequenz, double dauer)
{
    Signal s;
    ton(s, 0, dauer, frequenz, 0.45);
    // Adds a quiet octave above the fundamental.
    ton(s, 0, dauer, frequenz * 2, 0.1);
    return s;
}

bool schreiben(const std::filesystem::path &datei, const Signal &s)
{
    std::ofstream f(datei, std::ios::binary);
    if (!f)
        return false;
    // WAV fields are little-endian, written byte by byte.
    auto u32 = [&](uint32_t v) { f.put(char(v)).put(char(v >> 8)).put(char(v >> 16)).put(char(v >> 24)); };
    auto u16 = [&](uint16_t v) { f.put(char(v)).put(char(v >> 8)); };
    const uint32_t daten = uint32_t(s.size() * 2);
    f.write("RIFF", 4);
    // RIFF size counts everything after its own 8 bytes: 36 header bytes plus the sample data.
    u32(36 + daten);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);        // PCM
    u16(1);        // mono
    u32(rate);
    u32(rate * 2); // bytes per second
    u16(2);        // block align
    u16(16);       // bits
    f.write("data", 4);
    u32(daten);
    for (double x : s) {
        const double k = std::max(-1.0, std::min(1.0, x));
        // Clamped samples are scaled so full scale maps to ±32000.
        u16(uint16_t(int16_t(std::lround(k * 32000))));
    }
    // Reports any failed write, not only the failed open.
    return bool(f);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path ordner(argv[1]);
    std::error_code ec;
    // Errors are ignored here; an unusable folder shows up when schreiben cannot open a file.
    std::filesystem::create_directories(ordner, ec);
    const std::vector<std::pair<std::string, std::function<Signal()>>> töne = {
        {"Tada.wav", tada},
        {"Skid.wav", skid},
        {"Sengine.wav", sengine},
        {"Nosound.wav", [] { return stille(0.1); }},
        {"Bremse.wav", bremse},
        {"Bounce.wav", bounce},
        {"Blip.wav", blip},
        {"Applaus.wav", applaus},
        {"count_1.wav", [] { return zählton(660, 0.2); }},
        {"count_2.wav", [] { return zählton(620, 0.2); }},
        {"count_3.wav", [] { return zählton(580, 0.2); }},
        {"count_4.wav", [] { return zählton(540, 0.2); }},
        {"count_5.wav", [] { return zählton(500, 0.2); }},
        {"count_start.wav", [] { return zählton(880, 0.6); }},
    };
    for (const auto &[name, erzeugen] : töne) {
        // Stops at the first failure with exit code 1; files already written stay.
        if (!schreiben(ordner / name, erzeugen())) {
            std::fprintf(stderr, "cannot write %s\n", (ordner / name).string().c_str());
            return 1;
        }
    }
    return 0;
}
