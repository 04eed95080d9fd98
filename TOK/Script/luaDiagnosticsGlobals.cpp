// Diagnostics and file utilities for scripts: the statistics of the file
// system and of the allocator, the age of a file and the scrambled data
// files the program keeps per user. Bad arguments are reported and answered
// with nothing. The statistics functions never raise; the scrambled files
// raise the file system's error through the core when they cannot be
// opened.
#include <string>

#include "BAS/Files/blk.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsStat.h"
#include "BAS/Core/memStatsAlloc.h"
#include "TOK/Script/luaEngineGlobals.h"
#include "TOK/Script/luaFileAge.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaRunScript.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"

namespace {

// The open modes: read with shared read; rewrite with shared write;
// everything.
constexpr uint32_t kModeReadShared = 0x11;
constexpr uint32_t kModeRewriteShared = 0x2E;
constexpr uint32_t kModeRewriteAll = 0x3F;
// The program's fixed "LZSS" parameters.
constexpr uint32_t kScramblePageSize = 32768;
constexpr uint8_t kScrambleParameter = 0xC4;

// The statistics layers answer their texts; these messages go through the
// script function print.
void PrintLine(const char* szScript) { LuaDoString(g_LuaState, szScript, nullptr); }

int GetFsStats(lua_State* L)
{
    BAS::RCPtr<BAS::IStatFS> pStats = BAS::FindGlobalStatFS();
    return PushLuaString(L, pStats ? pStats->GetReport().c_str() : "can't find StatsFS!");
}

// An output that cannot be opened is reported like one that gives no block.
void WriteStatsText(lua_State* L, std::string (BAS::IStatFS::*pfnText)())
{
    const char* szPath = nullptr;
    if (!ReadLuaArgumentsOrReport(L, szPath))
        return;
    BAS::RCPtr<BAS::IStatFS> pStats = BAS::FindGlobalStatFS();
    if (!pStats) {
        PrintLine("print(\"can't find StatsFS!\")");
        return;
    }
    const std::string strText = (pStats.Get()->*pfnText)();
    BAS::RCPtr<BAS::IBlock> pFile;
    try {
        pFile = BAS::FSOpen(szPath, kModeRewriteShared);
    } catch (const BAS::Exception&) {
    }
    if (!pFile) {
        PrintLine("print(\"can't open output file for writing!\")");
        return;
    }
    pFile->SetSize(static_cast<uint32_t>(strText.size()));
    pFile->Write(0, strText.data(), static_cast<uint32_t>(strText.size()));
    pFile->Flush();
}

int DumpFsLog(lua_State* L)
{
    WriteStatsText(L, &BAS::IStatFS::GetLog);
    return 0;
}

int SaveLoadOrder(lua_State* L)
{
    WriteStatsText(L, &BAS::IStatFS::GetReadFiles);
    return 0;
}

int SaveAllocStats(lua_State* L)
{
    const char* szPath = nullptr;
    if (ReadLuaArgumentsOrReport(L, szPath))
        BAS::WriteAllocStats(szPath);
    return 0;
}

int ResetAllocStats(lua_State*)
{
    BAS::ResetAllocStats();
    return 0;
}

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
    {"GetFsStats", GetFsStats},
    {"DumpFsLog", DumpFsLog},
    {"SaveLoadOrder", SaveLoadOrder},
    {"SaveAllocStats", SaveAllocStats},
    {"ResetAllocStats", ResetAllocStats},
    {"FileAgeOlderThanDays", FileAgeOlderThanDays},
    {"ObfuscateData", ObfuscateData},
    {"UnobfuscateData", UnobfuscateData},
    {nullptr, nullptr},
};
