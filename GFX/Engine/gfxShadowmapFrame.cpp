// The engine's one shadow map and the frame's calls into it.
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

Shadowmap* EngineShadowmap() { return g_pEngine ? g_pEngine->GetShadowmap() : nullptr; }

void InitShadowmap()
{
    // The switch decides only whether Init runs. The other three calls below pass on to the map
    // whatever it says.
    if (!GetRenderSettingsState().switches.bShadowmap) return;
    if (Shadowmap* pMap = EngineShadowmap()) pMap->Init(false);
}

void PrepareShadowmap(RenderView& view)
{
    // With no game session the terrain is null, and Prepare still runs for the view.
    const TOK::Terrain* pTerrain = TOK::g_pGameSession ? TOK::g_pGameSession->GetRealmTerrain() : nullptr;
    if (Shadowmap* pMap = EngineShadowmap()) pMap->Prepare(view, pTerrain);
}

void BuildShadowProjection(RenderView&)
{
    if (Shadowmap* pMap = EngineShadowmap()) pMap->BuildProjection();
}

void RenderShadowmap(RenderView& view)
{
    if (Shadowmap* pMap = EngineShadowmap()) pMap->Render(view);
}

} // namespace

void Engine::CreateShadowmapStep()
{
    // The device must exist by now, since the map is built with its raw pointer. The map is stored
    // before the table gets its four functions.
    m_pShadowmap = std::make_unique<Shadowmap>(m_pDevice.get());
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pfnShadowInit = InitShadowmap;
    subsystems.pfnShadowPrepare = PrepareShadowmap;
    subsystems.pfnShadowBuildProjection = BuildShadowProjection;
    subsystems.pfnShadowRender = RenderShadowmap;
}

void Engine::DestroyShadowmapStep()
{
    // The functions leave the table before the map is destroyed, so a frame that checks the table
    // finds nothing to call.
    FrameSubsystems& subsystems = GetFrameSubsystems();
    subsystems.pfnShadowInit = nullptr;
    subsystems.pfnShadowPrepare = nullptr;
    subsystems.pfnShadowBuildProjection = nullptr;
    subsystems.pfnShadowRender = nullptr;
    m_pShadowmap.reset();
}

} // namespace GFX
