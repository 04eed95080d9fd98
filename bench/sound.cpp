// The sound paths run every simulation pass: the sound system choosing a
// sample and a channel, and the back-end refilling the streams of busy
// channels while the mixer drains them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "BAS/Sound/snd.h"
#include "BAS/Sound/sndFMOD.h"
#include "Platform/FSound/FSound.h"

using namespace BAS;

namespace {

// A fresh folder as the global file system, removed at the end.
class BenchFolder {
public:
    BenchFolder()
    {
        // mkdtemp writes the chosen name over the six X characters, so it needs a string of its
        // own that can be changed.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_snd_XXXXXX").string();
        m_root = ::mkdtemp(strTemplate.data());
        // Write takes relative paths, so making the new folder the current one is what sends the
        // files there.
        std::filesystem::current_path(m_root);
        RCPtr<IDispatchFS> pTable = CreateDispatchFS();
        pTable->Mount(CreateWinFS(), "");
        SetGlobalFS(pTable);
    }
    ~BenchFolder()
    {
        ShutdownGlobalFS();
        // The process steps out of the folder before it is deleted, and the file system over it
        // has been shut down by then.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(m_root);
    }
    static void Write(const std::string& strPath, const std::string& strText)
    {
        const std::filesystem::path path(strPath);
        // A bare name such as loop.wav has no folder to create.
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream(strPath, std::ios::binary) << strText;
    }

private:
    std::filesystem::path m_root;
};

void WriteToneWav(const std::string& strPath, int iFrames)
{
    std::string strData;
    for (int i = 0; i < iFrames; ++i) {
        // 0.0627 radians a sample at 44100 samples a second gives a tone of about 440 Hz. The peak
        // of 8000 is well inside the int16_t range.
        const auto iSample = static_cast<int16_t>(8000 * std::sin(i * 0.0627));
        strData.append(reinterpret_cast<const char*>(&iSample), 2);
    }
    // The bytes are copied as they lie in memory, while WAV wants the low byte first, so this
    // counts on a little-endian machine.
    const auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [](uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // A mono 16-bit header: 2 bytes a frame, so 88200 bytes a second. For 44100 frames the data is
    // 88200 bytes and the RIFF size 88236, the 36 being the header bytes after that field.
    BenchFolder::Write(strPath, "RIFF" + u32(36 + static_cast<uint32_t>(strData.size())) + "WAVEfmt " + u32(16) +
                                    u16(1) + u16(1) + u32(44100) + u32(88200) + u16(2) + u16(16) + "data" +
                                    u32(static_cast<uint32_t>(strData.size())) + strData);
}

// A back-end whose channels are always free.
class SilentLib : public ISoundLib {
public:
    int32_t Play(int32_t, const char*, int32_t, uint32_t, int32_t, int32_t) override { return sprStarted; }
    // The answer depends on the number alone: channels 3, 7, 11 and so on up to 63 are free and
    // the others busy, whatever was played. A search therefore meets the same mix of channels in
    // each iteration.
    bool IsPlaying(int32_t iChannel) override { return iChannel % 4 != 3; }
    void Stop(int32_t) override {}
    void SetPaused(int32_t, bool) override {}
    int32_t GetMaxChannels() override { return 64; }
    int32_t GetVolume(int32_t) override { return 100; }
    void SetVolume(int32_t, int32_t) override {}
    void SetLoop(int32_t, int32_t, int32_t) override {}
    int32_t GetLengthMs(const char*) override { return 0; }
    void SetPosition(int32_t, const Vector3f&) override {}
    void SetListener(const Vector3f&, const Vector3f&) override {}
    void Init(int32_t, void* const*) override {}
    void Update() override {}
    void SetMasterVolume(int32_t) override {}
    int32_t GetMasterVolume() override { return 100; }
    void SetRolloffFactor(float) override {}
    void SetMinMaxDistance(int32_t, float, float) override {}
    void SetDefaultMinMaxDistance(float, float) override {}
};

void BM_PlaySound(benchmark::State& state)
{
    BenchFolder folder;
    BenchFolder::Write("Data/sound.xml", R"(<s><sound-conf max_channels="64" enable="1"/>
        <type id="Fx" channels="16" volume="80" enable="1" positional="1"/><sounds path="Sounds"/></s>)");
    // The three wav files are not written to the folder; SilentLib's Play ignores the name and
    // reports a start.
    BenchFolder::Write("Sounds/step.xml", R"(<sound type="Fx"><sample file="a.wav" frequency="3"/>
        <sample file="b.wav" frequency="2"/><sample file="c.wav" frequency="1"/><silence frequency="1"/></sound>)");
    CreateSoundSystem(std::make_unique<SilentLib>(), nullptr);
    const StringKey step("step");
    for (auto _ : state) {
        // Set anew for each call, so none sees the channel that an earlier one left.
        int32_t iChannel = -1;
        benchmark::DoNotOptimize(GetSoundSystem()->PlaySound(step, 0, iChannel));
    }
    // Done by hand before the folder's destructor takes the global file system away.
    DestroySoundSystem();
}
BENCHMARK(BM_PlaySound);

// One simulation pass: update, then mix about 23 ms of all channels.
void BM_UpdateAndMix(benchmark::State& state)
{
    BenchFolder folder;
    WriteToneWav("loop.wav", 44100);
    // The loopback output is chosen before the back-end is created and started, so that the
    // benchmark itself can pull the mix with FSOUND_RenderLoopback.
    FSOUND_SetOutput(FSOUND_OUTPUT_LOOPBACK);
    std::unique_ptr<ISoundLib> pLib = CreateFMODSound(0);
    const auto iChannels = static_cast<int32_t>(state.range(0));
    pLib->Init(iChannels, nullptr);
    // The tone lasts one second, which 1024 frames a pass would use up in about 44 passes. Looping
    // keeps the channels busy for the whole run.
    for (int32_t c = 0; c < iChannels; ++c)
        pLib->Play(c, "loop.wav", c * 37, spfPositional | spfLooping, -1, -1);
    // Two floats for each of the 1024 frames, left and right; the count passed to the mixer is in
    // frames, not floats.
    std::vector<float> frames(2 * 1024);
    for (auto _ : state) {
        // The update comes before the mix, as in a simulation pass: streams are refilled, then
        // drained.
        pLib->Update();
        FSOUND_RenderLoopback(frames.data(), 1024);
        benchmark::DoNotOptimize(frames.data());
    }
}
BENCHMARK(BM_UpdateAndMix)->Arg(1)->Arg(16)->Arg(64);

} // namespace

BENCHMARK_MAIN();
