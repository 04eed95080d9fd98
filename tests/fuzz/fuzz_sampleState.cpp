// Bytes as the game part of a save (the session with the resource log, the
// realm with its objects, the script state) read into the running sample game the way a load request
// reads it once its checks have passed. A damaged stream is refused: nothing
// crashes, nothing leaks, and the game ends and loads again afterwards.
#include <cstdint>
#include <cstdio>

#include "tests/TOK/ResourceLogApp.h"
#include "tests/fuzz/FuzzSampleProgram.h"
#include "lua.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static SampleProgram* const s_pProgram = StartFuzzSampleProgram([] { InstallResourceLogApp(); });
    if (!s_pProgram) return 0;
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
