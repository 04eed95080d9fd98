#pragma once
// The markers of the cursor under "gfx.RenderTerrainCursor", drawn in the
// main pass: a white sphere at the ground point under the mouse and a red
// one round the object picked there.
#include "GFX/Device/gfxCameraParams.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appRenderEngine.h"

namespace GFX {

// Nothing while the record's cursor point is unset.
void DrawCursorPoint(const TOK::CursorRecord& record);

class CursorMarkerHook : public TOK::IRenderHook {
public:
    explicit CursorMarkerHook(const CameraParams& camera) : m_camera(camera) {}
    void OnRender(int32_t iPoint) override;

private:
    const CameraParams& m_camera;
};

} // namespace GFX
