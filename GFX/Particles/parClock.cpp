/*
 * Turns a millisecond clock into particle ticks. ParticlesUpdate compares the clock with the last
 * tick and, once a step has passed, has SimulateParticleSystems run the live instances under the
 * particle lock and then shift the camera views. While no tick is due or simulation is switched
 * off, released instances are still deleted.
 */
#include "GFX/Particles/parClock.h"

#include "BAS/Core/crCriticalSection.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parLocks.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Particles/parTickConstants.h"
#include "TOK/App/appGameSession.h"

namespace GFX::Particles {

namespace {

int32_t SessionTime(bool bGameTime)
{
    if (!TOK::g_pGameSession)
        return 0;
    return bGameTime ? TOK::g_pGameSession->GetGameTime() : TOK::g_pGameSession->GetAnimTime();
}

D3DXMATRIX Identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

ParticleTimeSource s_pfnTime = SessionTime;
int32_t s_iLastTick = 0;
D3DXMATRIX s_cameraView = Identity();
D3DXMATRIX s_tickView = Identity();
D3DXMATRIX s_prevTickView = Identity();

int32_t ClockNow()
{
    return s_pfnTime(g_varParticlesGameTime.Get() != 0);
}

} // namespace

void SetParticleTimeSource(ParticleTimeSource pfnSource)
{
    // Null is replaced here, so s_pfnTime can be called without a test.
    s_pfnTime = pfnSource ? pfnSource : SessionTime;
}

int32_t GetParticleAnimTime()
{
    return s_pfnTime(false);
}

int32_t GetParticleClockNow()
{
    return ClockNow();
}

void ParticlesUpdate()
{
    const int32_t iStep = static_cast<int32_t>(GetTickLengthSeconds() * 1000.0f);
    const int32_t iNow = ClockNow();
    // Unsigned subtraction keeps the difference right when the clock wraps past the int32 maximum.
    // A clock that jumped back gives a negative value, which ticks at once instead of waiting for
    // the old time to come round.
    const int32_t iSince = static_cast<int32_t>(static_cast<uint32_t>(iNow) - static_cast<uint32_t>(s_iLastTick));
    if (iSince >= 0 && iSince < iStep) {
        // Released instances must not pile up while nothing ticks.
        DeleteReleasedParticleSystems();
        return;
    }
    // Stored before the switch is read, so time spent with simulation off is not owed later. The
    // tick itself gets the end of its step: 5000 with a 40 ms step passes 5040.
    s_iLastTick = ClockNow();
    if (g_varSimulateParticles.Get() != 0)
        SimulateParticleSystems(static_cast<int32_t>(static_cast<uint32_t>(s_iLastTick) + static_cast<uint32_t>(iStep)));
    else
        DeleteReleasedParticleSystems();
}

void SimulateParticleSystems(int32_t iTimeMs)
{
    ManagerImpl* pManager = g_pParticleManager;
    if (!pManager)
        return;
    const std::vector<RenderObj*> snapshot = pManager->TakeLiveSnapshot();
    BAS::ScopedLock lock(&g_ParticleLock);
    // Read once and advanced after the loop, so the instances of one tick get the same number.
    const int32_t iTick = pManager->GetTickCounter();
    for (RenderObj* pInstance : snapshot)
        pInstance->Simulate(iTick, iTimeMs);
    pManager->ReleaseFinishedPlaced();
    // The old tick view must move on before the camera replaces it, or both views would be equal.
    s_prevTickView = s_tickView;
    s_tickView = s_cameraView;
    pManager->AdvanceTickCounter();
}

int32_t GetLastParticleTickTime()
{
    return s_iLastTick;
}

void SetParticleCameraView(const D3DXMATRIX& view)
{
    BAS::ScopedLock lock(&g_ParticleLock);
    s_cameraView = view;
}

const D3DXMATRIX& GetTickViewMatrix()
{
    return s_tickView;
}

const D3DXMATRIX& GetPrevTickViewMatrix()
{
    return s_prevTickView;
}

void ResetParticleClock()
{
    s_pfnTime = SessionTime;
    s_iLastTick = 0;
    s_cameraView = s_tickView = s_prevTickView = Identity();
}

} // namespace GFX::Particles
