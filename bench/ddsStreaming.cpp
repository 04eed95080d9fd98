// A 1024 x 1024 DXT5 file of eleven levels streamed into a 1024 x 1024
// texture, request to done, through the asynchronous file reader (argument
// 1; asked: at most 2 times) or the synchronous one (0), against pread of
// the same level ranges into one buffer, timed in turns: once straight into
// a target through the level streamer, once into a slot of the dynamic
// texture memory, frame by frame as the game asks for it. Runs in a
// temporary folder on the recording device, whose level copy is a CPU copy
// where a GPU would copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDDSReader.h"
#include "GFX/Textures/txDtmVars.h"
#include "Platform/D3D9/D3D9Device.h"
#include "bench/benchInTurns.h"

namespace {

constexpr uint32_t kSide = 1024;
constexpr uint32_t kLevels = 11;

std::vector<uint8_t> DXT5File()
{
    std::vector<uint8_t> bytes(GFX::kDDSHeaderBytes, 0);
    const uint32_t words[] = {0x20534444, 124, GFX::kDDSFlagMipMapCount, kSide, kSide, 0, 0, kLevels};
    std::memcpy(bytes.data(), words, sizeof words);
    const uint32_t pixelFormat[] = {32, 4, D3DFMT_DXT5};
    std::memcpy(bytes.data() + 76, pixelFormat, sizeof pixelFormat);
    for (uint32_t uSide = kSide, i = 0; i < kLevels; ++i, uSide /= 2)
        bytes.resize(bytes.size() + GFX::DDSLevelBytes(D3DFMT_DXT5, uSide), uint8_t(i));
    return bytes;
}

// "big.dds" in a temporary folder that is the global file system, and a
// recording device; all gone at the end.
class StreamingFolder {
public:
    StreamingFolder() : m_previous(std::filesystem::current_path())
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
        m_root = ::mkdtemp(strTemplate.data());
        std::filesystem::current_path(m_root);
        m_file = DXT5File();
        std::ofstream("big.dds", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_file.data()), std::streamsize(m_file.size()));
        std::filesystem::create_directory("AppData");
        std::ofstream("AppData/options.ini") << "[Device]\nVideoMem=256\n";
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(BAS::CreateWinFS(), "");
        BAS::SetGlobalFS(pTable);
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D();
        D3DPRESENT_PARAMETERS params;
        params.BackBufferWidth = params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_A8R8G8B8;
        params.Windowed = 1;
        m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &m_pDevice);
    }
    ~StreamingFolder()
    {
        m_pDevice->Release();
        m_pD3D->Release();
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }
    StreamingFolder(const StreamingFolder&) = delete;
    StreamingFolder& operator=(const StreamingFolder&) = delete;

    IDirect3DDevice9* Device() const { return m_pDevice; }

    // Each iteration: ours, then pread of the file's levels, in turns.
    void TimeAgainstPread(benchmark::State& state, const std::function<void()>& stream) const
    {
        std::vector<uint8_t> buffer(m_file.size());
        TurnClock::duration ours{}, plain{};
        for (auto _ : state) {
            TurnClock::time_point start = TurnClock::now();
            stream();
            ours += TurnClock::now() - start;
            start = TurnClock::now();
            const int iFile = ::open("big.dds", O_RDONLY);
            uint64_t uOffset = GFX::kDDSHeaderBytes;
            for (uint32_t uSide = kSide, i = 0; i < kLevels; ++i, uSide /= 2) {
                const uint64_t uBytes = GFX::DDSLevelBytes(D3DFMT_DXT5, uSide);
                benchmark::DoNotOptimize(::pread(iFile, buffer.data() + uOffset, uBytes, off_t(uOffset)));
                uOffset += uBytes;
            }
            ::close(iFile);
            plain += TurnClock::now() - start;
        }
        ReportTurns(state, ours, plain);
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_root;
    std::vector<uint8_t> m_file;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};

void BM_StreamedAgainstPread(benchmark::State& state)
{
    StreamingFolder folder;
    IDirect3DTexture9* pTarget = nullptr;
    folder.Device()->CreateTexture(kSide, kSide, 0, 0, D3DFMT_DXT5, D3DPOOL_DEFAULT, &pTarget, nullptr);
    {
        std::unique_ptr<GFX::CAsyncDDSReader> pReader =
            GFX::CAsyncDDSReader::Create(state.range(0) != 0, folder.Device());
        // The frame polls between its other work; a spinning poll would
        // only fight the worker threads for the reader's lock.
        const auto stream = [&] {
            const int32_t iRequest = pReader->RequestTexture("big.dds", pTarget);
            while (pReader->Poll(iRequest) == GFX::kDDSLoading)
                std::this_thread::yield();
        };
        // The header cached and the staging texture made, as in a running game.
        stream();
        folder.TimeAgainstPread(state, stream);
    }
    pTarget->Release();
}
BENCHMARK(BM_StreamedAgainstPread)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The slot emptied, then frames asking for the texture until it is drawn from it.
void BM_SlotStreamedAgainstPread(benchmark::State& state)
{
    StreamingFolder folder;
    GFX::g_bDtmUseAsyncReader.store(state.range(0) != 0);
    for (int32_t i = 0; i < GFX::kDtmSizeCount; ++i) GFX::g_varDtmNum[i].Set(0);
    GFX::g_varDtmForcedDxt3[GFX::DtmSizeIndex(kSide)].Set(1);
    GFX::g_varDtmMinSize.Set(int32_t(kSide));
    {
        GFX::TextureManager registry(true);
        registry.GetLowLevel().SetDevice(folder.Device());
        GFX::CDynamicTextureManager& dtm = registry.GetDtm();
        dtm.Rebuild();
        const int32_t iId = registry.FindOrAddTexture("big.dds", GFX::TextureKind::Dynamic);
        const auto stream = [&] {
            dtm.Flush();
            while (dtm.GetTextureSlot(iId) < 0) {
                dtm.ResetPriorities();
                registry.SetTexturePriority(iId, 1000.0f);
                dtm.FrameUpdate();
                std::this_thread::yield();
            }
        };
        stream();
        folder.TimeAgainstPread(state, stream);
    }
    GFX::g_varDtmForcedDxt3[GFX::DtmSizeIndex(kSide)].Set(0);
    GFX::g_bDtmUseAsyncReader.store(true);
}
BENCHMARK(BM_SlotStreamedAgainstPread)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
