/*
 * Draws the patches that meet a world box into the map's minimap target through a straight-down
 * view. DrawMinimap sets up a view with its own context, collects the patch records, and hands
 * both to the minimap hook of the frame subsystems. It then puts back the previous context and
 * render target 0.
 */
#include "GFX/Terrain/trMinimap.h"

#include <algorithm>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "GFX/Terrain/trTerrainQuadTree.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/World/geTerrain.h"

namespace GFX {

namespace {

constexpr float kMinimapDepthMetres = 650.0f;

// The layer textures at full size: the minimap is drawn once, not every frame.
class DtmBypass {
public:
    DtmBypass()
    {
        // When there is no manager, or a bypass is already on, m_pDtm stays null and the
        // destructor does nothing, so a bypass set by someone else is not ended early.
        if (!g_pTextureManager || g_pTextureManager->GetDtm().IsBypassed()) return;
        m_pDtm = &g_pTextureManager->GetDtm();
        m_pDtm->SetBypass(true);
    }
    ~DtmBypass()
    {
        if (m_pDtm) m_pDtm->SetBypass(false);
    }
    DtmBypass(const DtmBypass&) = delete;
    DtmBypass& operator=(const DtmBypass&) = delete;

private:
    CDynamicTextureManager* m_pDtm = nullptr;
};

// Black sun terms and a white sky term leave light without a direction, and the fog is moved far
// out. It must follow the copying of the scene's context, which would overwrite these values.
void SetMinimapLighting(RenderContext& context)
{
    context.SetVector(kVecSunColor, {0.0f, 0.0f, 0.0f, 0.0f});
    context.SetVector(kVecSkyColor, {1.0f, 1.0f, 1.0f, 0.0f});
    context.SetVector(kVecSunRealColor, {0.0f, 0.0f, 0.0f, 0.0f});
    context.SetVector(kVecSunRealBackColor, {0.0f, 0.0f, 0.0f, 0.0f});
    context.SetScalar(kScFogStart, 40000.0f);
    context.SetScalar(kScFogEnd, 41000.0f);
    context.SetVector(kVecFogColor, {1.0f, 1.0f, 1.0f, 0.0f});
}

} // namespace

D3DXMATRIX MinimapViewMatrix(float fWorldMetres, float fTargetWidth, float fTargetHeight)
{
    const float s = 1.0f / fWorldMetres;
    D3DXMATRIX m;
    std::fill(&m.m[0][0], &m.m[0][0] + 16, 0.0f);
    // On a 1000 m map s is 0.001, so x from 0 to 1000 spans 0 to -2 before the shift and lands
    // between the right and left edges. Y uses the same scale, so a map half as deep as it is wide
    // fills only the lower half.
    m.m[0][0] = -2.0f * s;
    m.m[1][1] = 2.0f * s;
    // Together with the 1 in the last row this makes depth 1 - height / 650: 0 m gives 1, 325 m
    // gives 0.5.
    m.m[2][2] = -1.0f / kMinimapDepthMetres;
    // Clip space is 2 wide, so 1 / width is half a texel; the shift lines texels up with Direct3D
    // 9 pixel centres.
    m.m[3][0] = 1.0f - 1.0f / fTargetWidth;
    m.m[3][1] = 1.0f / fTargetHeight - 1.0f;
    m.m[3][2] = 1.0f;
    m.m[3][3] = 1.0f;
    return m;
}

void DrawMinimap(MapRenderData& data, const BAS::Box& box)
{
    if (data.iMinimapTarget < 0 || !data.pDevice || !data.pTerrain) return;
    RenderDevice& device = *data.pDevice;
    const TOK::Terrain& terrain = *data.pTerrain;
    uint32_t w = 0, h = 0;
    device.GetRenderTargetSize(data.iMinimapTarget, w, h);
    device.SetRenderTarget(data.iMinimapTarget);
    device.BeginScene();
    device.Clear(2);

    RenderView view;
    // Working on a copy keeps the matrices and lighting set below out of the scene's own context.
    if (g_pSceneEngine) view.pContext->CopyFrom(g_pSceneEngine->GetRenderContext());
    const D3DXMATRIX viewMatrix = MinimapViewMatrix(float(terrain.m_nSizeX) * 0.01f, float(w), float(h));
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    view.camera.view = viewMatrix;
    // The view matrix already maps world metres to clip space, so the projection has nothing left
    // to do.
    view.camera.projection = identity;
    view.pContext->SetMatrix(kMatView, viewMatrix);
    view.pContext->SetMatrix(kMatProjection, identity);

    AddPatchRecordsInBox(view, terrain, box.min.x, box.max.x, box.min.y, box.max.y);
    SetMinimapLighting(*view.pContext);
    // The passes make the view's context current; it must not outlive the view.
    RenderContext* pPrevious = GetCurrentRenderContext();
    {
        DtmBypass bypass;
        // The hook is null while no map is installed, and then no patch is drawn.
        if (const auto pfnPasses = GetFrameSubsystems().pfnRenderMinimapPasses) pfnPasses(data, view);
    }
    SetCurrentRenderContext(pPrevious);
    device.EndScene();
    data.bMinimapDrawn = true;
    if (device.GetCurrentRenderTarget() != 0 && device.GetRenderTarget(0)) device.SetRenderTarget(0);
}

} // namespace GFX
