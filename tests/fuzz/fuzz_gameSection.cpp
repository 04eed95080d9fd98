// Bytes as config.ini, whose [Game] section names the world and realm the
// running sample game starts: whatever it names, the start succeeds or is
// refused without a fault, and the sample's own realm starts again after.
#include <cstdint>
#include <string>

#include "BAS/Data/dtIni.h"
#include "BAS/Files/blkMemBlock.h"
#include "TOK/App/appMainLoop.h"
#include "tests/fuzz/FuzzSampleProgram.h"
#include "lua.h"

namespace {

void Start(SampleProgram& program, BAS::IIni& config)
{
    program.State().EndAll();
    std::string strWorld;
    try {
        TOK::StartConfiguredRealm(program.State(), config, strWorld);
    } catch (const TOK::GameState::Exception&) {
    }
    lua_settop(g_LuaState, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static SampleProgram* const s_pProgram = StartFuzzSampleProgram();
    if (!s_pProgram || uSize > 0x4000) return 0;
    std::string strText(reinterpret_cast<const char*>(pData), uSize);
    BAS::RCPtr<BAS::IIni> pConfig = BAS::CreateIni();
    pConfig->Read(BAS::CreateStaticMemBlock(strText.data(), static_cast<uint32_t>(strText.size())));
    Start(*s_pProgram, *pConfig);
    BAS::RCPtr<BAS::IIni> pSample = BAS::CreateIni();
    pSample->Set("Game", "World", "Demo");
    Start(*s_pProgram, *pSample);
    if (s_pProgram->State().GetState() != TOK::GameState::eRealmLoaded) __builtin_trap();
    return 0;
}
