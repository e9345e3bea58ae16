// Writes the timer's chime: two soft bell strikes a fifth apart, as a 16-bit mono WAV file.
// Usage: chime_gen OUTPUT.wav
// The sound is computed, not sampled: each strike is a few inharmonic partials, as in a small
// bell, with a short attack and exponential decays. The output is the same on every run.
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kLengthSeconds = 1.6;

struct Partial {
    double ratio; // frequency relative to the strike's
    double gain;  // relative loudness
    double decay; // seconds to fall to 1/e
};

// Partial ratios of a small bell: hum, fundamental and the bright inharmonic overtones.
constexpr Partial kPartials[] = {
    {0.5, 0.18, 0.9}, {1.0, 1.0, 0.7}, {2.0, 0.35, 0.45}, {2.76, 0.22, 0.3}, {5.4, 0.08, 0.12},
};

struct Strike {
    double at;        // seconds from the start
    double frequency; // Hz
    double gain;
};

// A5, then E6 a fifth above.
constexpr Strike kStrikes[] = {{0.0, 880.0, 1.0}, {0.22, 1318.51, 0.85}};

std::vector<double> render() {
    const int frames = int(kLengthSeconds * kRate);
    std::vector<double> out(frames, 0.0);
    for (const Strike &strike : kStrikes) {
        for (int i = int(strike.at * kRate); i < frames; ++i) {
            const double t = double(i) / kRate - strike.at;
            const double attack = std::min(1.0, t / 0.004);
            double sample = 0.0;
            for (const Partial &p : kPartials) {
                sample += p.gain * std::exp(-t / p.decay) *
                          std::sin(2.0 * std::numbers::pi * strike.frequency * p.ratio * t);
            }
            out[i] += strike.gain * attack * sample;
        }
    }
    // A short fade at the end so the file stops on silence, then normalise to -3 dBFS.
    const int fade = kRate / 20;
    for (int i = 0; i < fade; ++i)
        out[frames - 1 - i] *= double(i) / fade;
    double peak = 0.0;
    for (double s : out)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0.0 ? std::pow(10.0, -3.0 / 20.0) / peak : 0.0;
    for (double &s : out)
        s *= scale;
    return out;
}

void put16(QByteArray &b, quint16 v) {
    b.append(char(v & 0xff));
    b.append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v) {
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

QByteArray wav(const std::vector<double> &samples) {
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray b;
    b.append("RIFF");
    put32(b, 36 + dataBytes);
    b.append("WAVE");
    b.append("fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, kRate);
    put32(b, kRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data");
    put32(b, dataBytes);
    for (double s : samples)
        put16(b, quint16(qint16(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0))));
    return b;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(wav(render())) < 0 || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
