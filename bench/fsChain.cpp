// Opening and reading 10,000 small files through the whole start-up chain
// (global, mount table, layers, disk) beside plain POSIX calls on the same
// files; and with names spelled in another case than stored, which costs a
// folder search the first time and a cached lookup after; and with the
// statistics file system over the chain, which counts, times and logs
// every open and read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsMulti.h"
#include "BAS/Files/fsStat.h"
#include "BAS/Files/fsWin.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;

struct Files {
    std::filesystem::path root;
    std::vector<std::string> stored;
    std::vector<std::string> otherCase;
    BAS::RCPtr<BAS::IFileSystem> pChain;

    Files()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
        root = ::mkdtemp(strTemplate.data());
        std::filesystem::current_path(root);
        for (int f = 0; f < kFolders; ++f) {
            std::string strFolder = "Data/Folder" + std::to_string(f);
            std::filesystem::create_directories(strFolder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                std::string strPath = strFolder + "/File" + std::to_string(i) + ".txt";
                std::ofstream(strPath) << "content of " << strPath;
                stored.push_back(strPath);
                std::string strUpper = strPath;
                for (char& c : strUpper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                otherCase.push_back(strUpper);
            }
        }
        BAS::RCPtr<BAS::IFileSystem> pDisk = BAS::CreateWinFS();
        BAS::RCPtr<BAS::IMultiFS> pData = BAS::CreateMultiFS();
        pData->Add(pDisk);
        BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
        pTable->Mount(pData, "");
        pTable->Mount(pDisk, "write");
        pChain = pTable;
        BAS::SetGlobalFS(pChain);
    }

    ~Files()
    {
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(root);
    }
};

Files& TheFiles()
{
    static Files s_files;
    return s_files;
}

// The untimed step runs after each pass.
void ReadThroughChain(benchmark::State& state, const std::vector<std::string>& paths,
                      const std::function<void()>& untimed = {})
{
    char buffer[256];
    for (auto _ : state) {
        for (const std::string& strPath : paths) {
            BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(strPath.c_str(), 0x11);
            uint32_t uSize = pBlock->GetSize();
            pBlock->Read(0, buffer, uSize);
            benchmark::DoNotOptimize(buffer);
        }
        if (untimed) {
            state.PauseTiming();
            untimed();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}

void BM_PosixOpenRead(benchmark::State& state)
{
    const Files& files = TheFiles();
    char buffer[256];
    for (auto _ : state) {
        for (const std::string& strPath : files.stored) {
            int iFile = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t iRead = ::read(iFile, buffer, sizeof buffer);
            benchmark::DoNotOptimize(iRead);
            ::close(iFile);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.stored.size()));
}
BENCHMARK(BM_PosixOpenRead)->Unit(benchmark::kMillisecond);

void BM_ChainOpenRead(benchmark::State& state)
{
    ReadThroughChain(state, TheFiles().stored);
}
BENCHMARK(BM_ChainOpenRead)->Unit(benchmark::kMillisecond);

// The first pass over the names finds and remembers their stored spelling.
void BM_ChainOpenReadOtherCaseFirstTime(benchmark::State& state)
{
    ReadThroughChain(state, TheFiles().otherCase);
}
BENCHMARK(BM_ChainOpenReadOtherCaseFirstTime)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChainOpenReadOtherCase(benchmark::State& state)
{
    ReadThroughChain(state, TheFiles().otherCase);
}
BENCHMARK(BM_ChainOpenReadOtherCase)->Unit(benchmark::kMillisecond);

void BM_ChainOpenReadWithStatistics(benchmark::State& state)
{
    Files& files = TheFiles();
    BAS::RCPtr<BAS::IStatFS> pStat = BAS::CreateStatFS(files.pChain);
    BAS::ShutdownGlobalFS();
    BAS::SetGlobalFS(pStat);
    // The log grows by two records a file; keep it to one pass.
    ReadThroughChain(state, files.stored, [&] { pStat->Reset(); });
    BAS::ShutdownGlobalFS();
    BAS::SetGlobalFS(files.pChain);
}
BENCHMARK(BM_ChainOpenReadWithStatistics)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
