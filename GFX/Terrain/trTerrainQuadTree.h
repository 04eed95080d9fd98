#pragma once
// The terrain patches of one map in a quadtree over a padded square of N x N
// patches (N a power of two). Each cull walks it against a view's frustum,
// passing the planes still crossed down to the children, and lists the
// visible patches; far regions may be drawn as one coarse block of 2, 4, 8
// or 16 patches instead. A block that was coarse in the last cull stays so
// until it is nearer than its distance; a fine one turns coarse only beyond
// the distance and the tolerance, so a camera resting at the boundary does
// not flicker between the two.
//
// The tree also keeps per patch the render objects standing on it, under a
// recursive lock of its own, and the water mask by which a reflection view
// drops what cannot be seen mirrored in water.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Core/crPoint.h"
#include "GFX/Device/gfxTransform.h"
#include "GFX/Terrain/trWaterMask.h"

namespace TOK {
class Terrain;
}

namespace GFX {

class IRenderObj;
struct RenderView;

// Slot fields are eight bits wide.
inline constexpr int32_t kMaxPatchesPerSide = 256;
inline constexpr uint32_t kMaxObjectsPerPatch = 0xFFFE;

class TerrainQuadTree {
public:
    struct Node {
        float fLowest = 0.0f, fHighest = 0.0f;
        // Drawn as a coarse block in the last cull.
        uint8_t uCoarse = 0;
    };

    // Bounds and water mask from the terrain's grids; the terrain must
    // outlive the tree. More than kMaxPatchesPerSide padded patches a side
    // throw TOK::ExTerrain.
    explicit TerrainQuadTree(const TOK::Terrain& terrain);
    TerrainQuadTree(const TerrainQuadTree&) = delete;
    TerrainQuadTree& operator=(const TerrainQuadTree&) = delete;

    // Replaces the view's visible-patch list. Not to run beside another cull
    // or an update.
    void Cull(RenderView& view);

    // Files the object under the patch below a point in metres; positions
    // off the map go to the nearest edge patch. A full list leaves the
    // object in none. The tree never reads an object it does not hold, so
    // objects may die before it, once removed, and a slot from an earlier
    // tree is taken as none.
    void AddObject(IRenderObj& object, float fX, float fY);
    void RemoveObject(IRenderObj& object);
    // Read the lists under the lock.
    BAS::CriticalSection& Lock() { return m_lock; }
    const std::vector<IRenderObj*>& ObjectsAt(int32_t px, int32_t py) const;

    // Widens the bounds of the nodes under a box in world units, z ignored.
    void UpdateNodeBounds(const BAS::Box& box);
    void UpdateWaterMask(const BAS::Box& box);
    bool HasWater(const BAS::Box& box) const { return m_waterMask.HasWater(box); }

    // The map's water height in metres, which the map render data keeps.
    void SetWaterLevel(float fMetres) { m_fWaterLevel = fMetres; }

    int32_t PaddedPatches() const { return m_nPatches; }
    int32_t PatchesX() const { return m_nPatchesX; }
    int32_t PatchesY() const { return m_nPatchesY; }
    int32_t Levels() const { return m_nLevels; }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    const TerrainWaterMask& WaterMask() const { return m_waterMask; }

private:
    // Centimetres.
    struct Heights {
        int32_t iLowest, iHighest;
    };

    // Lowest visible and highest visible or water height of the vertices
    // [x0, x1] x [y0, y1], both ends inclusive.
    Heights VertexHeights(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
    // Over the node with vertex origin (x, y) and side s.
    Node& BuildBounds(size_t uNode, int32_t x, int32_t y, int32_t s, float fMaxVisHeight);
    static void JoinChildren(Node& node, std::initializer_list<const Node*> children);
    void WidenBounds(size_t uNode, int32_t x, int32_t y, int32_t s, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Whether any part of a node box in metres can be seen mirrored in water
    // from the main camera of the reflection view being culled.
    bool IsReflectionVisible(const Box& box) const;
    void CullNode(size_t uNode, Box box, uint32_t uMask, int32_t x, int32_t y, int32_t s, bool bForced);
    bool TryCoarse(Node& node, const Box& box, uint32_t uMask, int32_t x, int32_t y, int32_t s, int32_t n,
                   bool bForced);
    void AddVisiblePatch(int32_t px, int32_t py, int32_t n, uint32_t uMask, const Node& node);
    float PatchDistanceSq(int32_t x, int32_t y, int32_t n) const;
    bool Holds(const IRenderObj& object, uint32_t uSlot) const;
    static int32_t SlotX(uint32_t uSlot) { return static_cast<int32_t>(uSlot >> 8 & 0xFF); }
    static int32_t SlotY(uint32_t uSlot) { return static_cast<int32_t>(uSlot & 0xFF); }
    int32_t& Mark(int32_t px, int32_t py) { return m_marks[static_cast<size_t>(py) * m_nPatches + px]; }
    std::vector<IRenderObj*>& List(int32_t px, int32_t py)
    {
        return m_objectLists[static_cast<size_t>(py) * m_nPatches + px];
    }

    BAS::CriticalSection m_lock;
    RenderView* m_pView = nullptr;
    const TOK::Terrain& m_terrain;
    std::vector<Node> m_nodes;
    int32_t m_nLevels = 0;
    int32_t m_nPatches = 0;
    int32_t m_nPatchesX = 0, m_nPatchesY = 0;
    std::vector<int32_t> m_marks;
    std::vector<std::vector<IRenderObj*>> m_objectLists;
    int32_t m_iEyeX = 0, m_iEyeY = 0;
    int64_t m_iShadowRangeSq = 0;
    int32_t m_nPaddedSize = 0;
    int32_t m_nPaddedVerts = 0;
    float m_fWaterLevel = 0.0f;
    TerrainWaterMask m_waterMask;
};

// Appends a drawn single-patch record with every plane to test, for callers
// that draw a fixed set of patches without culling.
void AddPatchRecord(RenderView& view, int32_t px, int32_t py);
// Appends such a record for every patch of the terrain's grid (16 vertices
// a side) whose square meets the world box [x0, x1) x [y0, y1), in units.
void AddPatchRecordsInBox(RenderView& view, const TOK::Terrain& terrain, int64_t x0, int64_t x1, int64_t y0,
                          int64_t y1);

} // namespace GFX
