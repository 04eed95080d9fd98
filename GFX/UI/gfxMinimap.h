#pragma once
// The minimap the UI layer draws for a minimap command: the terrain's own
// minimap picture lit by the frame's sun, a 256 x 256 layer of object marks
// redrawn only where the map changed, and the outline of the camera's view
// on the ground. The engine hands it the map and the map's textures; with
// neither a command draws nothing.
#include <array>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/Device/reShader.h"
#include "GFX/UI/gfxMinimapGeometry.h"

namespace TOK {
class IMap;
class Terrain;
} // namespace TOK

namespace GFX {

struct RenderView;

inline constexpr int32_t kMinimapObjectsSize = 256;

// The handles of the minimap effect's variants, in this order.
class MiShaderData final : public IShaderData {
public:
    void GetHandles(Shader* pShader) override;
    bool IsOwnedByShader() override { return true; }

    D3DXHANDLE hSkyCol = nullptr, hSunCol = nullptr, hSunDir = nullptr;
    D3DXHANDLE hNormalMap = nullptr, hTerrain = nullptr, hObjects = nullptr;
};

namespace Minimap {

// After the device: the objects target (A4R4G4B4, or what the device gives
// instead), the mark texture, the vertex declaration, the UI layer's hooks.
void Init();
void Done();

// The realm's object map and terrain; null for none.
void SetMap(TOK::IMap* pMap, const TOK::Terrain* pTerrain);
// The map render data's terrain minimap target and per-tile normals; -1 and null for none.
void SetMapTextures(int32_t iTerrainTarget, IDirect3DTexture9* pNormals);
// The view whose camera and context the passes read while the UI draws.
void SetMainViewSource(RenderView* (*pfnMainView)());

// Once a frame: the world box whose marks are due; the whole realm after an
// invalidation or a device reset.
bool NeedsUpdate(BAS::Box& out);
// With the game lock and the UI lock held.
void CollectMarks(const BAS::Box& box);

// A minimap command, in back-buffer pixels.
void SetScreenBox(const BAS::Box& box);
void RenderObjectLayer();
void DrawTerrain();
void DrawOverlay();
// The four above for one command.
void DrawCommand(const BAS::Box& dest, const BAS::Box& clip);

// For tests.
int32_t GetObjectTarget();
const BAS::Box& GetScreenBox();
const BAS::Box& GetPendingBox();
const std::vector<MinimapMark>& GetMarks();
bool IsFootprintShown();
const std::array<BAS::Point, 4>& GetFootprint();

} // namespace Minimap

} // namespace GFX
