/*
 * Holds matrices, scalars and vectors for shader uploads and works out the derived ones on demand.
 * A setter stores its slot and marks what depends on it: bits of m_uDirty for matrices, flags of
 * m_recompute for vectors. GetMatrix and GetVector drop the mark, derive the slot and count the
 * derivation. Reading therefore changes the object, so threads cannot share a context without a
 * lock. One process-wide pointer names the current context.
 */
#include "GFX/Device/reRenderContext.h"

#include <bit>
#include <cmath>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reTextureSeam.h"

namespace GFX {

namespace {

constexpr uint32_t Bit(uint32_t uSlot) { return 1u << uSlot; }

// The slots each base matrix feeds.
constexpr uint32_t kWorldDependents = 0xB4A2;
// Bit n stands for slot n of RenderMatrix: 0xE8 has bits 3, 5, 6 and 7, so ViewIT, WorldView,
// ViewProjection and WorldViewProjection. The masks are plain literals and must be worked out
// again when the enum's order changes.
constexpr uint32_t kViewDependents = 0xE8;
constexpr uint32_t kProjectionDependents = 0xC0;
constexpr uint32_t kLightViewDependents = 0x7C00;
constexpr uint32_t kLightProjectionDependents = 0x7800;
constexpr float kColourScale = 0.003921569f;

RenderContext* s_pCurrent = nullptr;

// The three name tables are indexed by slot and must keep the order of their enums; a name too few
// still compiles and leaves a null at the end.
constexpr const char* kMatrixNames[kMatrixCount] = {
    "World", "WorldIT", "View", "ViewIT", "Projection", "WorldView", "ViewProjection", "WorldViewProjection",
    "LightView", "LightProjection", "LightWorldView", "LightViewProjection", "LightWorldViewProjection",
    "LightWorldViewProjectionPersp", "LightViewProjectionPersp", "SpecEnvmapTransform"};
constexpr const char* kScalarNames[kScalarCount] = {
    "NearZ", "FarZ", "FogStart", "FogEnd", "ShadowmapRange", "ShadowDarkness", "Time", "ShadowBias",
    "HeightFogStart", "HeightFogEnd", "HeightFogDensity"};
constexpr const char* kVectorNames[kVectorCount] = {
    "SunDirWorld", "SunColor", "SunBackColor", "SkyColor", "SkyColorUnits", "SunRealColor", "SunRealBackColor",
    "FogColor", "FogCoef", "EyePosWorld", "SceneTreeWindSinCos", "SceneGrassWindSinCos", "HeightFogColor",
    "HeightFogCoef", "SunDirModel", "EyePosModel", "EyeAt", "DebugConst"};

D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b)
{
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &a, &b);
    return m;
}

// The reciprocal square root the shaders' sun direction has always used.
float FastInverseSqrt(float f)
{
    // A first guess from the float's bits, refined by one Newton step below. The result is close,
    // not exact: for 1.0 the guess is about 0.966 and the result about 0.998.
    float y = std::bit_cast<float>(0x5F375A86u - (std::bit_cast<uint32_t>(f) >> 1));
    return y * (1.5f - 0.5f * f * y * y);
}

} // namespace

RenderContext::RenderContext() : m_uDirty(0xFFFFFFFFu), m_scalars{}, m_vectors{}
{
    for (D3DXMATRIX& m : m_matrices)
        D3DXMatrixIdentity(&m);
    for (bool& b : m_recompute)
        b = true;
    // With row vectors these entries take clip x and y from -1..1 to texture coordinates 0..1 with
    // y flipped: (-1, 1) lands on (0, 0).
    m_lightBias.m[0][0] = 0.5f;
    m_lightBias.m[1][1] = -0.5f;
    m_lightBias.m[2][2] = 1.0f;
    m_lightBias.m[3][0] = 0.5f;
    m_lightBias.m[3][1] = 0.5f;
    m_lightBias.m[3][3] = 1.0f;
    m_camera.R0 = {1, 0, 0};
    m_camera.R1 = {0, 1, 0};
    m_camera.R2 = {0, 0, 1};
    m_camera.P = {std::bit_cast<float>(kUnsetPosition), 0, 0};
    m_camera.S = 1.0f;
}

RenderContext::~RenderContext()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

void RenderContext::SetMatrix(uint32_t uSlot, const D3DXMATRIX& m)
{
    m_matrices[uSlot] = m;
    // The slot's own mark is cleared, so even a derived matrix can be set by hand; it holds until
    // one of its inputs changes.
    m_uDirty &= ~Bit(uSlot);
    switch (uSlot) {
    case kMatWorld:
        m_uDirty |= kWorldDependents;
        m_recompute[kVecSunDirModel] = m_recompute[kVecEyePosModel] = true;
        break;
    case kMatView:
        m_uDirty |= kViewDependents;
        m_recompute[kVecEyePosModel] = true;
        break;
    case kMatProjection: m_uDirty |= kProjectionDependents; break;
    case kMatLightView: m_uDirty |= kLightViewDependents; break;
    case kMatLightProjection:
        // The sign of the x-y determinant tells whether the projection mirrors the image, which
        // reverses triangle winding: scales 1 and 1 give 2, scales 1 and -1 give 3.
        m_uShadowCullMode = m.m[0][0] * m.m[1][1] - m.m[1][0] * m.m[0][1] >= 0.00001f ? 2u : 3u;
        m_uDirty |= kLightProjectionDependents;
        break;
    default: break;
    }
}

// The reference points into the context, so a later set or derivation changes what it shows.
const D3DXMATRIX& RenderContext::GetMatrix(uint32_t uSlot)
{
    if (m_uDirty & Bit(uSlot)) {
        m_uDirty &= ~Bit(uSlot);
        DeriveMatrix(uSlot);
    }
    return m_matrices[uSlot];
}

// Base matrices are read straight from the array, as they are never stale. Products run left to
// right in the order a row vector passes through them. The two IT slots receive the plain inverse,
// without a transpose.
void RenderContext::DeriveMatrix(uint32_t uSlot)
{
    D3DXMATRIX* m = m_matrices;
    switch (uSlot) {
    case kMatWorldIT: D3DXMatrixInverse(&m[uSlot], nullptr, &m[kMatWorld]); break;
    case kMatViewIT: D3DXMatrixInverse(&m[uSlot], nullptr, &m[kMatView]); break;
    case kMatWorldView: {
        const D3DXMATRIX world = GetMatrix(kMatWorld);
        m[uSlot] = Product(world, GetMatrix(kMatView));
        break;
    }
    case kMatViewProjection: m[uSlot] = Product(m[kMatView], m[kMatProjection]); break;
    case kMatWorldViewProjection: m[uSlot] = Product(Product(m[kMatWorld], m[kMatView]), m[kMatProjection]); break;
    case kMatLightWorldView: m[uSlot] = Product(m[kMatWorld], m[kMatLightView]); break;
    case kMatLightViewProjection: m[uSlot] = Product(m[kMatLightView], m[kMatLightProjection]); break;
    case kMatLightWorldViewProjection:
        m[uSlot] = Product(Product(m[kMatWorld], m[kMatLightView]), m[kMatLightProjection]);
        break;
    case kMatLightWorldViewProjectionPersp:
        m[uSlot] = Product(Product(Product(m[kMatWorld], m[kMatLightView]), m[kMatLightProjection]), m_lightBias);
        break;
    case kMatLightViewProjectionPersp: {
        // This input is itself derived and may be stale, so it has to come through GetMatrix; if
        // it is, one read counts two derivations.
        const D3DXMATRIX lightViewProjection = GetMatrix(kMatLightViewProjection);
        m[uSlot] = Product(lightViewProjection, m_lightBias);
        break;
    }
    case kMatSpecEnvmapTransform: {
        const D3DXVECTOR4& s = m_vectors[kVecSunDirWorld];
        const D3DXVECTOR3 axis{-s.y, s.x, 0.0f};
        D3DXMATRIX r;
        // Turns the sun direction onto -Z: for (1, 0, 0) the axis is (0, 1, 0) and the angle 90
        // degrees. The direction must have unit length, since acos gives NaN outside -1..1.
        D3DXMatrixRotationAxis(&r, &axis, std::acos(-s.z));
        m[uSlot] = Product(m[kMatWorld], r);
        break;
    }
    default: return; // a set slot
    }
    ++m_uDerivations;
}

void RenderContext::SetScalar(uint32_t uSlot, float fValue)
{
    m_scalars[uSlot] = fValue;
    if (uSlot == kScFogStart || uSlot == kScFogEnd)
        m_recompute[kVecFogCoef] = true;
    else if (uSlot == kScHeightFogStart || uSlot == kScHeightFogEnd || uSlot == kScHeightFogDensity)
        m_recompute[kVecHeightFogCoef] = true;
}

void RenderContext::SetVector(uint32_t uSlot, const D3DXVECTOR4& v)
{
    m_vectors[uSlot] = v;
    // A derived vector set by hand likewise stays until an input changes.
    m_recompute[uSlot] = false;
    if (uSlot == kVecSunDirWorld) {
        m_uDirty |= Bit(kMatSpecEnvmapTransform);
        m_recompute[kVecSunDirModel] = true;
    }
}

D3DXVECTOR4 ColourToVector(uint32_t uArgb)
{
    // 0xFF804000 gives about (0.502, 0.251, 0, 1).
    return {static_cast<float>((uArgb >> 16) & 255) * kColourScale, static_cast<float>((uArgb >> 8) & 255) * kColourScale,
            static_cast<float>(uArgb & 255) * kColourScale, static_cast<float>(uArgb >> 24) * kColourScale};
}

void RenderContext::SetColor(uint32_t uSlot, uint32_t uArgb)
{
    SetVector(uSlot, ColourToVector(uArgb));
}

const D3DXVECTOR4& RenderContext::GetVector(uint32_t uSlot)
{
    // Every flag starts true, also for slots without a rule; the list keeps those from being
    // counted as derivations.
    if (m_recompute[uSlot] && (uSlot == kVecFogCoef || uSlot == kVecEyePosWorld || uSlot == kVecHeightFogCoef ||
                               uSlot == kVecSunDirModel || uSlot == kVecEyePosModel)) {
        m_recompute[uSlot] = false;
        DeriveVector(uSlot);
        ++m_uDerivations;
    }
    return m_vectors[uSlot];
}

void RenderContext::DeriveVector(uint32_t uSlot)
{
    D3DXVECTOR4& v = m_vectors[uSlot];
    switch (uSlot) {
    case kVecFogCoef: {
        const float s = m_scalars[kScFogStart], e = m_scalars[kScFogEnd];
        // Fog at distance d is d * x + y, 1 at the start and 0 at the end: for 100 and 500, x is
        // -0.0025 and y is 1.25.
        v.x = 1.0f / (s - e);
        v.y = e / (e - s);
        break;
    }
    case kVecEyePosWorld: v = {m_camera.P.x, m_camera.P.y, m_camera.P.z, 1.0f}; break;
    case kVecHeightFogCoef: {
        const float s = m_scalars[kScHeightFogStart];
        float e = m_scalars[kScHeightFogEnd];
        // Equal heights would divide by zero, so the end moves down by 1: 10 and 10 become 10 and
        // 9, with x = 1 and y = -9.
        if (s == e)
            e -= 1.0f;
        v.x = 1.0f / (s - e);
        v.y = e / (e - s);
        v.z = m_scalars[kScHeightFogDensity];
        break;
    }
    case kVecSunDirModel: {
        const D3DXVECTOR4& s = m_vectors[kVecSunDirWorld];
        const float(&w)[4][4] = m_matrices[kMatWorld].m;
        // Multiplies by the transpose of World's upper 3x3, which undoes a rotation without an
        // inverse; the normalisation below removes a uniform scale, but not an uneven one.
        const D3DXVECTOR3 d{w[0][0] * s.x + w[0][1] * s.y + w[0][2] * s.z, w[1][0] * s.x + w[1][1] * s.y + w[1][2] * s.z,
                            w[2][0] * s.x + w[2][1] * s.y + w[2][2] * s.z};
        // A zero direction stays zero, because this root of 0 is large but finite; an infinite one
        // would give NaN.
        const float y = FastInverseSqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        v = {d.x * y, d.y * y, d.z * y, 1.0f};
        break;
    }
    case kVecEyePosModel: {
        const D3DXVECTOR4 eye = GetVector(kVecEyePosWorld);
        const D3DXMATRIX& it = GetMatrix(kMatWorldIT);
        const D3DXVECTOR3 p{eye.x, eye.y, eye.z};
        D3DXVECTOR4 r;
        D3DXVec3Transform(&r, &p, &it);
        // Dropping r.w is exact as long as World is affine.
        v = {r.x, r.y, r.z, 1.0f};
        break;
    }
    default: break;
    }
}

D3DXVECTOR3 RenderContext::GetSunDirWorld() const
{
    const D3DXVECTOR4& s = m_vectors[kVecSunDirWorld];
    return {s.x, s.y, s.z};
}

void RenderContext::SetCamera(const CameraParams& camera)
{
    m_camera = camera.transform;
    // Writes both slots directly, so the marks SetMatrix would make are repeated here; a new
    // dependent vector has to be marked in both places.
    m_matrices[kMatView] = camera.view;
    m_uDirty = (m_uDirty & ~Bit(kMatView)) | kViewDependents;
    m_recompute[kVecEyePosModel] = true;
    m_matrices[kMatProjection] = camera.projection;
    m_uDirty = (m_uDirty & ~Bit(kMatProjection)) | kProjectionDependents;
    const Transform& t = camera.transform;
    m_vectors[kVecEyePosWorld] = {t.P.x, t.P.y, t.P.z, 1.0f};
    // R2 is an axis of the camera, so this slot holds a direction and not a point.
    m_vectors[kVecEyeAt] = {t.R2.x, t.R2.y, t.R2.z, 1.0f};
    m_recompute[kVecEyePosWorld] = m_recompute[kVecEyeAt] = false;
}

void RenderContext::SetShadowTexture(IDirect3DTexture9* pTexture, uint32_t uValue)
{
    // No reference is taken: the owner must keep the texture alive while it is set here.
    m_pShadowTexture = pTexture;
    m_uShadowValue = uValue;
}

void RenderContext::SetEnvTexture(const std::string& strFile)
{
    ReleaseTextureId(m_iEnvTexture);
    m_iEnvTexture = AcquireTextureId(strFile);
}

IDirect3DBaseTexture9* RenderContext::GetEnvTexture()
{
    return s_pCurrent ? GetTextureOfId(s_pCurrent->m_iEnvTexture) : nullptr;
}

const char* RenderContext::GetMatrixName(uint32_t uSlot) { return kMatrixNames[uSlot]; }
const char* RenderContext::GetScalarName(uint32_t uSlot) { return kScalarNames[uSlot]; }
const char* RenderContext::GetVectorName(uint32_t uSlot) { return kVectorNames[uSlot]; }

void SetCurrentRenderContext(RenderContext* pContext) { s_pCurrent = pContext; }
RenderContext* GetCurrentRenderContext() { return s_pCurrent; }

} // namespace GFX
