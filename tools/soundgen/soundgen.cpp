// soundgen: writes the sample game's sounds, 16-bit mono WAV at 11025 Hz,
// made of triangle tones and noise from a fixed generator.
//
//   soundgen FOLDER      e.g. data/Data/Sounds/Samples
//
// Integer arithmetic only, so every run on every machine writes the same
// bytes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 11025;

using Samples = std::vector<int16_t>;

// A triangle wave of the frequency at the amplitude, sample i.
int32_t Triangle(int64_t i, int32_t iHz, int32_t iAmplitude)
{
    const int64_t iPhase = i * iHz * 4 % (int64_t{kRate} * 4);  // 0 .. 4 rate
    const int64_t iRamp = iPhase < kRate * 2 ? iPhase - kRate : kRate * 3 - iPhase;
    return static_cast<int32_t>(iRamp * iAmplitude / kRate);
}

class Noise {
public:
    // -iAmplitude .. iAmplitude, from a linear congruential generator.
    int32_t Next(int32_t iAmplitude)
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return static_cast<int32_t>((m_uState >> 16) % (2u * static_cast<uint32_t>(iAmplitude) + 1)) - iAmplitude;
    }

private:
    uint32_t m_uState = 12345;
};

int16_t Clip(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); }

// Fades of 10 ms at both ends keep loops and cuts from clicking.
void FadeEnds(Samples& s)
{
    const size_t n = std::min<size_t>(kRate / 100, s.size() / 2);
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<int16_t>(s[i] * static_cast<int32_t>(i) / static_cast<int32_t>(n));
        s[s.size() - 1 - i] = static_cast<int16_t>(s[s.size() - 1 - i] * static_cast<int32_t>(i) / static_cast<int32_t>(n));
    }
}

// Hammer knocks: short noise bursts four times a second over a low tone.
Samples Clatter()
{
    Noise noise;
    Samples s(kRate);
    for (int32_t i = 0; i < kRate; ++i) {
        const int32_t iInBeat = i % (kRate / 4);
        const int32_t iBurst = iInBeat < kRate / 40 ? noise.Next(12000) * (kRate / 40 - iInBeat) / (kRate / 40) : 0;
        s[size_t(i)] = Clip(iBurst + Triangle(i, 110, 2000));
    }
    return s;
}

// Running water: noise smoothed over a few samples, steady.
Samples Fountain()
{
    Noise noise;
    Samples s(size_t(kRate) * 2);
    int32_t iSmooth = 0;
    for (int16_t& v : s) {
        iSmooth += (noise.Next(9000) - iSmooth) / 3;
        v = Clip(iSmooth);
    }
    FadeEnds(s);
    return s;
}

// Wind: heavily smoothed noise whose loudness swells and falls.
Samples Wind()
{
    Noise noise;
    const int32_t n = kRate * 3;
    Samples s(static_cast<size_t>(n));
    int32_t iSmooth = 0;
    for (int32_t i = 0; i < n; ++i) {
        iSmooth += (noise.Next(20000) - iSmooth) / 24;
        const int32_t iSwell = 4 + Triangle(i, 1, 3) + 3;  // 4 .. 10
        s[size_t(i)] = Clip(iSmooth * iSwell / 10);
    }
    FadeEnds(s);
    return s;
}

// A loop of eight notes, a quarter second each.
Samples Tune(const std::vector<int32_t>& hz, int32_t iAmplitude)
{
    const int32_t iNote = kRate / 4;
    Samples s;
    for (const int32_t iHz : hz)
        for (int32_t i = 0; i < iNote; ++i) {
            const int32_t iDecay = iNote - i / 2;
            s.push_back(Clip(Triangle(i, iHz, iAmplitude) * iDecay / iNote + Triangle(i, iHz / 2, iAmplitude / 4)));
        }
    FadeEnds(s);
    return s;
}

bool WriteWav(const std::string& strPath, const Samples& s)
{
    std::ofstream out(strPath, std::ios::binary);
    const auto u32 = [&](uint32_t v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        out.write(b, 4);
    };
    const auto u16 = [&](uint16_t v) {
        const char b[2] = {char(v), char(v >> 8)};
        out.write(b, 2);
    };
    const uint32_t uData = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + uData);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(uData);
    for (int16_t v : s) u16(static_cast<uint16_t>(v));
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER\n");
        return 2;
    }
    const std::string strFolder = argv[1];
    const struct {
        const char* szName;
        Samples samples;
    } files[] = {
        {"clatter.wav", Clatter()},
        {"fountain.wav", Fountain()},
        {"wind.wav", Wind()},
        {"music.wav", Tune({262, 330, 392, 523, 392, 330, 294, 247}, 9000)},
        {"battle.wav", Tune({196, 196, 233, 196, 262, 233, 196, 175}, 12000)},
    };
    for (const auto& file : files)
        if (!WriteWav(strFolder + "/" + file.szName, file.samples)) {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", strFolder.c_str(), file.szName);
            return 1;
        }
    return 0;
}
