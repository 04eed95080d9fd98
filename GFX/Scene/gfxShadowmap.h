#pragma once
// The sun's shadow map: each frame its light view and light projection are
// fitted to the main view. Prepare sets the light view and collects the
// ground the camera sees within the shadow range, the object update adds the
// top faces of the casters, and BuildProjection fits the trapezoid around
// all of them and writes the projection into the view's context. Init
// chooses the kind of map the adapter can make and keeps its targets; Render
// draws the casters into it.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crStatsSender.h"
#include "GFX/Device/reRenderTarget.h"

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Scene/gfxShadowFit.h"
#include "GFX/Scene/gfxShadowFootprint.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class IRenderObj;
class RenderContext;
class RenderDevice;
struct RenderView;

// Kinds of map.
inline constexpr int32_t kShadowProjectedId = 0;
inline constexpr int32_t kShadowNvDepth = 1;
inline constexpr int32_t kShadowFloat = 2;
inline constexpr int32_t kShadowAtiDepth = 3;

inline constexpr const char* kShadowBlurShader = "GFX/Shadowmap-blur.fx";

class Shadowmap final : public BAS::StatsSender {
public:
    // Without a device it never has targets: the fitting alone.
    explicit Shadowmap(RenderDevice* pDevice = nullptr);
    ~Shadowmap() override;

    // Before each frame's drawing: remakes the targets when the size, the
    // depth choice or the device changed since the last time.
    void Init(bool bFirst);
    // The shadow pass into the map, with the view's shadow-caster queue.
    void Render(RenderView& view);
    void BindTexture(RenderContext& context) const;
    std::string& GetText(std::string& strText, float fSeconds, uint32_t uFrames) override;

    int32_t GetMode() const { return m_iMode; }
    bool IsBlurOn() const { return m_bBlurOn; }
    int32_t GetTarget() const { return m_iTarget; }
    int32_t GetBlurTarget() const { return m_iBlurTarget; }
    const RenderTargetDesc& GetDesc() const { return m_desc; }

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
    void ChooseMode();
    void CreateTargets();
    void ReleaseTargets();
    void Blur();

    RenderDevice* m_pDevice;
    bool m_bBlurOn = false;
    bool m_bDepthOn = false;
    int32_t m_iMode = kShadowProjectedId;
    uint32_t m_uResetCount = 0;
    // gfx.ShadowmapSize at the last initialisation, also when no target could have it.
    int32_t m_iSize = 0;
    int32_t m_iTarget = -1;
    int32_t m_iBlurTarget = -1;
    RenderTargetDesc m_desc;
    std::vector<D3DXVECTOR3> m_points;
    std::vector<D3DXVECTOR3> m_extraPoints;
    std::vector<D3DXVECTOR3> m_clipA, m_clipB;
    ShadowQuad m_quad;
    RenderView* m_pCurrentView = nullptr;
    Frustum m_frustum;
    int32_t m_iRayTests = 0;
    int32_t m_iVisiblePoints = 0;
    // The casters' cull mode of the last fit.
    uint32_t m_uCullMode = 1;
};

} // namespace GFX
