// The shadow map's kind, targets and pass.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "GFX/Device/reDXError.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneEngine.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "GFX/Scene/reShadowBias.h"
#include "TOK/App/appRenderEngine.h"

namespace GFX {

namespace {

constexpr int32_t kStatsOrder = 300;
// The Direct3D 9 format enum has no names for these depth formats; a driver that offers them
// answers to their four-character codes.
constexpr D3DFORMAT kFormatDF16 = D3DFORMAT(MakeFourCC('D', 'F', '1', '6'));
constexpr D3DFORMAT kFormatDF24 = D3DFORMAT(MakeFourCC('D', 'F', '2', '4'));
constexpr uint32_t kTerrainBiasRecord = 1;

// Shared by every map; dropped with the last of them.
struct BlurShader {
    BAS::RCPtr<Shader> pShader;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    int32_t iMaps = 0;
};

BlurShader& SharedBlur()
{
    static BlurShader s_blur;
    return s_blur;
}

// Asks whether the default adapter can make a texture of this format with the given usage while
// the display runs X8R8G8B8. ChooseMode tests the depth texture and float formats with it before
// settling on one.
bool FormatOk(uint32_t uUsage, D3DFORMAT format)
{
    return g_pD3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, uUsage, D3DRTYPE_TEXTURE,
                                     format) == D3D_OK;
}

// The map is square, so the smaller of the two limits counts. Without a device or its caps the
// answer is 0, which makes Init turn down whatever size is asked for.
uint32_t LargestTexture()
{
    D3DCAPS9 caps{};
    if (!g_pD3DDevice || FAILED(g_pD3DDevice->GetDeviceCaps(&caps))) return 0;
    return std::min(caps.MaxTextureWidth, caps.MaxTextureHeight);
}

// Made on first use and kept for later draws; if creation fails, the next call tries again. One
// float3 position takes 12 bytes, the stride DrawBlurPass hands to the draw call.
IDirect3DVertexDeclaration9* PositionDecl()
{
    BlurShader& blur = SharedBlur();
    if (blur.pDecl) return blur.pDecl;
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END,
    };
    if (const HRESULT hr = g_pD3DDevice->CreateVertexDeclaration(elements, &blur.pDecl); FAILED(hr))
        ReportDXError(hr, "Shadowmap: no vertex declaration for the blur");
    return blur.pDecl;
}

// Fills the bound render target through one pass of the shader while reading pSource; the four
// clip-space corners form a strip of two triangles. A null pHalfTexel leaves that parameter alone,
// so pass 1 runs with the value pass 0 set.
void DrawBlurPass(Shader& shader, uint32_t uPass, IDirect3DTexture9* pSource, const float* pHalfTexel)
{
    static constexpr float kQuad[] = {-1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
    ID3DXEffect* pEffect = shader.GetEffect();
    shader.BeginShader();
    if (pEffect && pHalfTexel)
        if (D3DXHANDLE h = pEffect->GetParameterByName(nullptr, "HalfTexel")) pEffect->SetVector(h, pHalfTexel);
    shader.BeginPass(uPass);
    if (pEffect)
        if (D3DXHANDLE h = pEffect->GetParameterByName(nullptr, "Map")) pEffect->SetTexture(h, pSource);
    // Map is set after BeginPass, and an effect sends such late changes to the device only on a
    // commit. Without it the draw would sample whatever was bound before.
    shader.CommitChanges();
    g_pD3DDevice->SetVertexDeclaration(PositionDecl());
    g_pD3DDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, kQuad, 12);
    shader.EndPass();
    shader.EndShader();
}

} // namespace

Shadowmap::Shadowmap(RenderDevice* pDevice)
    : BAS::StatsSender(kStatsOrder), m_pDevice(pDevice), m_quad(FixedShadowSquare())
{
    m_desc.strName = "shadowmap";
    Init(true);
    ++SharedBlur().iMaps;
}

Shadowmap::~Shadowmap()
{
    ReleaseTargets();
    GetShaderSystem().iShadowTechnique = -1;
    BlurShader& blur = SharedBlur();
    if (--blur.iMaps == 0) {
        blur.pShader = nullptr;
        if (blur.pDecl) blur.pDecl->Release();
        blur.pDecl = nullptr;
    }
}

// Rebuilds the targets only when the size, the depth switch or the device's reset count differs
// from the last build, so repeated calls cost little. The blur, force and ATI switches are not
// compared; they are read at the next rebuild.
void Shadowmap::Init(bool bFirst)
{
    if (!m_pDevice) return;
    const int32_t iSize = g_varShadowmapSize.Get();
    if (iSize == m_iSize && m_bDepthOn == (g_varShadowmapDepth.Get() != 0) &&
        m_uResetCount == m_pDevice->GetResetCount())
        return;
    ReleaseTargets();
    m_iSize = iSize;
    const uint32_t uSize = iSize > 0 ? static_cast<uint32_t>(iSize) : 0;
    m_desc.uColourWidth = m_desc.uColourHeight = m_desc.uDepthWidth = m_desc.uDepthHeight = uSize;
    m_desc.bMultisampled = 0;
    BAS_LOG(g_catGFX, "[*] Shadowmap initialization...\n");
    BAS_LOG(g_catGFX, "\t%d x %d\n", int32_t(m_desc.uDepthWidth), int32_t(m_desc.uDepthHeight));
    const bool bOldDepthOn = m_bDepthOn;
    ChooseMode();
    // Receivers and casters read the kind from their defines.
    GetShaderSystem().iShadowTechnique = m_iMode;
    // ChooseMode may have cleared the depth variable by now, so this compares against what was
    // granted. Depth off before, 1 asked for and no format to be had gives 0 against 0, and the
    // generation stays.
    if (!bFirst && bOldDepthOn != (g_varShadowmapDepth.Get() != 0))
        ++GetRenderSettingsState().uRenderPathGeneration;
    // Has to follow ChooseMode, which clears the blur variable for the kinds that are not blurred.
    m_bBlurOn = g_varShadowmapBlur.Get() != 0;
    m_uResetCount = m_pDevice->GetResetCount();
    // Keeping the granted value rather than the requested one lets the next Init return early
    // after a refusal instead of rebuilding again.
    m_bDepthOn = g_varShadowmapDepth.Get() != 0;
    // A size no texture can have makes no target rather than a failed device.
    if (uSize == 0 || uSize > LargestTexture()) {
        BAS_LOG(g_catGFX, "\tno shadow map of %d texels\n", iSize);
        return;
    }
    CreateTargets();
}

// Takes the first kind the adapter supports, in this order: NV depth texture, ATI depth texture,
// R32F colour, projected id. The choice goes into m_iMode and m_desc for CreateTargets, and back
// into the script variables. With the depth variable at 0 it goes straight to the projected id.
void Shadowmap::ChooseMode()
{
    const bool bFloatOk = FormatOk(D3DUSAGE_RENDERTARGET, D3DFMT_R32F);
    // Forcing counts only where R32F can be rendered to; elsewhere the flag is ignored and the
    // depth textures stay in the running.
    const bool bForced = g_varForceFPSMap.Get() != 0 && bFloatOk;
    const bool bNvidia = std::strstr(m_pDevice->GetAdapterDescription(), "NVIDIA") != nullptr;
    m_desc.uColourKind = 0;
    m_desc.uColourWidth = m_desc.uColourHeight = m_desc.uDepthWidth;
    m_desc.colourFormat = D3DFMT_R5G6B5;
    m_desc.uDepthKind = 1;
    m_desc.depthFormat = D3DFMT_D16;
    if (g_varShadowmapDepth.Get() != 0) {
        if (!bForced && bNvidia && FormatOk(D3DUSAGE_DEPTHSTENCIL, D3DFMT_D24S8)) {
            m_iMode = kShadowNvDepth;
            m_desc.uDepthKind = 2;
            BAS_LOG(g_catGFX, "\tNV 24-bit depth texture\n");
            g_varShadowmapBlur.Set(0);
            return;
        }
        if (!bForced && g_varShadowAllowATI.Get() != 0) {
            const bool bDF24 = FormatOk(D3DUSAGE_DEPTHSTENCIL, kFormatDF24);
            if (bDF24 || FormatOk(D3DUSAGE_DEPTHSTENCIL, kFormatDF16)) {
                m_iMode = kShadowAtiDepth;
                // The shadow data sits in the depth texture for this kind, so the colour side
                // shrinks to a single texel.
                m_desc.uColourWidth = m_desc.uColourHeight = 1;
                m_desc.uDepthKind = 3;
                m_desc.depthFormat = bDF24 ? kFormatDF24 : kFormatDF16;
                BAS_LOG(g_catGFX, bDF24 ? "\tATI 24-bit depth texture\n" : "\tATI 16-bit depth texture\n");
                BAS_LOG(g_catGFX, "\t1x1 color buffer\n");
                g_varShadowmapBlur.Set(0);
                return;
            }
        }
        if (bFloatOk) {
            m_iMode = kShadowFloat;
            m_desc.colourFormat = D3DFMT_R32F;
            g_varShadowmapBlur.Set(0);
            BAS_LOG(g_catGFX, "\t16-bit floating point color buffer, 16-bit depth buffer\n");
            if (bForced) BAS_LOG(g_catGFX, "\tFORCED!\n");
            return;
        }
    }
    g_varShadowmapDepth.Set(0);
    m_iMode = kShadowProjectedId;
    BAS_LOG(g_catGFX, "\tProjected id buffer\n");
}

void Shadowmap::CreateTargets()
{
    m_iTarget = m_pDevice->CreateRenderTarget(m_desc);
    if (m_iMode != kShadowProjectedId || !m_bBlurOn) return;
    // The blur goes out to this second target and back, because a texture cannot be sampled while
    // it is being rendered to. Copying the description keeps size and colour format equal.
    RenderTargetDesc blurred = m_desc;
    blurred.uDepthKind = 0;
    blurred.strName = "shadowmap blurred";
    m_iBlurTarget = m_pDevice->CreateRenderTarget(blurred);
    BlurShader& blur = SharedBlur();
    if (!blur.pShader && g_pShaderCache) blur.pShader = g_pShaderCache->GetShader(kShadowBlurShader);
    // A missing shader costs only the blur: the flag and the variable are cleared and the spare
    // target is given back, while the main target stays in use.
    if (!blur.pShader) {
        BAS_LOG(g_catGFX, "Unable to load Shadowmap blurring shader!");
        m_bBlurOn = false;
        g_varShadowmapBlur.Set(0);
        if (m_iBlurTarget != -1) m_pDevice->ReleaseRenderTarget(m_iBlurTarget);
        m_iBlurTarget = -1;
    }
}

// Both Init and the destructor come through here; setting each index to -1 makes a second call do
// nothing.
void Shadowmap::ReleaseTargets()
{
    if (m_iBlurTarget != -1) m_pDevice->ReleaseRenderTarget(m_iBlurTarget);
    m_iBlurTarget = -1;
    if (m_iTarget != -1) m_pDevice->ReleaseRenderTarget(m_iTarget);
    m_iTarget = -1;
}

// Hands receivers the depth texture for the NV and ATI kinds and the colour texture for the float
// and projected id kinds. Null is passed on when there is no target or its description does not
// fit the kind.
void Shadowmap::BindTexture(RenderContext& context) const
{
    const RenderTarget* pTarget = m_iTarget != -1 && m_pDevice ? m_pDevice->GetRenderTarget(m_iTarget) : nullptr;
    IDirect3DTexture9* pTexture = nullptr;
    if (pTarget && (m_iMode == kShadowNvDepth || m_iMode == kShadowAtiDepth))
        pTexture = pTarget->Desc().uDepthKind == 2 || pTarget->Desc().uDepthKind == 3 ? pTarget->DepthTexture() : nullptr;
    else if (pTarget)
        pTexture = pTarget->Desc().uColourKind == 0 ? pTarget->ColourTexture() : nullptr;
    context.SetShadowTexture(pTexture, m_desc.uDepthWidth);
}

// Draws the casters into the map, then puts the caller's render target back. The early return
// comes before the target is switched, so there is nothing to restore on that path. The view must
// bring a context and a shadow queue.
void Shadowmap::Render(RenderView& view)
{
    if (!GetRenderSettingsState().switches.bShadowmap || m_iTarget == -1) return;
    BindTexture(*view.pContext);
    const int32_t iPrevious = m_pDevice->GetCurrentRenderTarget();
    m_pDevice->SetRenderTarget(m_iTarget);
    // Depth 1.0 is the far plane and white the highest colour value, so texels without a caster
    // keep the extreme. The NV kind clears depth alone, as its colour side is not read.
    const uint32_t uClear = m_iMode == kShadowNvDepth ? D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
    g_pD3DDevice->Clear(0, nullptr, uClear, 0xFFFFFFFF, 1.0f, 0);
    if (g_pSceneEngine) g_pSceneEngine->NotifyRenderHooks(TOK::kRenderPointShadowBegin);
    const FrameSubsystems& subsystems = GetFrameSubsystems();
    // With gfx.ShadowFromTerrain at 0 the terrain still goes into a projected id map but is left
    // out of the other kinds; gfx.Shadow_NoTerrain at 1 leaves it out of them all.
    if (!g_varShadowNoTerrain.Get() && (m_iMode == kShadowProjectedId || g_varShadowFromTerrain.Get()) &&
        subsystems.pMapData && subsystems.pfnTerrainShadowPass) {
        const ShadowBiasRecord* pTerrain =
            g_pSceneEngine && g_pSceneEngine->GetShadowBias() ? g_pSceneEngine->GetShadowBias()->Get(kTerrainBiasRecord) : nullptr;
        subsystems.pfnTerrainShadowPass(*subsystems.pMapData, view, pTerrain ? pTerrain->cull : kShadowCullNone);
    }
    view.pShadowQueue->FlushOpaque(false);
    if (g_varShadowFromTransparent.Get()) view.pShadowQueue->FlushTransparent();
    // Runs once the casters are in, since it reads the finished map. The debug frustum comes later
    // and so stays sharp.
    if (m_bBlurOn) Blur();
    if (g_varShowFrustum.Get()) DrawDebugFrustum(view.camera);
    if (g_pSceneEngine) g_pSceneEngine->NotifyRenderHooks(TOK::kRenderPointShadowEnd);
    m_pDevice->SetRenderTarget(iPrevious);
}

// Pass 0 goes from the map to the spare target and pass 1 back again, so the result ends up in the
// target that BindTexture hands out, and that target is left bound for the rest of Render.
void Shadowmap::Blur()
{
    Shader* pShader = SharedBlur().pShader.Get();
    if (m_iTarget == -1 || m_iBlurTarget == -1 || !pShader) return;
    uint32_t uWidth = 0, uHeight = 0;
    m_pDevice->GetRenderTargetSize(m_iBlurTarget, uWidth, uHeight);
    // In Direct3D 9 pixel centres lie half a texel off the texel centres; at 1024 texels the
    // correction is 0.5 / 1024, about 0.00049.
    const float afHalfTexel[4] = {0.5f / float(uWidth), 0.5f / float(uHeight), 0.0f, 0.0f};
    m_pDevice->SetRenderTarget(m_iBlurTarget);
    DrawBlurPass(*pShader, 0, m_pDevice->GetRenderTargetColourTexture(m_iTarget), afHalfTexel);
    m_pDevice->SetRenderTarget(m_iTarget);
    DrawBlurPass(*pShader, 1, m_pDevice->GetRenderTargetColourTexture(m_iBlurTarget), nullptr);
}

// Averages the ray tests counted since the last report over uFrames and then restarts the count:
// 30 tests in 60 frames print 0.50, and zero frames print 0.00. The text is empty while shadow
// maps are switched off.
std::string& Shadowmap::GetText(std::string& strText, float, uint32_t uFrames)
{
    strText.clear();
    if (!GetRenderSettingsState().switches.bShadowmap) return strText;
    const float fRays = uFrames ? float(m_iRayTests) / float(uFrames) : 0.0f;
    const char* szCull = m_uCullMode == 3 ? "CCW" : m_uCullMode == 2 ? "CW" : "NONE";
    char szLine[128];
    std::snprintf(szLine, sizeof szLine, "SwMap: %0.2f int, cull: %s, VisPts: %d\n", fRays, szCull, m_iVisiblePoints);
    strText = szLine;
    m_iRayTests = 0;
    return strText;
}

} // namespace GFX
