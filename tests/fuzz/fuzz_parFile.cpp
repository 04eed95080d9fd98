// Any bytes as a particle description file: the reader keeps what it could
// read and reports the rest, and an instance cloned from the result ticks
// without reading or writing outside its particles and behaviours.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BAS/Core/crDebug.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsWin.h"
#include "GFX/Particles/parClock.h"
#include "GFX/Particles/parManager.h"

namespace {

int32_t s_iNow = 0;
int32_t FakeTime(bool)
{
    return s_iNow;
}

// A folder of its own as the disk, one manager for the whole run.
bool Setup()
{
    char szFolder[] = "/tmp/vl_fuzz_par_XXXXXX";
    if (!::mkdtemp(szFolder) || ::chdir(szFolder) != 0)
        std::abort();
    BAS::RCPtr<BAS::IDispatchFS> pTable = BAS::CreateDispatchFS();
    pTable->Mount(BAS::CreateWinFS(), "");
    BAS::SetGlobalFS(pTable);
    BAS::g_catDebug.m_bEnabled = false;
    GFX::Particles::SetParticleTimeSource(FakeTime);
    new GFX::Particles::ManagerImpl(1);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    static const bool s_bReady = Setup();
    (void)s_bReady;
    if (uSize > (1 << 16))
        return 0;
    std::ofstream("fuzz.par.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    GFX::Particles::ManagerImpl& manager = *GFX::Particles::g_pParticleManager;
    std::unique_ptr<GFX::Particles::RenderObj> pDescription = manager.ParseParticleFile("fuzz.par.xml");
    std::unique_ptr<GFX::Particles::RenderObj> pInstance(pDescription->Clone());
    for (int32_t i = 0; i < 40; ++i)
        pInstance->Simulate(i, i * 125);
    pInstance->KeepFraction(1, 3);
    pInstance->Shutdown(true);
    pInstance->Simulate(40, 5000);
    return 0;
}
