// Bytes as the game part of a save (the session with the resource log, the
// realm with its objects, the script state) read into the running sample game the way a load request
// reads it once its checks have passed. A damaged stream is refused: nothing
// crashes, nothing leaks, and the game ends and loads again afterwards.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/TOK/ResourceLogApp.h"
#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveWorld.h"
#include "lua.h"

namespace {

SampleProgram* s_pProgram = nullptr;

bool StartSampleProgram()
{
    if (!PrepareSaveFolder()) return false;
    std::error_code error;
    std::filesystem::copy(VL_SAMPLE_DATA, ".", std::filesystem::copy_options::recursive, error);
    if (error) return false;
    InstallResourceLogApp();
    s_pProgram = new SampleProgram;
    // Registered once the game's tables exist, so it runs before they go.
    std::atexit([] { delete s_pProgram; });
    return s_pProgram->IsStarted();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bStarted = StartSampleProgram();
    if (!s_bStarted) return 0;
    if (FILE* pFile = std::fopen("user/state.rlm", "wb")) {
        std::fwrite(pData, 1, uSize, pFile);
        std::fclose(pFile);
    }
    g_pGameState->EndAll();
    try {
        s_pProgram->State().SetWorld("missions/Demo/");
        s_pProgram->State().LoadRealmFromSave("AppData/state.rlm");
    } catch (const TOK::GameState::Exception&) {
    }
    lua_settop(g_LuaState, 0);
    return 0;
}
