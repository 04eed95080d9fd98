// Any bytes as a particle description file: the reader keeps what it could
// read and reports the rest, and an instance cloned from the result ticks,
// placed and turned, over a small sloping terrain with water, without
// reading or writing outside its particles, behaviours and grids, and every
// particle shows a frame inside its emitter's grid.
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
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parTerrain.h"
#include "TOK/World/geTerrain.h"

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
    static TOK::Terrain s_terrain;
    s_terrain.Resize(9, 9);
    for (size_t i = 0; i < s_terrain.m_pHeight.size(); ++i) {
        s_terrain.m_pHeight[i] = static_cast<uint16_t>(100 * (i % 9) + 37 * (i / 9));
        s_terrain.m_pWater[i] = static_cast<uint16_t>(i % 3 == 0 ? 900 : 0);
    }
    GFX::Particles::AttachParticleTerrain(&s_terrain);
    return true;
}

void CheckFrames(GFX::Particles::RenderObj& instance)
{
    for (const GFX::Particles::Particle& p : instance.GetParticles()) {
        if (p.m_nEmitter < 0 || p.m_nEmitter >= instance.GetBehaviorCount())
            continue;
        const GFX::Particles::EmitterRenderDesc* pDesc = instance.GetBehavior(p.m_nEmitter)->GetRenderDesc();
        if (pDesc && (p.m_nFrameX < 0 || p.m_nFrameX >= pDesc->m_iFramesX || p.m_nFrameY < 0 ||
                      p.m_nFrameY >= pDesc->m_iFramesY))
            std::abort();
    }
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
    // Turned a quarter about z, doubled, placed over the middle of the map.
    D3DXMATRIX world, view;
    D3DXMatrixRotationZ(&world, 1.5707964f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            world.m[r][c] *= 2;
    world.m[3][0] = 8;
    world.m[3][1] = 8;
    D3DXMatrixIdentity(&view);
    for (int32_t i = 0; i < 40; ++i) {
        if (i % 10 == 0)
            pInstance->SetTransform(world, view);
        pInstance->Simulate(i, i * 125);
        CheckFrames(*pInstance);
    }
    pInstance->KeepFraction(1, 3);
    pInstance->Shutdown(true);
    pInstance->Simulate(40, 5000);
    return 0;
}
