// Opening and reading small files through the stack start-up builds: ten
// packs in "Packs/", ten in "Patches/" and the loose files on top, files
// taken from the lowest pack, a middle one and the disk, beside plain POSIX
// open and read of the same files on disk. The data counts as installed
// before the run: its folders were last changed an hour ago.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appMounts.h"
#include "tests/TOK/PackMaker.h"

namespace {

constexpr int kPacksPerFolder = 10;
constexpr int kFilesPerPlace = 100;

std::string FileName(const std::string& strPlace, int i)
{
    return "Data/" + strPlace + "/File" + std::to_string(i) + ".txt";
}

struct Stack {
    std::filesystem::path root;
    // The same file names in the lowest pack, the eleventh pack and the disk.
    std::vector<std::string> lowest, middle, disk;
    // Host copies of each group, for the POSIX baseline.
    std::vector<std::string> hostCopies[3];

    Stack()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bench_XXXXXX").string();
        root = ::mkdtemp(strTemplate.data());
        std::filesystem::current_path(root);
        for (const char* szFolder : {"Packs", "Patches"}) {
            for (int p = 0; p < kPacksPerFolder; ++p) {
                std::string strPlace = std::string(szFolder) + std::to_string(p);
                PackFiles files;
                for (int i = 0; i < kFilesPerPlace; ++i)
                    files.emplace_back(FileName(strPlace, i), "content of " + FileName(strPlace, i));
                MakePack(std::string(szFolder) + "/" + strPlace + ".qpk", files);
            }
        }
        for (int i = 0; i < kFilesPerPlace; ++i) {
            lowest.push_back(FileName("Packs0", i));
            middle.push_back(FileName("Patches0", i));
            disk.push_back(FileName("Loose", i));
        }
        const std::vector<std::string>* groups[] = {&lowest, &middle, &disk};
        for (int g = 0; g < 3; ++g) {
            for (const std::string& strPath : *groups[g]) {
                std::string strCopy = "copies/" + strPath;
                std::filesystem::create_directories(std::filesystem::path(strCopy).parent_path());
                std::ofstream(strCopy) << "content of " << strPath;
                hostCopies[g].push_back(strCopy);
            }
        }
        std::filesystem::create_directories("Data/Loose");
        for (const std::string& strPath : disk)
            std::ofstream(strPath) << "content of " << strPath;
        auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_directory())
                std::filesystem::last_write_time(entry.path(), anHourAgo);
        }
        std::filesystem::last_write_time(root, anHourAgo);
        BAS::SetDebuggerOutput(false);
        MountPacks({});
    }

    ~Stack()
    {
        ReleasePreloadedPacks();
        BAS::ShutdownGlobalFS();
        std::filesystem::current_path("/");
        std::filesystem::remove_all(root);
    }
};

Stack& TheStack()
{
    static Stack s_stack;
    return s_stack;
}

void ReadThroughStack(benchmark::State& state, const std::vector<std::string>& paths)
{
    char buffer[256];
    for (auto _ : state) {
        for (const std::string& strPath : paths) {
            BAS::RCPtr<BAS::IBlock> pBlock = BAS::FSOpen(strPath.c_str(), 0x11);
            pBlock->Read(0, buffer, pBlock->GetSize());
            benchmark::DoNotOptimize(buffer);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}

// The argument picks the group: 0 lowest pack, 1 middle pack, 2 disk.
void BM_PosixOpenRead(benchmark::State& state)
{
    const std::vector<std::string>& paths = TheStack().hostCopies[state.range(0)];
    char buffer[256];
    for (auto _ : state) {
        for (const std::string& strPath : paths) {
            int iFile = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t iRead = ::read(iFile, buffer, sizeof buffer);
            benchmark::DoNotOptimize(iRead);
            ::close(iFile);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paths.size()));
}
BENCHMARK(BM_PosixOpenRead)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_StackLowestPack(benchmark::State& state)
{
    ReadThroughStack(state, TheStack().lowest);
}
BENCHMARK(BM_StackLowestPack)->Unit(benchmark::kMicrosecond);

void BM_StackMiddlePack(benchmark::State& state)
{
    ReadThroughStack(state, TheStack().middle);
}
BENCHMARK(BM_StackMiddlePack)->Unit(benchmark::kMicrosecond);

void BM_StackLooseFile(benchmark::State& state)
{
    ReadThroughStack(state, TheStack().disk);
}
BENCHMARK(BM_StackLooseFile)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
