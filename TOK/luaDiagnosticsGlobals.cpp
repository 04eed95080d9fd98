// File utilities for the game's scripts: the age of a file and the
// scrambled data files the program keeps per user. Bad arguments are
// reported and answered with nothing; files that cannot be opened raise
// the file system's error through the core.
#include <string>

#include "BAS/blk.h"
#include "BAS/blkLZSS.h"
#include "BAS/fsGlobal.h"
#include "TOK/luaEngineGlobals.h"
#include "TOK/luaFileAge.h"
#include "TOK/luaReadOrReport.h"
#include "TOK/luaValuePushers.h"

namespace {

// The open modes: read with shared read; everything.
constexpr uint32_t kModeReadShared = 0x11;
constexpr uint32_t kModeRewriteAll = 0x3F;
// The program's fixed "LZSS" parameters.
constexpr uint32_t kScramblePageSize = 32768;
constexpr uint8_t kScrambleParameter = 0xC4;

int FileAgeOlderThanDays(lua_State* L)
{
    const char* szPath = nullptr;
    int32_t iDays = 0;
    if (!ReadLuaArgumentsOrReport(L, szPath, iDays))
        return 0;
    return PushLuaBool(L, IsFileOlderThanDays(szPath, iDays, BAS::GetLocalDateTime()));
}

int ObfuscateData(lua_State* L)
{
    const char *szSource = nullptr, *szDest = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szSource, szDest))
        return 0;
    BAS::RCPtr<BAS::IBlock> pSource = BAS::FSOpen(szSource, kModeReadShared);
    BAS::RCPtr<BAS::IBlock> pDest = BAS::FSOpen(szDest, kModeRewriteAll);
    if (!pSource || !pDest)
        return 0;
    BAS::RCPtr<BAS::IBlock> pScrambled = BAS::CreateLZSSBlock(pDest, kScramblePageSize, kScrambleParameter);
    BAS::CopyBlock(pSource, pScrambled);
    pScrambled->Flush();
    return 0;
}

// Up to the content's first zero byte.
int UnobfuscateData(lua_State* L)
{
    const char* szPath = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath))
        return 0;
    BAS::RCPtr<BAS::IBlock> pFile = BAS::FSOpen(szPath, kModeReadShared);
    if (!pFile)
        return 0;
    std::string strContent(pFile->GetSize(), '\0');
    pFile->Read(0, strContent.data(), static_cast<uint32_t>(strContent.size()));
    return PushLuaString(L, strContent.c_str());
}

} // namespace

const luaL_Reg g_LuaDiagnosticsGlobals[] = {
    {"FileAgeOlderThanDays", FileAgeOlderThanDays},
    {"ObfuscateData", ObfuscateData},
    {"UnobfuscateData", UnobfuscateData},
    {nullptr, nullptr},
};
