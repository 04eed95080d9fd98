// A 1024 x 1024 DXT5 file of eleven levels streamed into a 1024 x 1024
// target, request to done, through the asynchronous file reader (argument
// 1; asked: at most 2 times) or the synchronous one (0), against pread of
// the same level ranges into one buffer, timed in turns. Runs in a
// temporary folder on the recording device, whose level copy is a CPU copy
// where a GPU would copy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Textures/txDDSReader.h"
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

void BM_StreamedAgainstPread(benchmark::State& state)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
    const std::filesystem::path root = ::mkdtemp(strTemplate.data());
    std::filesystem::current_path(root);
    const std::vector<uint8_t> file = DXT5File();
    std::ofstream("big.dds", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    Platform::D3D9::CDirect3D9* pD3D = Platform::D3D9::CreateRecordingDirect3D();
    D3DPRESENT_PARAMETERS params;
    params.BackBufferWidth = params.BackBufferHeight = 16;
    params.BackBufferFormat = D3DFMT_A8R8G8B8;
    params.Windowed = 1;
    IDirect3DDevice9* pDevice = nullptr;
    pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice);
    IDirect3DTexture9* pTarget = nullptr;
    pDevice->CreateTexture(kSide, kSide, 0, 0, D3DFMT_DXT5, D3DPOOL_DEFAULT, &pTarget, nullptr);
    {
        std::unique_ptr<GFX::CAsyncDDSReader> pReader = GFX::CAsyncDDSReader::Create(state.range(0) != 0, pDevice);
        // The header cached and the staging texture made, as in a running game.
        const int32_t iFirst = pReader->RequestTexture("big.dds", pTarget);
        while (pReader->Poll(iFirst) == GFX::kDDSLoading)
            std::this_thread::yield();
        std::vector<uint8_t> buffer(file.size());
        TurnClock::duration ours{}, plain{};
        for (auto _ : state) {
            TurnClock::time_point start = TurnClock::now();
            const int32_t iRequest = pReader->RequestTexture("big.dds", pTarget);
            // The frame polls between its other work; a spinning poll would
            // only fight the worker threads for the reader's lock.
            while (pReader->Poll(iRequest) == GFX::kDDSLoading)
                std::this_thread::yield();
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
    pTarget->Release();
    pDevice->Release();
    pD3D->Release();
    BAS::ShutdownGlobalFS();
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_StreamedAgainstPread)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
