// Bytes as AppData/options.ini, plain or compressed, through InitOptions and
// SaveOptions over a fixed render configuration script: whatever the file
// held, the saved file reads back, names the current preset and, when it
// stores a display mode, a usable one.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsBlockDecompress.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPool.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appOptions.h"
#include "TOK/App/appOptionsFile.h"
#include "TOK/Script/luaState.h"
#include "lua.h"
#include "tests/BAS/FakeWindowSystem.h"

namespace {

// Fixed, so that only the options file varies between inputs. The resolution chosen is the
// desktop's own, and applying a configuration does nothing.
constexpr const char* kScript = R"(
function GetDetailPresets() return {"Low", "High", "Auto"} end
function ChooseRenderConfig(name, facts) return {Quality = name, Memory = facts.videomem} end
function ChooseResolution(modes, facts) return facts.desktop_x, facts.desktop_y, 32, facts.desktop_hz end
function ApplyRenderConfig(t) end
)";

// Traps in every build, where an assert could be compiled out.
void Check(bool b)
{
    if (!b) __builtin_trap();
}

void WriteFile(BAS::IFileSystem& fs, const char* szPath, const void* pData, size_t uSize)
{
    // The size is set first so that the block has room for the write.
    BAS::RCPtr<BAS::IBlock> pFile = fs.Open(szPath, 0x4E);
    pFile->SetSize(static_cast<uint32_t>(uSize));
    pFile->Write(0, pData, static_cast<uint32_t>(uSize));
}

lua_State* FuzzState()
{
    // Built on the first call and kept for the process, so all inputs share one Lua state. The
    // window is static as well, to outlive the lambda.
    static lua_State* s_L = [] {
        BAS::SetDebuggerOutput(false);
        BAS::g_catDebug.m_bEnabled = false;
        static FakeWindowSystem s_window;
        s_window.m_modes = {{1024, 768, 32, 60}, {1280, 1024, 32, 75}};
        s_window.m_current = {1280, 1024, 32, 75};
        g_Config = BAS::CreateIni();
        // Set before OpenLua, so the limit is in the configuration when the state is opened.
        g_Config->SetInt("Engine", "LuaMemory", 8);
        return g_LuaState = OpenLua();
    }();
    return s_L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > 0x10000)
        return 0;
    lua_State* L = FuzzState();
    // A new pack in memory for each input, so no saved options file carries over to the next.
    BAS::RCPtr<BAS::IFileSystem> pPack = BAS::CreatePackFS(BAS::CreateBlockPool(BAS::CreateMemBlock(4096), 8));
    pPack->CreateDir("AppData");
    pPack->CreateDir("data");
    pPack->CreateDir("data/game");
    WriteFile(*pPack, "AppData/options.ini", pData, uSize);
    WriteFile(*pPack, "data/game/autorenderconfig.lua", kScript, std::strlen(kScript));
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(pPack, "");
    // The decompressing layer lies over the mounted pack, and its codecs are registered before it
    // becomes the global file system that the options code reads through.
    BAS::RCPtr<BAS::IBlockDecompressFS> pDecompress = BAS::CreateBlockDecompressFS(pTable);
    BAS::RegisterPageCodecs(*pDecompress);
    BAS::SetGlobalFS(pDecompress);

    // The state outlives the input, so a value left on its stack would pile up run after run.
    const int iTop = lua_gettop(L);
    // Clears what the previous input left in the options before the new file is read.
    TOK::ResetOptions();
    TOK::InitOptions();
    TOK::SaveOptions();
    Check(lua_gettop(L) == iTop);
    // Loaded again from the file, so the checks below judge what was saved and not what is in
    // memory.
    BAS::RCPtr<BAS::IIni> pSaved = TOK::LoadOptionsIni();
    const char* szDetails = pSaved->Get("Options", "Details");
    // The null test comes first, as comparing a string with a null pointer is undefined.
    Check(szDetails && TOK::GetDetailPresets()[TOK::GetCurDetailsIdx()].at("Details") == szDetails);
    // A file without a width stores no mode and passes; 1280 by 1024 passes too, while a width of
    // 0 traps.
    if (pSaved->HasKey("Engine", "Width"))
        Check(pSaved->GetInt("Engine", "Width") > 0 && pSaved->GetInt("Engine", "Height") > 0);
    BAS::ShutdownGlobalFS();
    return 0;
}
