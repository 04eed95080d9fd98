#pragma once
// Every value the standard effect parameters are filled from, each slot
// named after its parameter. Owners set the base slots; the products,
// inverses and coefficients derived from them are computed lazily on the
// next read, so each costs at most one computation per change of its inputs
// however many shaders read it. A plain record: copying it copies the marks.
#include <cstdint>
#include <string>

#include "GFX/Device/gfxTransform.h"
#include "Platform/D3D9/D3D9.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

struct CameraParams;

enum RenderMatrix : uint32_t {
    kMatWorld, kMatWorldIT, kMatView, kMatViewIT, kMatProjection, kMatWorldView, kMatViewProjection,
    kMatWorldViewProjection, kMatLightView, kMatLightProjection, kMatLightWorldView, kMatLightViewProjection,
    kMatLightWorldViewProjection, kMatLightWorldViewProjectionPersp, kMatLightViewProjectionPersp,
    kMatSpecEnvmapTransform, kMatrixCount
};

enum RenderScalar : uint32_t {
    kScNearZ, kScFarZ, kScFogStart, kScFogEnd, kScShadowmapRange, kScShadowDarkness, kScTime, kScShadowBias,
    kScHeightFogStart, kScHeightFogEnd, kScHeightFogDensity, kScalarCount
};

enum RenderVector : uint32_t {
    kVecSunDirWorld, kVecSunColor, kVecSunBackColor, kVecSkyColor, kVecSkyColorUnits, kVecSunRealColor,
    kVecSunRealBackColor, kVecFogColor, kVecFogCoef, kVecEyePosWorld, kVecSceneTreeWindSinCos,
    kVecSceneGrassWindSinCos, kVecHeightFogColor, kVecHeightFogCoef, kVecSunDirModel, kVecEyePosModel, kVecEyeAt,
    kVecDebugConst, kVectorCount
};

class RenderContext {
public:
    RenderContext();
    // A context going away stops being the current one, so nothing keeps drawing through it.
    ~RenderContext();

    void CopyFrom(const RenderContext& other) { *this = other; }

    void SetMatrix(uint32_t uSlot, const D3DXMATRIX& m);
    const D3DXMATRIX& GetMatrix(uint32_t uSlot);
    void SetScalar(uint32_t uSlot, float fValue);
    float GetScalar(uint32_t uSlot) const { return m_scalars[uSlot]; }
    void SetVector(uint32_t uSlot, const D3DXVECTOR4& v);
    void SetVector3(uint32_t uSlot, float x, float y, float z) { SetVector(uSlot, {x, y, z, 1.0f}); }
    // 0xAARRGGBB to four channels 0..1.
    void SetColor(uint32_t uSlot, uint32_t uArgb);
    const D3DXVECTOR4& GetVector(uint32_t uSlot);
    D3DXVECTOR3 GetSunDirWorld() const;

    void SetCamera(const CameraParams& camera);
    const Transform& GetCameraBlock() const { return m_camera; }

    void SetShadowTexture(IDirect3DTexture9* pTexture, uint32_t uValue);
    IDirect3DTexture9* GetShadowTexture() const { return m_pShadowTexture; }
    uint32_t GetShadowValue() const { return m_uShadowValue; }
    uint32_t GetShadowCullMode() const { return m_uShadowCullMode; }

    void SetEnvTexture(const std::string& strFile);
    int32_t GetEnvTextureId() const { return m_iEnvTexture; }
    // The current context's environment texture; null without one.
    static IDirect3DBaseTexture9* GetEnvTexture();

    uint32_t GetDirtyMask() const { return m_uDirty; }
    // Derivations done since construction, for the laziness to be seen.
    uint32_t GetDerivationCount() const { return m_uDerivations; }

    static const char* GetMatrixName(uint32_t uSlot);
    static const char* GetScalarName(uint32_t uSlot);
    static const char* GetVectorName(uint32_t uSlot);

private:
    void DeriveMatrix(uint32_t uSlot);
    void DeriveVector(uint32_t uSlot);

    D3DXMATRIX m_matrices[kMatrixCount];
    uint32_t m_uDirty;
    float m_scalars[kScalarCount];
    D3DXVECTOR4 m_vectors[kVectorCount];
    bool m_recompute[kVectorCount];
    IDirect3DTexture9* m_pShadowTexture = nullptr;
    uint32_t m_uShadowValue = 0;
    int32_t m_iEnvTexture = -1;
    D3DXMATRIX m_lightBias;
    uint32_t m_uShadowCullMode = 1;
    Transform m_camera;
    uint32_t m_uDerivations = 0;
};

// 0xAARRGGBB as red, green, blue, alpha of 0..1.
D3DXVECTOR4 ColourToVector(uint32_t uArgb);

// The context the shader uploads read.
void SetCurrentRenderContext(RenderContext* pContext);
RenderContext* GetCurrentRenderContext();

} // namespace GFX
