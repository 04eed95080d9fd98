// Bytes as a save file, opened, described and loaded as a load request
// does it, in a small world: a session, a handle table and a script state
// with the permanents. A damaged save is refused at some step; nothing
// crashes and the file itself is never written.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/TOK/SaveWorld.h"
#include "TOK/App/appSaveGameFile.h"
#include "TOK/App/appSaveGameInfo.h"
#include "TOK/App/appSaveGamePack.h"

namespace {

constexpr const char* kHostSave = "user/fuzz.sav";

bool PrepareWorld()
{
    return PrepareSaveWorld("game = {g_Classes = {}}\n"
                            "function ApplySavedGameTable(t) for k, v in pairs(t) do game[k] = v end end\n",
                            16, 64);
}

std::string HostFile()
{
    std::ifstream in(kHostSave, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = PrepareWorld();
    if (!s_bReady) return 0;
    const std::string strInput(reinterpret_cast<const char*>(pData), uSize);
    if (FILE* pFile = std::fopen(kHostSave, "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
    SaveGameInfo info;
    if (OpenSaveGamePack("AppData/fuzz.sav", false) && ReadSaveGameIni(info)) LoadGameFromFile(kSaveStatePath);
    UnmountSaveGamePack();
    lua_settop(g_LuaState, 0);
    if (HostFile() != strInput) __builtin_trap();
    return 0;
}
