// Puts arbitrary bytes as a pack file into "Packs/" beside a good pack and
// mounts the folder as start-up does. The damaged pack is mounted or left
// out with its log line; the good one is always there; nothing crashes. The
// first byte chooses whether the pack is preloaded into memory.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "TOK/App/appMounts.h"
#include "tests/TOK/PackMaker.h"

namespace {

constexpr const char* kNames[] = {"Packs/b_fuzz.qpk", "Packs/b_preload.qpk"};

std::string s_strFolder;

void RemoveFolder()
{
    std::error_code error;
    std::filesystem::remove_all(s_strFolder, error);
}

// A folder of its own with the good pack, made once, the current folder
// from then on and removed at exit.
bool PrepareFolder()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_fuzz_mount_XXXXXX").string();
    if (!::mkdtemp(strTemplate.data()) || ::chdir(strTemplate.c_str()) != 0)
        return false;
    s_strFolder = strTemplate;
    std::atexit(RemoveFolder);
    MakePack("Packs/a_good.qpk", {{"Data/good.txt", "good"}, {"Data/shared.txt", "a"}});
    BAS::SetDebuggerOutput(false);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = PrepareFolder();
    if (!s_bReady || uSize == 0)
        return 0;
    const char* szName = kNames[pData[0] & 1];
    for (const char* szOld : kNames)
        std::filesystem::remove(szOld);
    if (FILE* pFile = std::fopen(szName, "wb")) {
        std::fwrite(pData + 1, 1, uSize - 1, pFile);
        std::fclose(pFile);
    }

    MountPacks({});
    if (!BAS::FSExists("Data/good.txt"))
        __builtin_trap();
    try {
        BAS::FSOpen("Data/shared.txt", 0x11)->GetSize();
    } catch (const BAS::Exception&) {
    }
    ReleasePreloadedPacks();
    BAS::ShutdownGlobalFS();
    return 0;
}
