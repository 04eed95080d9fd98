/*
 * Draws the sky around the camera as a textured band from 10 degrees below the horizon to 30 above
 * it, closed by a flat cap at either end, with timed sprites on top. SetSky picks the textures and
 * may start a fade; Render then draws the current sky and blends the old one over it. Sprites are
 * interpolated to the present time and turned into triangles on the fly. The device objects sit in
 * one shared SkyResources, so InitShader must run before Render can show anything, and
 * ReleaseShader gives them up.
 */
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxSkyCylinder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "BAS/Core/crString.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reDeviceLostRestorer.h"
#include "GFX/Device/reIndexBuffer.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShader.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reVertexBuffer.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxPositionUvDecl.h"
#include "GFX/Textures/reTextureManager.h"
#include "TOK/App/appGameSession.h"
#include "TOK/World/geSkySprites.h"

namespace GFX {


namespace {

constexpr const char* kSkyShaderName = "GFX/Skybox.fx";
constexpr float kDegrees = 3.14159265358979f / 180.0f;
constexpr float kBottomElevation = -10.0f * kDegrees;
constexpr float kTopElevation = 30.0f * kDegrees;

// One set serves the whole program. The smart pointers free their own contents, but pDecl is a
// bare COM pointer that ReleaseShader has to release by hand. The two elevations place the sprites
// on the same band as the cylinder.
struct SkyResources {
    BAS::RCPtr<Shader> pShader;
    std::unique_ptr<VertexBuffer> pCylinder;
    std::unique_ptr<IndexBuffer> pIndices;
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    std::unique_ptr<VertexBuffer> pSprites;
    uint32_t uSpriteCapacity = 0;
    float fBottom = kBottomElevation;
    float fTop = kTopElevation;
    D3DXHANDLE hView = nullptr, hProj = nullptr, hDiffuse = nullptr, hRemap = nullptr, hModulation = nullptr;
    std::unique_ptr<SkyCylinder> pSky;
};

SkyResources& Resources()
{
    static SkyResources s_resources;
    return s_resources;
}

// The sprite buffer lives in the default pool; a lost device takes it, and
// the next arc makes it again.
void DropSpriteBuffer()
{
    SkyResources& r = Resources();
    r.pSprites.reset();
    r.uSpriteCapacity = 0;
}

int32_t Now()
{
    return TOK::g_pGameSession ? TOK::g_pGameSession->GetGameTime() : 0;
}

// Compares without regard to case; the length test first spares the character loop for most
// differing names.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && BAS::StrICmp(a.c_str(), b.c_str()) == 0;
}

void SetBlendFactors(int32_t iMode)
{
    uint32_t uSource, uDest;
    switch (iMode) {
    case TOK::kSkySpriteBlendMul: uSource = D3DBLEND_SRCALPHA, uDest = D3DBLEND_INVSRCALPHA; break;
    case TOK::kSkySpriteBlendAdd: uSource = D3DBLEND_SRCALPHA, uDest = D3DBLEND_ONE; break;
    case TOK::kSkySpriteBlendPremul: uSource = D3DBLEND_ONE, uDest = D3DBLEND_INVSRCALPHA; break;
    // An unknown mode leaves the factors of the previous draw in force.
    default: return;
    }
    g_pD3DDevice->SetRenderState(D3DRS_SRCBLEND, uSource);
    g_pD3DDevice->SetRenderState(D3DRS_DESTBLEND, uDest);
}

// Layer 0 is the current sky, drawn opaque; layer 1 the old one over it,
// weighted by the inverse of the fade.
void SetLayerBlending(uint32_t uLayer, uint32_t uFade)
{
    g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, uLayer == 1);
    if (uLayer == 0) return;
    g_pD3DDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVBLENDFACTOR);
    g_pD3DDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_BLENDFACTOR);
    // The factor holds the same byte in red, green and blue. At 0x404040 the old sky weighs
    // 191/255 and the new one beneath it 64/255; at 0xFFFFFF the old one has vanished.
    g_pD3DDevice->SetRenderState(D3DRS_BLENDFACTOR, uFade);
}

// Needs a loaded shader, which Render checks before anything is drawn. Inside a pass the change
// reaches the device only with the next CommitChanges, and the same holds for SetVector and
// SetMatrices.
void SetTexture(D3DXHANDLE hParameter, int32_t iTexture)
{
    SkyResources& r = Resources();
    if (!hParameter || !r.pShader->GetEffect()) return;
    r.pShader->GetEffect()->SetTexture(hParameter, g_pTextureManager ? g_pTextureManager->GetD3DTexture(iTexture) : nullptr);
}

void SetVector(D3DXHANDLE hParameter, float x, float y, float z, float w)
{
    SkyResources& r = Resources();
    const float v[4] = {x, y, z, w};
    if (hParameter && r.pShader->GetEffect()) r.pShader->GetEffect()->SetVector(hParameter, v);
}

void SetMatrices(const D3DXMATRIX& view, const D3DXMATRIX& proj)
{
    SkyResources& r = Resources();
    ID3DXEffect* pEffect = r.pShader->GetEffect();
    if (!pEffect) return;
    if (r.hView) pEffect->SetMatrix(r.hView, view.Flat());
    if (r.hProj) pEffect->SetMatrix(r.hProj, proj.Flat());
}

// Render calls this ahead of the setters, so the handles belong to the shader now held. The
// setters skip a null handle.
void LookUpHandles()
{
    SkyResources& r = Resources();
    r.hView = r.pShader->GetParameterHandle(BAS::StringKey("matView"), kParamMatrix);
    r.hProj = r.pShader->GetParameterHandle(BAS::StringKey("matProj"), kParamMatrix);
    r.hDiffuse = r.pShader->GetParameterHandle(BAS::StringKey("DiffuseMap"), kParamInt);
    r.hRemap = r.pShader->GetParameterHandle(BAS::StringKey("TexRemap"), kParamVector);
    r.hModulation = r.pShader->GetParameterHandle(BAS::StringKey("diff_modulation"), kParamVector);
}

// Draws a level square, 40 units on a side and centred on the eye. For the bottom cap each corner
// gets the same texture coordinate (0, 1), so the square takes one flat colour from the lower edge
// of the side texture.
void DrawCap(float fHeight, bool bBottomRow)
{
    static const float kCorners[6][4] = {{20, 20, 0, 0},  {-20, 20, 1, 0},  {20, -20, 0, 1},
                                         {20, -20, 0, 1}, {-20, -20, 1, 1}, {-20, 20, 1, 0}};
    GrBegin(kGrTexture, kGrTriangleList, false);
    for (const float* c : kCorners) {
        if (bBottomRow) GrTexCoord(0.0f, 1.0f);
        else GrTexCoord(c[2], c[3]);
        GrVertex(c[0], c[1], fHeight);
    }
    GrEnd();
}

// Twice the height over the width of the panorama's level 0: the share of
// it one quarter shows. One of unknown size is spread over the four.
float PanoramaSliceWidth(int32_t iTexture)
{
    IDirect3DBaseTexture9* pTexture = g_pTextureManager ? g_pTextureManager->GetD3DTexture(iTexture) : nullptr;
    D3DSURFACE_DESC desc{};
    if (!pTexture || pTexture->GetType() != D3DRTYPE_TEXTURE ||
        FAILED(static_cast<IDirect3DTexture9*>(pTexture)->GetLevelDesc(0, &desc)) || desc.Width == 0)
        return 0.25f;
    // A 2048 x 256 panorama gives 0.25 and goes round once in four quarters; a 1024 x 256 one
    // gives 0.5 and is repeated twice.
    return 2.0f * float(desc.Height) / float(desc.Width);
}

// The buffer only grows, and a smaller arc reuses it. The old one is dropped before the new one is
// made, so a failure leaves no buffer and a capacity of 0, and the next arc tries again.
bool EnsureSpriteCapacity(uint32_t uVertices)
{
    SkyResources& r = Resources();
    if (r.pSprites && r.uSpriteCapacity >= uVertices) return true;
    DropSpriteBuffer();
    auto pBuffer = std::make_unique<VertexBuffer>();
    if (!CreateVertexBuffer(*pBuffer, uVertices, sizeof(SkyVertex), 0)) return false;
    r.pSprites = std::move(pBuffer);
    r.uSpriteCapacity = uVertices;
    return true;
}

} // namespace

// Builds a quarter of the cylinder, which RenderBand draws four times. Eleven columns run from 45
// to 135 degrees in steps of 9, each with a top and a bottom vertex, so the caller must provide
// room for 22 vertices and 60 indices.
void BuildSkyCylinderData(SkyVertex* pVertices, uint16_t* pIndices)
{
    const float fTop = kSkyRadius * std::tan(kTopElevation);
    const float fBottom = kSkyRadius * std::tan(kBottomElevation);
    for (uint32_t i = 0; i <= 10; ++i) {
        const float fAngle = 0.7853982f + float(i) * 0.15707964f;
        const float x = kSkyRadius * std::cos(fAngle), y = kSkyRadius * std::sin(fAngle), u = float(i) * 0.1f;
        pVertices[2 * i] = {x, y, fTop, u, 0.0f};
        pVertices[2 * i + 1] = {x, y, fBottom, u, 1.0f};
    }
    for (uint16_t i = 0; i < 10; ++i) {
        const uint16_t b = uint16_t(2 * i);
        // Even numbers are top vertices and odd ones bottom, so the first quad is made of 0, 1, 2
        // and 2, 1, 3.
        const uint16_t tri[6] = {b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
        pIndices = std::copy(std::begin(tri), std::end(tri), pIndices);
    }
}

// Gives the share of the fade that has passed as one byte repeated in three channels. From 1000 to
// 3000, time 1500 gives 500 * 255 / 2000 = 63, that is 0x3F3F3F. The byte is masked, not clamped,
// so tNow should lie within the span; Render ends a fade that is over before it asks. An empty
// span gives 0.
uint32_t SkyFadeFactor(int32_t tNow, int32_t tStart, int32_t tEnd)
{
    const int64_t iSpan = int64_t(tEnd) - tStart;
    if (iSpan <= 0) return 0;
    const int64_t iFade = (int64_t(tNow) - tStart) * 255 / iSpan;
    return uint32_t(iFade & 0xFF) * 0x010101u;
}

// Moves each coordinate n/d of the way and cuts the fraction: from 100 to 201 at 1/2 gives 100 +
// 50 = 150. With d at 0 the start is returned without a z.
BAS::Point ScaleSkySpriteRect(const BAS::Point& from, const BAS::Point& to, int64_t n, int64_t d)
{
    if (d == 0) return BAS::Point(from.x, from.y, BAS::Point::kNoZ);
    // The product of two 33-bit differences needs more than 64 bits.
    const auto scale = [n, d](int32_t a, int32_t b) { return int32_t(a + (__int128(b) - a) * n / d); };
    const int64_t iDz = int64_t(to.z) - from.z;
    // A z missing at either end must not be blended as if it were a height, so the result has none
    // either.
    const bool bNoZ = from.z == BAS::Point::kNoZ || to.z == BAS::Point::kNoZ || iDz == BAS::Point::kNoZ;
    return BAS::Point(scale(from.x, to.x), scale(from.y, to.y), bNoZ ? BAS::Point::kNoZ : scale(from.z, to.z));
}

// Gives a sprite's corners and colour at tNow. Time is held within the sprite's own span, so
// before it the start state shows and after it the end state.
SkySpriteState SkySpriteStateAt(const TOK::SkySprite& sprite, int32_t tNow)
{
    const int64_t tStart = sprite.tStart, tEnd = sprite.tEnd;
    const int64_t t = tNow < tStart ? tStart : (tNow > tEnd ? tEnd : tNow);
    // Without a span the sprite shows its end state.
    const int64_t n = tStart == tEnd ? 1 : t - tStart, d = tStart == tEnd ? 1 : tEnd - tStart;
    const float f = float(double(n) / double(d));
    SkySpriteState state;
    state.a = ScaleSkySpriteRect(sprite.from.min, sprite.to.min, n, d);
    state.b = ScaleSkySpriteRect(sprite.from.max, sprite.to.max, n, d);
    // Bits 16 to 23 come out first and the top byte last: 0x80FF0000 gives (1, 0, 0, 0.502).
    static constexpr int kShifts[4] = {16, 8, 0, 24};
    for (int i = 0; i < 4; ++i) {
        const float fFrom = float(sprite.uColourFrom >> kShifts[i] & 0xFF);
        const float fTo = float(sprite.uColourTo >> kShifts[i] & 0xFF);
        state.afColour[i] = (fFrom + f * (fTo - fFrom)) / 255.0f;
    }
    return state;
}

// One segment covers at most 102.4 units of x, rounded up: a span of 1024 takes 10 segments and
// 1025 takes 11. A span that is empty or runs backwards gives 0, and RenderSprites then skips the
// sprite.
uint32_t SkySpriteArcSegments(const BAS::Point& a, const BAS::Point& b)
{
    const int64_t iSpan = std::clamp<int64_t>(int64_t(b.x) - a.x, 0, kSkySpriteTurn);
    return uint32_t(std::ceil(double(iSpan) * 0.009765625));
}

// Writes 6 * uSegments vertices, two triangles per segment; uSegments divides the span, so it must
// not be 0. A unit of x is 360 / 4096 degrees, so a span of 1024 in 10 segments makes steps of 9
// degrees.
void BuildSkySpriteArc(const BAS::Point& a, const BAS::Point& b, uint32_t uSegments, float fBottom, float fTop,
                       SkyVertex* pOut)
{
    const int64_t iSpan = std::clamp<int64_t>(int64_t(b.x) - a.x, 0, kSkySpriteTurn);
    const double dStart = double(a.x) * 360.0 / kSkySpriteTurn;
    const double dStep = double(iSpan) * 0.087890625 / uSegments;
    const double dRange = double(fTop) - fBottom;
    // The y values run linearly over elevation: 0 lies at fBottom and kSkySpriteBandHeight at
    // fTop. The tangent then turns the angle into a height on the cylinder.
    const float z0 = kSkyRadius * float(std::tan(double(a.y) * dRange / kSkySpriteBandHeight + fBottom));
    const float z1 = kSkyRadius * float(std::tan(double(b.y) * dRange / kSkySpriteBandHeight + fBottom));
    for (uint32_t k = 0; k < uSegments; ++k) {
        // The end of one segment and the start of the next come from the same expression, so their
        // edges meet without a gap.
        const double d0 = (dStart + dStep * k) * kDegrees, d1 = (dStart + dStep * (k + 1)) * kDegrees;
        const float x0 = kSkyRadius * float(std::cos(d0)), y0 = kSkyRadius * float(std::sin(d0));
        const float x1 = kSkyRadius * float(std::cos(d1)), y1 = kSkyRadius * float(std::sin(d1));
        const float u0 = float(k) / float(uSegments), u1 = float(k + 1) / float(uSegments);
        const SkyVertex quad[6] = {{x0, y0, z0, u0, 1}, {x0, y0, z1, u0, 0}, {x1, y1, z0, u1, 1},
                                   {x1, y1, z0, u1, 1}, {x0, y0, z1, u0, 0}, {x1, y1, z1, u1, 0}};
        pOut = std::copy(std::begin(quad), std::end(quad), pOut);
    }
}

ISky::ISky() = default;

ISky::~ISky()
{
    for (int32_t* pTexture : {&m_iSide, &m_iOldSide, &m_iTop, &m_iOldTop}) Unload(*pTexture);
}

// An index of -1 means no texture. Resetting it here keeps a later call or the destructor from
// unloading the same texture twice.
void ISky::Unload(int32_t& iTexture)
{
    if (iTexture != -1 && g_pTextureManager) g_pTextureManager->UnloadTexture(iTexture);
    iTexture = -1;
}

// Returns false when there is nothing to do: the same name, no fade asked for and none under way.
// A nonzero iFadeMs restarts the fade even for the same name. At time 5000 a fade of 2000 runs
// from 5000 to 7000; equal start and end mean no fade.
bool ISky::SetName(const std::string& strName, int32_t iFadeMs)
{
    const int32_t tNow = Now();
    if (iFadeMs == 0 && m_tFadeStart == m_tFadeEnd && SameName(strName, m_strName)) return false;
    if (iFadeMs != 0) {
        m_tFadeStart = tNow;
        // Added as unsigned, because signed overflow would be undefined.
        m_tFadeEnd = int32_t(uint32_t(tNow) + uint32_t(iFadeMs));
    } else {
        m_tFadeStart = m_tFadeEnd = 0;
    }
    m_strName = strName;
    return true;
}

// The textures of an earlier fade are let go first, since their slots are about to be reused. With
// a fade the current pair moves there and Render blends it out; without one it is unloaded at
// once. An empty name ends with no new textures, and Render then draws nothing.
bool SkyCylinder::SetSky(const std::string& strName, int32_t iFadeMs)
{
    if (!ISky::SetName(strName, iFadeMs)) return false;
    Unload(m_iOldSide);
    Unload(m_iOldTop);
    if (iFadeMs == 0) {
        Unload(m_iSide);
        Unload(m_iTop);
    } else {
        m_iOldSide = std::exchange(m_iSide, -1);
        m_iOldTop = std::exchange(m_iTop, -1);
    }
    if (!g_pTextureManager || strName.empty()) return true;
    const std::string strSide = strName + ".tga", strTop = strName + ".top.tga";
    m_iSide = g_pTextureManager->FindOrAddTexture(strSide.c_str(), TextureKind::Async);
    m_iTop = g_pTextureManager->FindOrAddExistingTexture(strTop.c_str(), TextureKind::Async);
    // A second try for a texture that the first request could not supply. If the top is still
    // missing afterwards, RenderCaps falls back on the side texture.
    if (m_iSide == -1) m_iSide = g_pTextureManager->FindOrAddTexture(strSide.c_str(), TextureKind::Standalone);
    if (m_iTop == -1) m_iTop = g_pTextureManager->FindOrAddTexture(strTop.c_str(), TextureKind::Standalone);
    return true;
}

void SkyCylinder::InitShader()
{
    SkyResources& r = Resources();
    if (!g_pD3DDevice) return;
    r.pCylinder = std::make_unique<VertexBuffer>();
    r.pIndices = std::make_unique<IndexBuffer>();
    if (g_pShaderCache) r.pShader = g_pShaderCache->GetShader(kSkyShaderName);
    if (!r.pDecl) r.pDecl = CreatePositionUvDecl("Sky vertex declaration creation failed");
    std::vector<DeviceLostCallback>& callbacks = DeviceLostCallbacks();
    // Registered once, however often this runs, so that a device loss drops the sprite buffer a
    // single time.
    if (std::find(callbacks.begin(), callbacks.end(), &DropSpriteBuffer) == callbacks.end())
        callbacks.push_back(&DropSpriteBuffer);
    BuildCylinder();
}

// The callback comes out of the list first, and then the device objects go. The resources are a
// function static and would otherwise hold them until the program ends.
void SkyCylinder::ReleaseShader()
{
    SkyResources& r = Resources();
    std::erase(DeviceLostCallbacks(), &DropSpriteBuffer);
    DropSpriteBuffer();
    r.pShader = nullptr;
    r.pCylinder.reset();
    r.pIndices.reset();
    if (r.pDecl) r.pDecl->Release();
    r.pDecl = nullptr;
}

void SkyCylinder::BuildCylinder()
{
    SkyResources& r = Resources();
    if (!r.pCylinder || !r.pIndices) return;
    // Managed buffers survive a device reset, so unlike the sprite buffer the cylinder needs no
    // lost-device callback.
    if (!CreateVertexBuffer(*r.pCylinder, kSkyCylinderVertices, sizeof(SkyVertex), kVertexBufferManaged) ||
        !CreateIndexBuffer16(*r.pIndices, kSkyCylinderIndices))
        return;
    SkyVertex vertices[kSkyCylinderVertices];
    uint16_t indices[kSkyCylinderIndices];
    BuildSkyCylinderData(vertices, indices);
    // The wrappers report their failed locks and unlocks.
    if (void* p = r.pCylinder->Lock(0, kSkyCylinderVertices, kLockNoOverwrite)) {
        std::memcpy(p, vertices, sizeof vertices);
        r.pCylinder->Unlock();
    }
    if (void* p = r.pIndices->Lock(kLockNoOverwrite, 0, kSkyCylinderIndices)) {
        std::memcpy(p, indices, sizeof indices);
        r.pIndices->Unlock();
    }
    r.fBottom = kBottomElevation;
    r.fTop = kTopElevation;
}

// Draws caps, band and sprites in that order, later ones over earlier ones. It returns before
// touching the viewport if there is no name, shader or device; past that point the saved viewport
// is put back at the end.
void SkyCylinder::Render(const CameraParams& camera)
{
    SkyResources& r = Resources();
    if (m_strName.empty() || !r.pShader || !g_pD3DDevice) return;
    const bool bPinned = g_varSkyboxZRange.Get() != 0;
    D3DVIEWPORT9 saved{};
    if (bPinned) {
        g_pD3DDevice->GetViewport(&saved);
        D3DVIEWPORT9 pinned = saved;
        // With both ends of the depth range at 1, all sky pixels land on the far plane whatever
        // their distance.
        pinned.MinZ = pinned.MaxZ = 1.0f;
        if (g_pRenderDevice) g_pRenderDevice->SetViewport(pinned);
        else g_pD3DDevice->SetViewport(&pinned);
    }
    const int32_t tNow = Now();
    // Making start equal to end marks the fade as finished, both for the layer count below and for
    // SetName. At exactly the end time two layers are still drawn, the old one with weight 0.
    if (m_tFadeStart < m_tFadeEnd && m_tFadeEnd < tNow) {
        m_tFadeStart = m_tFadeEnd;
        Unload(m_iOldSide);
    }
    const uint32_t uLayers = m_tFadeEnd > m_tFadeStart ? 2 : 1;
    const uint32_t uFade = uLayers == 2 ? SkyFadeFactor(tNow, m_tFadeStart, m_tFadeEnd) : 0;

    g_pD3DDevice->SetRenderState(D3DRS_DEPTHBIAS, 0);
    g_pD3DDevice->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, 0);
    LookUpHandles();
    r.pShader->BeginShader();
    r.pShader->BeginPass(bPinned ? kSkyPassPinned : kSkyPassFirst);
    SetVector(r.hRemap, 0, 1, 0, 0);
    SetVector(r.hModulation, 1, 1, 1, 1);
    SetMatrices(camera.view, camera.projection);
    RenderCaps(uLayers, uFade);
    RenderBand(uLayers, uFade, camera);
    r.pShader->EndPass();
    if (!g_varDisableSkySprites.Get()) {
        r.pShader->BeginPass(kSkyPassSprites);
        // The band leaves its last rotated view matrix in the effect, so the plain camera matrices
        // must be set again or the sprites would appear turned.
        SetMatrices(camera.view, camera.projection);
        g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        RenderSprites(tNow);
        r.pShader->EndPass();
    }
    r.pShader->EndShader();
    if (bPinned) {
        if (g_pRenderDevice) g_pRenderDevice->SetViewport(saved);
        else g_pD3DDevice->SetViewport(&saved);
    }
}

void SkyCylinder::RenderCaps(uint32_t uLayers, uint32_t uFade)
{
    SkyResources& r = Resources();
    for (uint32_t uLayer = 0; uLayer < uLayers; ++uLayer) {
        if (uLayer == 1 && m_tFadeStart == m_tFadeEnd) break;
        const int32_t iSide = uLayer == 0 ? m_iSide : m_iOldSide;
        const int32_t iTop = uLayer == 0 ? m_iTop : m_iOldTop;
        SetTexture(r.hDiffuse, iTop != -1 ? iTop : iSide);
        SetLayerBlending(uLayer, uFade);
        g_pD3DDevice->SetVertexDeclaration(r.pDecl);
        r.pShader->CommitChanges();
        // At 0.99 of the elevation the cap sits just inside the rim: tan(29.7 degrees) is 0.570
        // against 0.577 for the cylinder, so no gap opens between them.
        DrawCap(kSkyRadius * std::tan(0.99f * kTopElevation), false);
        SetTexture(r.hDiffuse, iSide);
        // The texture changed within the pass, so the bottom cap needs a commit of its own.
        r.pShader->CommitChanges();
        DrawCap(kSkyRadius * std::tan(0.99f * kBottomElevation), true);
    }
}

void SkyCylinder::RenderBand(uint32_t uLayers, uint32_t uFade, const CameraParams& camera)
{
    SkyResources& r = Resources();
    if (!r.pCylinder || !r.pIndices) return;
    for (uint32_t uLayer = 0; uLayer < uLayers; ++uLayer) {
        if (uLayer == 1 && m_tFadeStart == m_tFadeEnd) break;
        const int32_t iSide = uLayer == 0 ? m_iSide : m_iOldSide;
        SetTexture(r.hDiffuse, iSide);
        SetLayerBlending(uLayer, uFade);
        g_pD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        g_pD3DDevice->SetVertexDeclaration(r.pDecl);
        r.pCylinder->Activate(0, 0, true);
        r.pIndices->Activate();
        const float fScale = PanoramaSliceWidth(iSide);
        float fOffset = 0.0f;
        D3DXMATRIX rotation, quarter, world;
        D3DXMatrixRotationZ(&rotation, -90.0f * kDegrees);
        D3DXMatrixRotationZ(&quarter, 90.0f * kDegrees);
        // The quarter is drawn at -90, 0, 90 and 180 degrees. With a slice width of 0.25 the
        // texture offsets are 0, 0.25, 0.5 and 0.75, which joins the four pieces into one
        // panorama.
        for (int i = 0; i < 4; ++i) {
            SetVector(r.hRemap, fOffset, fScale, 0, 0);
            // Direct3D multiplies row vectors from the left, so the quarter is turned about the
            // vertical axis before the camera view applies.
            D3DXMatrixMultiply(&world, &rotation, &camera.view);
            SetMatrices(world, camera.projection);
            r.pShader->CommitChanges();
            g_pD3DDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, kSkyCylinderVertices, 0, kSkyCylinderIndices / 3);
            fOffset += fScale;
            D3DXMatrixMultiply(&rotation, &rotation, &quarter);
        }
        // Switched off again so that blending for the old layer does not carry over into later
        // draws.
        if (uLayer == 1) g_pD3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
}

// Works through a copy of the sprite list and draws each sprite separately, as colour, texture and
// blend mode can differ. A sprite without width, buffer or lock is skipped and the rest go on.
void SkyCylinder::RenderSprites(int32_t tNow)
{
    SkyResources& r = Resources();
    for (const TOK::SkySprite& sprite : TOK::CopySkySprites()) {
        const SkySpriteState state = SkySpriteStateAt(sprite, tNow);
        SetVector(r.hModulation, state.afColour[0], state.afColour[1], state.afColour[2], state.afColour[3]);
        SetVector(r.hRemap, 0, 0, 1, 1);
        SetTexture(r.hDiffuse, sprite.iTexture);
        const uint32_t uSegments = SkySpriteArcSegments(state.a, state.b);
        if (uSegments == 0 || !EnsureSpriteCapacity(6 * uSegments)) continue;
        // All sprites write to the start of the same buffer. Discarding gives each one fresh
        // memory, so vertices the device may still be reading for the last sprite are not
        // overwritten.
        auto* pVertices = static_cast<SkyVertex*>(r.pSprites->Lock(0, 6 * uSegments, kLockDiscard));
        if (!pVertices) continue;
        BuildSkySpriteArc(state.a, state.b, uSegments, r.fBottom, r.fTop, pVertices);
        r.pSprites->Unlock();
        r.pShader->CommitChanges();
        g_pD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        SetBlendFactors(sprite.iBlend);
        g_pD3DDevice->SetVertexDeclaration(r.pDecl);
        r.pSprites->Activate(0, 0, true);
        // Ten segments make 60 vertices and 20 triangles.
        g_pD3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * uSegments);
    }
}

// Makes only the sky object. Render draws nothing until InitShader has loaded the shader and
// SetSky has given a name.
void CreateSky() { Resources().pSky = std::make_unique<SkyCylinder>(); }

// The sky goes first, so its destructor unloads its textures, and the shared device objects
// follow.
void DestroySky()
{
    Resources().pSky.reset();
    SkyCylinder::ReleaseShader();
}

// Null before CreateSky and after DestroySky. The resources keep ownership, so callers must not
// delete it.
SkyCylinder* GetSky() { return Resources().pSky.get(); }

} // namespace GFX
