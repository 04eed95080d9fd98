// Packs against loose files: reading every file of a pack of 10,000 files of
// 1 KB to 1 MB (log-uniform sizes, in 100 folders) against reading the same
// files from a disk folder, and filling a new pack against writing the
// folder, whole files and files appended in 4 KB pieces.
// VL_BENCH_PACK_FILES sets another file count.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsWin.h"

using namespace BAS;

namespace {

struct File {
    std::string path;
    uint32_t uSize;
    uint32_t uSource; // where its bytes start in the shared source buffer
};

struct Data {
    std::filesystem::path root;
    std::vector<File> files;
    std::vector<uint8_t> source;
    uint64_t uBytes = 0;
    RCPtr<IFileSystem> pDisk = CreateWinFS();
};

Data* g_pData = nullptr;

constexpr uint32_t kMaxFile = 1 << 20;

void MakeData(uint32_t uFiles)
{
    g_pData = new Data;
    Data& data = *g_pData;
    std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_pack_XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()))
        std::abort();
    data.root = strTemplate;
    std::filesystem::current_path(data.root);

    std::mt19937 random(7);
    data.source.resize(2 * kMaxFile);
    for (uint8_t& b : data.source)
        b = uint8_t(random());
    std::uniform_real_distribution<double> logSize(std::log(1024.0), std::log(double(kMaxFile)));
    std::uniform_int_distribution<uint32_t> start(0, kMaxFile);
    for (uint32_t i = 0; i < uFiles; ++i) {
        char szPath[64];
        std::snprintf(szPath, sizeof szPath, "d%02u/f%05u.bin", i % 100, i);
        const File file{szPath, uint32_t(std::exp(logSize(random))), start(random)};
        data.uBytes += file.uSize;
        data.files.push_back(file);
    }
}

constexpr uint32_t kWhole = 0xFFFFFFFF;
constexpr uint32_t kStreamPiece = 4096;

// Every file below the prefix, then a flush. With kWhole a file is sized once
// and written at once, the way tools fill a pack; with a smaller piece it
// grows piece by piece, as a stream writer appends.
void WriteAll(IFileSystem& fs, const std::string& prefix, uint32_t uPiece)
{
    for (int i = 0; i < 100; ++i) {
        char szFolder[8];
        std::snprintf(szFolder, sizeof szFolder, "d%02d", i);
        fs.CreateDir((prefix + szFolder).c_str());
    }
    for (const File& file : g_pData->files) {
        RCPtr<IBlock> p = fs.Open((prefix + file.path).c_str(), FS::omWrite | FS::omCreate | FS::omTruncate);
        for (uint32_t uAt = 0; uAt < file.uSize;) {
            const uint32_t uCount = std::min(uPiece, file.uSize - uAt);
            p->SetSize(uAt + uCount);
            p->Write(uAt, &g_pData->source[file.uSource + uAt], uCount);
            uAt += uCount;
        }
    }
    fs.Flush();
}

RCPtr<IFileSystem> NewPack(const char* szName)
{
    RCPtr<IBlock> pFile = g_pData->pDisk->Open(szName, FS::omRead | FS::omWrite | FS::omCreate | FS::omTruncate);
    return CreatePackFS(CreateBlockPool(pFile, 8));
}

RCPtr<IFileSystem> OpenPack(const char* szName)
{
    return CreatePackFS(OpenBlockPool(g_pData->pDisk->Open(szName, FS::omRead | FS::omShareRead)));
}

void Count(benchmark::State& state)
{
    state.SetBytesProcessed(int64_t(state.iterations() * g_pData->uBytes));
    state.SetItemsProcessed(int64_t(state.iterations() * g_pData->files.size()));
}

void ReadAll(benchmark::State& state, IFileSystem& fs)
{
    std::vector<uint8_t> buffer(kMaxFile);
    for (auto _ : state) {
        for (const File& file : g_pData->files) {
            RCPtr<IBlock> p = fs.Open(file.path.c_str(), FS::omRead | FS::omShareRead);
            p->Read(0, buffer.data(), p->GetSize());
        }
        benchmark::ClobberMemory();
    }
    Count(state);
}

void BM_ReadFolder(benchmark::State& state)
{
    ReadAll(state, *g_pData->pDisk);
}

void BM_ReadPack(benchmark::State& state)
{
    ReadAll(state, *OpenPack("all.qpk"));
}

void BM_WriteFolder(benchmark::State& state)
{
    for (auto _ : state)
        WriteAll(*g_pData->pDisk, "written/", uint32_t(state.range(0)));
    Count(state);
}

void BM_CreatePack(benchmark::State& state)
{
    for (auto _ : state)
        WriteAll(*NewPack("written.qpk"), "", uint32_t(state.range(0)));
    Count(state);
}

BENCHMARK(BM_ReadFolder)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ReadPack)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WriteFolder)->Arg(kWhole)->Arg(kStreamPiece)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CreatePack)->Arg(kWhole)->Arg(kStreamPiece)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    const char* szFiles = std::getenv("VL_BENCH_PACK_FILES");
    MakeData(szFiles ? uint32_t(std::atoi(szFiles)) : 10000);
    std::printf("%zu files, %.1f MB\n", g_pData->files.size(), double(g_pData->uBytes) / (1 << 20));
    WriteAll(*g_pData->pDisk, "", kWhole);
    WriteAll(*NewPack("all.qpk"), "", kWhole);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::filesystem::path root = g_pData->root;
    delete g_pData;
    std::filesystem::current_path(root.parent_path());
    std::filesystem::remove_all(root);
    return 0;
}
