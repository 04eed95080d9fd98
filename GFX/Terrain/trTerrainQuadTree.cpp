/*
 * Finds the terrain patches a view can see and keeps the render objects standing on each patch.
 * The constructor covers the map, padded to a power of two, with a full quadtree of lowest and
 * highest heights. Cull walks it from the root and fills the view's visiblePatches with single
 * patches and coarse blocks, while edits reach the tree through UpdateNodeBounds and
 * UpdateWaterMask. The view, the eye and the marks are members shared by the helpers during a
 * walk, so one tree serves one Cull at a time. The object lists have a lock of their own.
 */
#include "GFX/Terrain/trTerrainQuadTree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "GFX/Render/gfxRenderObj.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxFrameController.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geTerrainException.h"

namespace GFX {

namespace {

constexpr int32_t kTile = TOK::kTileSize;
constexpr int32_t kPatchTiles = 16;
constexpr float kPatchMetres = 32.0f;
// Indexed by the level of TryCoarse, so the entries belong to blocks of 2, 4, 8 and 16 patches.
constexpr uint32_t kLevelColours[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF000000u};
constexpr uint32_t kPatchColour = 0xFFFFFFFFu;

// Vertices a side of the padded square: 2^k + 1 and at least one patch.
int32_t PaddedVerts(int32_t nVerts)
{
    // 300 vertices have 299 gaps, which round up to 512 and give 513; 10 vertices are raised to
    // one patch and give 17.
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::max(nVerts - 1, kPatchTiles)))) + 1;
}

// Squared gap on one axis, 0 inside the range. The sum over x and y is the squared distance to a
// rectangle, which spares the callers a square root.
float AxisGapSq(float fEye, float fLo, float fHi)
{
    if (fEye < fLo) return (fEye - fLo) * (fEye - fLo);
    if (fEye > fHi) return (fEye - fHi) * (fEye - fHi);
    return 0.0f;
}

// The eye in whole metres against the box's edges, as whole metres too.
float EyeGapSq(float fEye, float fLo, float fHi)
{
    if (fEye < std::trunc(fLo)) return (fEye - fLo) * (fEye - fLo);
    if (fEye > std::trunc(fHi)) return (fEye - fHi) * (fEye - fHi);
    return 0.0f;
}

bool IsReflectionView(const RenderView& view) { return view.passFlags[0]; }

void QueueDebugBox(const RenderView& view, const Box& box, uint32_t uColour)
{
    if (g_varTerrainAABB.Get() && !IsReflectionView(view)) DelayedRenderer::AddBox({box.vMin, box.vMax}, uColour);
}

} // namespace

TerrainQuadTree::TerrainQuadTree(const TOK::Terrain& terrain) : m_terrain(terrain), m_waterMask(terrain)
{
    const int32_t w = terrain.m_nVertsX, h = terrain.m_nVertsY;
    m_nPaddedVerts = PaddedVerts(std::max(w, h));
    m_nPatches = (m_nPaddedVerts - 1) / kPatchTiles;
    // Object slots keep eight bits for each patch index, so the number of patches a side has to
    // stay bounded.
    if (m_nPatches > kMaxPatchesPerSide)
        throw TOK::ExTerrain("terrain quadtree: " + std::to_string(m_nPatches) + " patches a side, more than " +
                             std::to_string(kMaxPatchesPerSide));
    // Checked before BuildBounds, which reads both grids by vertex index without further tests.
    if (w < 2 || h < 2 || terrain.m_pVisibleHeight.size() != terrain.VertexCount() ||
        terrain.m_pWater.size() != terrain.VertexCount())
        throw TOK::ExTerrain("terrain quadtree: the terrain has no grids of " + std::to_string(w) + " x " +
                             std::to_string(h) + " vertices");
    // These count the whole patches of the real map, while m_nPatches counts the padded square:
    // 300 vertices give 18 real patches of 32.
    m_nPatchesX = w / kPatchTiles;
    m_nPatchesY = h / kPatchTiles;
    // The padded square's side in world units: the map's metres rounded up to
    // a power of two.
    m_nPaddedSize = (m_nPaddedVerts - 1) * kTile;

    // Sums the nodes level by level until a level has one node per patch. With 4 patches a side
    // that is 1 + 4 + 16 = 21 nodes in 3 levels.
    size_t uCount = 1;
    m_nLevels = 1;
    for (size_t p = 1; p < static_cast<size_t>(m_nPatches) * static_cast<size_t>(m_nPatches);) {
        ++m_nLevels;
        p *= 4;
        uCount += p;
    }
    // Sized once, before the build: BuildBounds holds references to nodes while it recurses, and
    // later growth would invalidate them.
    m_nodes.resize(uCount);
    BuildBounds(0, 0, 0, m_nPaddedVerts - 1, static_cast<float>(g_varMaxVisHeight.Get()));
    const size_t uPatches = static_cast<size_t>(m_nPatches) * static_cast<size_t>(m_nPatches);
    m_marks.assign(uPatches, -1);
    m_objectLists.resize(uPatches);
    m_waterMask.Update(terrain, terrain.MapBox());
}

TerrainQuadTree::Heights TerrainQuadTree::VertexHeights(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const
{
    // The extremes start reversed, so the first vertex replaces the lowest. Water raises the
    // highest value but never affects the lowest, and both end coordinates are included.
    Heights heights{0xFFFF, 0};
    for (int32_t y = y0; y <= y1; ++y) {
        const size_t uRow = static_cast<size_t>(y) * static_cast<size_t>(m_terrain.m_nVertsX);
        for (int32_t x = x0; x <= x1; ++x) {
            const int32_t iVisible = m_terrain.m_pVisibleHeight[uRow + x];
            heights.iLowest = std::min(heights.iLowest, iVisible);
            heights.iHighest = std::max({heights.iHighest, iVisible, int32_t{m_terrain.m_pWater[uRow + x]}});
        }
    }
    return heights;
}

// Fills a node from its four children, or from the height grids at patch size. The children of
// node i are 4i + 1 to 4i + 4, in the order (left, low y), (right, low y), (left, high y), (right,
// high y); CullNode and WidenBounds depend on the same layout.
TerrainQuadTree::Node& TerrainQuadTree::BuildBounds(size_t uNode, int32_t x, int32_t y, int32_t s,
                                                    float fMaxVisHeight)
{
    Node& node = m_nodes[uNode];
    if (s == kPatchTiles) {
        // A patch wholly in the padding has no vertices to read and counts as height 0.
        Heights heights{0, 0};
        if (x < m_terrain.m_nVertsX && y < m_terrain.m_nVertsY)
            heights = VertexHeights(x, y, std::min(x + s, m_terrain.m_nVertsX - 1),
                                    std::min(y + s, m_terrain.m_nVertsY - 1));
        node.fLowest = static_cast<float>(heights.iLowest) * 0.01f;
        node.fHighest = static_cast<float>(heights.iHighest) * 0.01f + fMaxVisHeight;
        return node;
    }
    const int32_t half = s / 2;
    const size_t uChild = 4 * uNode + 1;
    JoinChildren(node, {&BuildBounds(uChild, x, y, half, fMaxVisHeight),
                        &BuildBounds(uChild + 1, x + half, y, half, fMaxVisHeight),
                        &BuildBounds(uChild + 2, x, y + half, half, fMaxVisHeight),
                        &BuildBounds(uChild + 3, x + half, y + half, half, fMaxVisHeight)});
    return node;
}

void TerrainQuadTree::JoinChildren(Node& node, std::initializer_list<const Node*> children)
{
    // Seeded from the first child, so the list must not be empty.
    node.fLowest = (*children.begin())->fLowest;
    node.fHighest = (*children.begin())->fHighest;
    for (const Node* pChild : children) {
        node.fLowest = std::min(node.fLowest, pChild->fLowest);
        node.fHighest = std::max(node.fHighest, pChild->fHighest);
    }
}

// Turns the box into a range of vertices, rounded outwards and clamped to the map. With tiles of
// 200 units, 350 to 410 becomes vertices 1 to 3. The 64-bit sum keeps the rounding from
// overflowing near the largest coordinate.
void TerrainQuadTree::UpdateNodeBounds(const BAS::Box& box)
{
    const auto ToVertex = [](int64_t v, int32_t nVerts) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, 0, nVerts - 1));
    };
    const int32_t w = m_terrain.m_nVertsX, h = m_terrain.m_nVertsY;
    const int32_t x0 = ToVertex(box.min.x / kTile, w), y0 = ToVertex(box.min.y / kTile, h);
    const int32_t x1 = ToVertex((int64_t{box.max.x} + kTile - 1) / kTile, w);
    const int32_t y1 = ToVertex((int64_t{box.max.y} + kTile - 1) / kTile, h);
    WidenBounds(0, 0, 0, m_nPaddedVerts - 1, x0, y0, x1, y1);
}

// Bounds only widen, so the stored metres are kept and compared directly.
void TerrainQuadTree::WidenBounds(size_t uNode, int32_t x, int32_t y, int32_t s, int32_t x0, int32_t y0,
                                  int32_t x1, int32_t y1)
{
    // Nodes that merely touch the range go on, because an edge vertex belongs to the patches on
    // both sides.
    if (x + s < x0 || y + s < y0 || x > x1 || y > y1) return;
    Node& node = m_nodes[uNode];
    if (s == kPatchTiles) {
        const Heights heights = VertexHeights(std::max(x, x0), std::max(y, y0), std::min(x + s, x1), std::min(y + s, y1));
        node.fLowest = std::min(node.fLowest, static_cast<float>(heights.iLowest) * 0.01f);
        node.fHighest = std::max(node.fHighest, static_cast<float>(heights.iHighest) * 0.01f);
        return;
    }
    const int32_t half = s / 2;
    const size_t uChild = 4 * uNode + 1;
    WidenBounds(uChild, x, y, half, x0, y0, x1, y1);
    WidenBounds(uChild + 1, x + half, y, half, x0, y0, x1, y1);
    WidenBounds(uChild + 2, x, y + half, half, x0, y0, x1, y1);
    WidenBounds(uChild + 3, x + half, y + half, half, x0, y0, x1, y1);
    // Joins all four children, including those the range did not reach, since their bounds still
    // count for this node.
    JoinChildren(node, {&m_nodes[uChild], &m_nodes[uChild + 1], &m_nodes[uChild + 2], &m_nodes[uChild + 3]});
}

void TerrainQuadTree::UpdateWaterMask(const BAS::Box& box) { m_waterMask.Update(m_terrain, box); }

void TerrainQuadTree::Cull(RenderView& view)
{
    const float fRoot = static_cast<float>(m_nPaddedSize) * 0.01f;
    // The marks hold indices into visiblePatches, so they are reset together with the list: -1
    // means that the patch has no record yet.
    std::fill(m_marks.begin(), m_marks.end(), -1);
    m_iEyeX = SaturatingTruncate(view.camera.transform.P.x);
    m_iEyeY = SaturatingTruncate(view.camera.transform.P.y);
    const float fShadowRange = view.pContext ? view.pContext->GetScalar(kScShadowmapRange) : 0.0f;
    // Without a context the range is 0 and no patch is marked near.
    m_iShadowRangeSq = SaturatingTruncate(fShadowRange * fShadowRange);
    view.visiblePatches.clear();
    // The boxes only exist for the debug display; they test depth but do not write it.
    if (g_varTerrainAABB.Get()) {
        GrSetDepthWrite(false);
        GrSetDepthTest(true);
    }
    // Set only for the walk; the helpers below read the view through it.
    m_pView = &view;
    CullNode(0, {{0.0f, 0.0f, 0.0f}, {fRoot, fRoot, 0.0f}}, kFrustumAllPlanes, 0, 0, m_nPaddedVerts - 1, false);
    m_pView = nullptr;
}

// Visits one node with its box and the frustum planes still to be tested. It drops the node, lists
// it as one coarse block, lists it as a single patch, or goes on to its children.
void TerrainQuadTree::CullNode(size_t uNode, Box box, uint32_t uMask, int32_t x, int32_t y, int32_t s, bool bForced)
{
    Node& node = m_nodes[uNode];
    // Callers pass only the box's x and y; the heights come from the node's own bounds.
    box.vMin.z = node.fLowest;
    box.vMax.z = node.fHighest;
    // The narrowed mask goes on to the children, which lie inside this box and need no test
    // against planes it has already cleared.
    uMask = FrustumTestBox(m_pView->frustum, box, uMask);
    if (uMask == kFrustumOutside) return;
    if (IsReflectionView(*m_pView) && !IsReflectionVisible(box)) return;
    const int32_t n = s / kPatchTiles;
    if (n >= 2 && n <= 16 && TryCoarse(node, box, uMask, x, y, s, n, bForced)) return;
    if (n == 1) {
        QueueDebugBox(*m_pView, box, kPatchColour);
        // Patches beyond the real ones have no buffers to draw from.
        if (x / kPatchTiles >= m_nPatchesX || y / kPatchTiles >= m_nPatchesY) return;
        AddVisiblePatch(x / kPatchTiles, y / kPatchTiles, 1, uMask, node);
        return;
    }
    // A node that was coarse and now splits forces its whole subtree to judge distance afresh. The
    // walk did not go below it while it was coarse, so flags further down may be out of date.
    if (node.uCoarse) bForced = true;
    node.uCoarse = 0;
    const int32_t half = s / 2;
    const float fMidX = (box.vMin.x + box.vMax.x) * 0.5f, fMidY = (box.vMin.y + box.vMax.y) * 0.5f;
    const size_t uChild = 4 * uNode + 1;
    CullNode(uChild, {box.vMin, {fMidX, fMidY, 0.0f}}, uMask, x, y, half, bForced);
    CullNode(uChild + 1, {{fMidX, box.vMin.y, 0.0f}, {box.vMax.x, fMidY, 0.0f}}, uMask, x + half, y, half, bForced);
    // Visited as 0, 1, 3, 2, going round the square; each index still goes with the quadrant
    // BuildBounds gave it.
    CullNode(uChild + 3, {{fMidX, fMidY, 0.0f}, box.vMax}, uMask, x + half, y + half, half, bForced);
    CullNode(uChild + 2, {{box.vMin.x, fMidY, 0.0f}, {fMidX, box.vMax.y, 0.0f}}, uMask, x, y + half, half, bForced);
}

// Decides whether the node is far enough away to be listed as one block of n by n patches. On
// false the caller splits it.
bool TerrainQuadTree::TryCoarse(Node& node, const Box& box, uint32_t uMask, int32_t x, int32_t y, int32_t s,
                                int32_t n, bool bForced)
{
    // Block sizes 2, 4, 8 and 16 become levels 0 to 3.
    const int32_t iLevel = std::countr_zero(static_cast<uint32_t>(n)) - 1;
    if (!g_varBuildTerrainLOD.Get() || !g_varUseTerrainLOD.Get() || !g_varUseLOD[iLevel].Get()) return false;
    const float d = g_varLODDistance[iLevel].Get() * g_varDistanceModifier.Get() * 0.01f;
    // The tolerance keeps blocks from flickering between sizes. With d = 100 and a tolerance of 5,
    // a block at 103 metres stays coarse if it already was but does not become so until past 105;
    // at 100 or nearer it splits in either case.
    const float fBand = g_varLODToleranceTerrain.Get() + d;
    const float fEyeX = static_cast<float>(m_iEyeX), fEyeY = static_cast<float>(m_iEyeY);
    const float fGapSq = EyeGapSq(fEyeX, box.vMin.x, box.vMax.x) + EyeGapSq(fEyeY, box.vMin.y, box.vMax.y);
    if (!(fGapSq > d * d)) return false;
    QueueDebugBox(*m_pView, box, kLevelColours[iLevel]);
    // A block reaching past the last vertex is split down to patches, of which CullNode lists only
    // the real ones.
    const bool bInside = x + s <= m_terrain.m_nVertsX - 1 && y + s <= m_terrain.m_nVertsY - 1;
    if (!bInside || !((node.uCoarse && !bForced) || fGapSq > fBand * fBand)) return false;
    // Kept in the node for the next Cull, where the tolerance test reads it.
    node.uCoarse = 1;
    AddVisiblePatch(x / kPatchTiles, y / kPatchTiles, n, uMask, node);
    return true;
}

// Gives the block its drawn record. Outside reflections a single patch also lists its up to eight
// neighbours, which stay undrawn unless the walk reaches them itself.
void TerrainQuadTree::AddVisiblePatch(int32_t px, int32_t py, int32_t n, uint32_t uMask, const Node& node)
{
    std::vector<VisiblePatch>& list = m_pView->visiblePatches;
    int32_t x0 = px, y0 = py, x1 = px, y1 = py;
    if (n == 1 && !IsReflectionView(*m_pView)) {
        x0 = std::max(px - 1, 0), x1 = std::min(px + 1, m_nPatchesX - 1);
        y0 = std::max(py - 1, 0), y1 = std::min(py + 1, m_nPatchesY - 1);
    }
    for (int32_t by = py; by < py + n; ++by)
        for (int32_t bx = px; bx < px + n; ++bx)
            if (bx != px || by != py) Mark(bx, by) = m_nPatches * m_nPatches;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y) {
            if (Mark(x, y) != -1) continue;
            Mark(x, y) = static_cast<int32_t>(list.size());
            VisiblePatch& record = list.emplace_back();
            record.x = x, record.y = y;
            record.fLowest = node.fLowest, record.fHighest = node.fHighest;
            record.fDistance = PatchDistanceSq(x, y, n);
            record.uPlaneMask = kFrustumAllPlanes;
        }
    // Taken after the loop, because emplace_back may move the records. The entry may have been
    // listed earlier as a neighbour, so all its drawn fields are set again below.
    VisiblePatch& drawn = list[static_cast<size_t>(Mark(px, py))];
    // A record first listed beside another patch carries that one's bounds.
    drawn.fLowest = node.fLowest, drawn.fHighest = node.fHighest;
    drawn.uPlaneMask = uMask;
    drawn.iSize = n;
    const D3DXVECTOR3& eye = m_pView->camera.transform.P;
    const float fLoX = kPatchMetres * static_cast<float>(px), fLoY = kPatchMetres * static_cast<float>(py);
    const float fExtent = kPatchMetres * static_cast<float>(n);
    drawn.fDistance = AxisGapSq(eye.x, fLoX, fLoX + fExtent) + AxisGapSq(eye.y, fLoY, fLoY + fExtent);
    // The gap from the eye to a square a metre inside the patch's edges.
    const int64_t cx = int64_t{32} * px + 16 - m_iEyeX, cy = int64_t{32} * py + 16 - m_iEyeY;
    // For patch 3 and an eye at 0 the centre is 112 and the gap 97, one metre past the edge at 96.
    // Integers of 64 bits hold the squares even for a saturated eye position.
    const int64_t gx = std::abs(cx) - 15, gy = std::abs(cy) - 15;
    const int64_t q = (gx > 0 ? gx * gx : 0) + (gy > 0 ? gy * gy : 0);
    drawn.uFlags = static_cast<uint8_t>(kPatchDrawn | (q < m_iShadowRangeSq ? kPatchNear : 0));
}

float TerrainQuadTree::PatchDistanceSq(int32_t x, int32_t y, int32_t n) const
{
    const float fLoX = kPatchMetres * static_cast<float>(x), fLoY = kPatchMetres * static_cast<float>(y);
    const float fExtent = kPatchMetres * static_cast<float>(n);
    return AxisGapSq(static_cast<float>(m_iEyeX), fLoX, fLoX + fExtent) +
           AxisGapSq(static_cast<float>(m_iEyeY), fLoY, fLoY + fExtent);
}

// Tests whether the box's mirror image could appear on any water. The eight corners are projected
// onto the water plane towards the main eye, and the rectangle around them is looked up in the
// water mask, so it may accept too much.
bool TerrainQuadTree::IsReflectionVisible(const Box& box) const
{
    if (!g_varCullReflection.Get()) return true;
    const D3DXVECTOR3& eye = m_pView->vMainEye;
    const float w = m_fWaterLevel;
    // An eye below the water, or a box wholly below it, has no reflection to show.
    if (w > eye.z || w > box.vMax.z) return false;
    // Only the part above the water is mirrored, so the box is cut off at the surface.
    const float fLow = std::max(box.vMin.z, w);
    float fMinX = 1.0e6f, fMinY = 1.0e6f, fMaxX = 0.0f, fMaxY = 0.0f;
    for (float cz : {fLow, box.vMax.z})
        for (float cy : {box.vMin.y, box.vMax.y})
            for (float cx : {box.vMin.x, box.vMax.x}) {
                // Where the corner's mirror image is seen on the water plane;
                // an eye and a corner both on the plane see it in place.
                const float fDenominator = eye.z + cz - 2.0f * w;
                // The share of the way from corner to eye at which the image meets the plane: with
                // eye and corner both 10 above the water it is 0.5, halfway between them.
                const float t = fDenominator == 0.0f ? 0.0f : (cz - w) / fDenominator;
                const float px = cx + (eye.x - cx) * t, py = cy + (eye.y - cy) * t;
                fMinX = std::min(fMinX, px), fMaxX = std::max(fMaxX, px);
                fMinY = std::min(fMinY, py), fMaxY = std::max(fMaxY, py);
            }
    return HasWater({{MetresToGameUnits(fMinX), MetresToGameUnits(fMinY)},
                     {MetresToGameUnits(fMaxX), MetresToGameUnits(fMaxY)}});
}

void TerrainQuadTree::AddObject(IRenderObj& object, float fX, float fY)
{
    const auto ToPatch = [this](float fMetres) {
        // Metres to patches of 32: 100 metres gives 3.125 and so patch 3. Positions off the map
        // are clamped to the edge patches.
        return std::clamp(SaturatingTruncate(fMetres * 100.0f * 0.0003125f), 0, m_nPatches - 1);
    };
    const int32_t px = ToPatch(fX), py = ToPatch(fY);
    // RemoveObject takes this lock again while it is held here, so it must allow re-entry by the
    // same thread.
    BAS::ScopedLock lock(&m_lock);
    const uint32_t uSlot = object.GetTerrainSlot();
    if (uSlot != kNoTerrainSlot) {
        // An object still on its patch is left alone; one that has moved leaves its old list
        // first.
        if (Holds(object, uSlot) && SlotX(uSlot) == px && SlotY(uSlot) == py) return;
        RemoveObject(object);
    }
    std::vector<IRenderObj*>& list = List(px, py);
    // A full patch does not take the object, which then stays without a slot.
    if (list.size() >= kMaxObjectsPerPatch) return;
    // The slot packs the list index above bit 16, then px and py in eight bits each: index 5 on
    // patch (3, 2) is 0x00050302.
    object.SetTerrainSlot(static_cast<uint32_t>(list.size()) << 16 | static_cast<uint32_t>(px) << 8 |
                          static_cast<uint32_t>(py));
    list.push_back(&object);
}

void TerrainQuadTree::RemoveObject(IRenderObj& object)
{
    BAS::ScopedLock lock(&m_lock);
    const uint32_t uSlot = object.GetTerrainSlot();
    if (uSlot == kNoTerrainSlot) return;
    // Cleared even when this tree does not hold the object, so a stale slot does not survive.
    object.SetTerrainSlot(kNoTerrainSlot);
    if (!Holds(object, uSlot)) return;
    std::vector<IRenderObj*>& list = List(SlotX(uSlot), SlotY(uSlot));
    const size_t i = uSlot >> 16;
    if (i + 1 < list.size()) {
        // The last entry fills the gap, so removal needs no shifting. It takes over the removed
        // object's slot, which names the same patch and index. The order within a list is
        // therefore not kept.
        list[i] = list.back();
        list[i]->SetTerrainSlot(uSlot);
    }
    list.pop_back();
}

// A slot an earlier map's tree gave names no entry of this one.
bool TerrainQuadTree::Holds(const IRenderObj& object, uint32_t uSlot) const
{
    // The patch indices are checked before the list is fetched, because ObjectsAt does no range
    // check.
    if (SlotX(uSlot) >= m_nPatches || SlotY(uSlot) >= m_nPatches) return false;
    const std::vector<IRenderObj*>& list = ObjectsAt(SlotX(uSlot), SlotY(uSlot));
    const size_t i = uSlot >> 16;
    return i < list.size() && list[i] == &object;
}

const std::vector<IRenderObj*>& TerrainQuadTree::ObjectsAt(int32_t px, int32_t py) const
{
    return m_objectLists[static_cast<size_t>(py) * m_nPatches + px];
}

// Lists a patch without a cull. It does not set kPatchNear, so RenderShadowPass passes over such a
// record.
void AddPatchRecord(RenderView& view, int32_t px, int32_t py)
{
    VisiblePatch& record = view.visiblePatches.emplace_back();
    record.x = px, record.y = py;
    record.uPlaneMask = kFrustumAllPlanes;
    record.uFlags = kPatchDrawn;
}

namespace {

// Patch indices [first, last] whose squares of side P meet [lo, hi), inside the grid.
bool PatchSpan(int64_t lo, int64_t hi, int64_t P, int32_t nPatches, int32_t& first, int32_t& last)
{
    if (hi <= lo || P <= 0 || nPatches <= 0 || hi <= 0) return false;
    first = int32_t(std::clamp<int64_t>(std::max<int64_t>(lo, 0) / P, 0, nPatches - 1));
    // The end is exclusive: with P = 3200, a span from 3200 to 6400 gives patch 1 alone.
    last = int32_t(std::clamp<int64_t>((hi - 1) / P, 0, nPatches - 1));
    return first <= last;
}

} // namespace

void AddPatchRecordsInBox(RenderView& view, const TOK::Terrain& terrain, int64_t x0, int64_t x1, int64_t y0,
                          int64_t y1)
{
    const int32_t nPatchesX = terrain.m_nVertsX / 16, nPatchesY = terrain.m_nVertsY / 16;
    // One patch side, taken from the x axis, serves both axes. A map too small for a patch gives
    // 0, which PatchSpan refuses, so nothing is added.
    const int64_t P = nPatchesX > 0 ? terrain.m_nSizeX / nPatchesX : 0;
    int32_t px0 = 0, px1 = -1, py0 = 0, py1 = -1;
    if (PatchSpan(x0, x1, P, nPatchesX, px0, px1) && PatchSpan(y0, y1, P, nPatchesY, py0, py1))
        for (int32_t py = py0; py <= py1; ++py)
            for (int32_t px = px0; px <= px1; ++px) AddPatchRecord(view, px, py);
}

} // namespace GFX
