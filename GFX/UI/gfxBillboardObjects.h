#pragma once
// Distant objects drawn as camera-facing quads from the billboard atlases.
// The quads of all objects whose enum flags carry efHasBillboard and
// efVisible share one vertex buffer, grouped by billboard patch (a square of
// gfx.TerrainPatchesPerBbPatch terrain patches a side) in ranges a range
// list hands out; a patch is rebuilt only where the map's billboard dirty
// box says, and drawn at most once a frame, for the visible terrain under
// it, with one index buffer shared by all patches. Only a map whose atlas
// index "textures/billboards.ini" can be read has billboards.
#include <cstdint>
#include <vector>

#include "Platform/D3D9/D3D9.h"
#include "TOK/Script/luaVar.h"

namespace TOK {
class IMap;
class Terrain;
}

namespace GFX {

struct RenderView;

extern TOK::LuaInt g_varTerrainPatchesPerBbPatch;

// At most this many quads a patch: the shared indices are 16-bit.
inline constexpr uint32_t kMaxBillboardQuads = 16384;

struct BbPatchEntry {
    uint32_t uFirstVertex = 0;
    uint32_t uQuads = 0;  // 0: nothing to draw
};

namespace BillboardObjects {

// Reads the atlas index into the classes' entities; false without one.
bool LoadIndex();
// After the map's render data: the patch table for the terrain's size; the
// map is the one whose dirty boxes and objects the update reads.
void Init(const TOK::Terrain& terrain, TOK::IMap& map);
// Under the game lock: the patches the map's billboard dirty box touches.
void Update();
void Render(RenderView& view);
void Done();

bool IsInitialised();
// Billboard patches a side, and their entries row by row.
int32_t GetPatchesX();
int32_t GetPatchesY();
const std::vector<BbPatchEntry>& GetPatches();
// The shared buffer, in vertices of its range list's total.
uint32_t GetVertexCapacity();
IDirect3DVertexBuffer9* GetVertexBuffer();

} // namespace BillboardObjects

} // namespace GFX
