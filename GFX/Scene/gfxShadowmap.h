#pragma once
// The sun's shadow map: each frame its light view and light projection are
// fitted to the main view. Prepare sets the light view and collects the
// ground the camera sees within the shadow range, the object update adds the
// top faces of the casters, and BuildProjection fits the trapezoid around
// all of them and writes the projection into the view's context. The map's
// own targets and passes come with the map's render set-up.
#include <cstdint>
#include <vector>

#include "GFX/Scene/gfxCameraParams.h"
#include "GFX/Scene/gfxShadowFit.h"
#include "GFX/Scene/gfxShadowFootprint.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class IRenderObj;
struct RenderView;

class Shadowmap {
public:
    Shadowmap();

    // Once a frame for the main view when shadows are on; a null terrain
    // gives no ground points.
    void Prepare(RenderView& view, const TOK::Terrain* pTerrain);
    // Between Prepare and BuildProjection, once for each caster in range.
    void AddCasterBox(IRenderObj& object);
    // Fits and writes the light projection and the casters' cull mode; then
    // waits for the next Prepare.
    void BuildProjection();

    void SetupLightView(RenderView& view);
    // False when a column's bottom ray misses the ground.
    bool CollectGroundPoints(const TOK::Terrain& terrain, RenderView& view, float fRange);

    // World metres: the edge columns' ground points, the extra ground
    // points, then the casters' points.
    const std::vector<D3DXVECTOR3>& Points() const { return m_points; }
    const ShadowQuad& Quad() const { return m_quad; }
    const RenderView* CurrentView() const { return m_pCurrentView; }
    int32_t RayTests() const { return m_iRayTests; }
    int32_t VisiblePoints() const { return m_iVisiblePoints; }

private:
    std::vector<D3DXVECTOR3> m_points;
    std::vector<D3DXVECTOR3> m_extraPoints;
    std::vector<D3DXVECTOR3> m_clipA, m_clipB;
    ShadowQuad m_quad;
    RenderView* m_pCurrentView = nullptr;
    Frustum m_frustum;
    int32_t m_iRayTests = 0;
    int32_t m_iVisiblePoints = 0;
};

} // namespace GFX
