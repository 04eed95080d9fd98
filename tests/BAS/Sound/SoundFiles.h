#pragma once
// Test sounds made on the spot: 44.1 kHz tones and silences, written as
// 16-bit WAV by hand (the tone in the first channel only) or as mono Ogg
// Vorbis through libsndfile.
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct ToneSpan {
    int iMs;
    bool bTone;  // a 440 Hz sine at half scale, else silence
};

inline std::vector<int16_t> ToneSamples(const std::vector<ToneSpan>& spans)
{
    std::vector<int16_t> samples;
    for (const ToneSpan& span : spans)
        for (int i = 0; i < span.iMs * 44100 / 1000; ++i)
            samples.push_back(span.bTone ? static_cast<int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * i / 44100.0))
                                         : int16_t{0});
    return samples;
}

inline void WriteWav(const std::string& strPath, const std::vector<ToneSpan>& spans, uint16_t uChannels = 1)
{
    std::vector<int16_t> samples;
    for (int16_t iSample : ToneSamples(spans)) {
        samples.push_back(iSample);
        samples.insert(samples.end(), uChannels - 1u, int16_t{0});
    }
    const uint32_t uData = static_cast<uint32_t>(samples.size() * 2);
    std::ofstream out(strPath, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + uData);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);          // PCM
    u16(uChannels);
    u32(44100);
    u32(44100u * 2 * uChannels);  // bytes per second
    u16(2 * uChannels);           // bytes per frame
    u16(16);
    out.write("data", 4);
    u32(uData);
    out.write(reinterpret_cast<const char*>(samples.data()), uData);
}

inline void WriteOgg(const std::string& strPath, const std::vector<ToneSpan>& spans)
{
    const std::vector<int16_t> samples = ToneSamples(spans);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* pFile = sf_open(strPath.c_str(), SFM_WRITE, &info);
    if (!pFile)
        return;
    sf_writef_short(pFile, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(pFile);
}
