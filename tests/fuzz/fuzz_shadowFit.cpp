// Any floats, NaN and infinities among them, through the shadow map's fit:
// point sets into the trapezoid search, quads into the turn and the square
// map, and cameras, suns and caster boxes through a whole frame's fit. A
// quad is finite or the fixed square, a map onto the square finite or
// refused, and the light projection always finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmap.h"
#include "tests/GFX/TrailObjects.h"
#include "tests/fuzz/FuzzBytes.h"

namespace {

D3DXVECTOR3 Vector(FuzzBytes& in) { return {in.Raw<float>(), in.Raw<float>(), in.Raw<float>()}; }

bool IsFiniteOrSquare(const GFX::ShadowQuad& quad)
{
    bool bFinite = true, bSquare = true;
    const GFX::ShadowQuad square = GFX::FixedShadowSquare();
    for (int i = 0; i < 4; ++i) {
        bFinite &= std::isfinite(quad[i].x) && std::isfinite(quad[i].y) && quad[i].z == 0.0f;
        bSquare &= quad[i].x == square[i].x && quad[i].y == square[i].y;
    }
    return bFinite || bSquare;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > 4096) return 0;
    const uint8_t uKind = pData[0] % 3;
    FuzzBytes in{pData + 1, uSize - 1};
    if (uKind == 0) {
        D3DXMATRIX view;
        for (int i = 0; i < 16; ++i) view.Flat()[i] = in.Raw<float>();
        const D3DXVECTOR3 eye = Vector(in);
        std::vector<D3DXVECTOR3> points;
        while (in.n >= 12) points.push_back(Vector(in));
        if (!IsFiniteOrSquare(GFX::FitShadowQuad(view, points, eye))) __builtin_trap();
    } else if (uKind == 1) {
        GFX::ShadowQuad quad;
        for (D3DXVECTOR3& q : quad) q = {in.Raw<float>(), in.Raw<float>(), 0.0f};
        const float sx = in.Raw<float>(), sy = in.Raw<float>();
        D3DXMATRIX m;
        if (GFX::QuadToSquare(quad, m) && !GFX::IsFiniteMatrix(m)) __builtin_trap();
        const GFX::ShadowQuad original = quad;
        GFX::AlignShadowQuad(quad, sx, sy);
        const GFX::QuadCorner k = GFX::PickQuadCorner(original);
        if (k.c > 3 || k.m > 3 || k.n > 3 || k.m == k.c || k.n == k.c || k.m == k.n) __builtin_trap();
        // The turn alone is finite whatever it is given.
        const D3DXMATRIX R = GFX::RotationToDirection(original[1].x, original[1].y, sx, sy);
        if (!GFX::IsFiniteMatrix(R)) __builtin_trap();
    } else {
        GFX::g_varNewTerrainShadow.Set(1);
        GFX::RenderView view;
        GFX::Transform& t = view.camera.transform;
        t.R0 = Vector(in);
        t.R1 = Vector(in);
        t.R2 = Vector(in);
        t.P = Vector(in);
        view.camera.fFovX = in.Raw<float>();
        view.camera.fFovY = in.Raw<float>();
        view.camera.UpdateMatrices();
        const D3DXVECTOR3 sun = Vector(in);
        view.pContext->SetVector(GFX::kVecSunDirWorld, {sun.x, sun.y, sun.z, 0.0f});
        GFX::Shadowmap shadowmap;
        shadowmap.Prepare(view, nullptr);
        while (in.n >= 36) {
            TestOwner caster;
            for (float& f : caster.m_afBox) f = in.Raw<float>();
            caster.GetTransform().P = Vector(in);
            caster.UpdateWorldMatrix();
            shadowmap.AddCasterBox(caster);
        }
        shadowmap.BuildProjection();
        if (!GFX::IsFiniteMatrix(view.pContext->GetMatrix(GFX::kMatLightProjection))) __builtin_trap();
    }
    return 0;
}
