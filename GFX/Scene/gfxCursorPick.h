#pragma once
// Picking as the render engine offers it: the game's cursor record, the
// active controller's transform and the engine's camera. Without a realm
// with a terrain or an attached controller nothing is picked. The hook
// refreshes the record at the start of every frame while the active camera
// tracks the cursor.
#include <vector>

#include "GFX/Device/gfxCameraParams.h"
#include "TOK/App/appRenderEngine.h"

namespace GFX {

BAS::Point PickTerrainPointForGame(int32_t iX, int32_t iY, const CameraParams& camera);
// pAllHits, when given, gets every object hit.
TOK::PickResult PickAtScreenPosForGame(int32_t iX, int32_t iY, TOK::PickFilter filter, const CameraParams& camera,
                                       std::vector<TOK::GameObject*>* pAllHits = nullptr);

class CursorPickHook : public TOK::IRenderHook {
public:
    explicit CursorPickHook(const CameraParams& camera) : m_camera(camera) {}
    void OnRender(int32_t iPoint) override;

private:
    const CameraParams& m_camera;
};

} // namespace GFX
