/*
 * Checks the terrain quadtree against results worked out independently: its size and node bounds,
 * the list of patches a cull leaves in a view, the levels of detail, the debug boxes and the cull
 * for water reflections. The fixture's helpers take expected bounds straight from the height
 * grids, and a patch-by-patch search gives the expected draw list. A tree reads heights and some
 * console variables when it is built, so the tests set these first. It also remembers between
 * culls which blocks were coarse; tests therefore build a fresh tree for a known start, or keep
 * one to follow that memory.
 */
#include "GFX/Terrain/trTerrainQuadTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "GFX/Device/reRenderContext.h"
#include "GFX/Scene/gfxDebugRenderables.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Terrain/trMapFrame.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "TOK/World/geTerrainException.h"
#include "tests/GFX/Terrain/QuadTreeFixture.h"
#include "tests/GFX/Terrain/TerrainGrids.h"

namespace {

using GFX::TerrainQuadTree;
using GFX::VisiblePatch;

// The leaf of patch (px, py): one child a level, picked by the coordinates' bits.
size_t LeafIndex(const TerrainQuadTree& tree, int32_t px, int32_t py)
{
    // Node i has its children at 4i + 1 to 4i + 4, where x adds 1 and y adds 2. With 4 patches a
    // side, patch (2, 1) goes from 0 to 2 by its x bit and then to 4 * 2 + 1 + 2 = 11. With a
    // single patch the loop does not run and the root is the leaf.
    size_t i = 0;
    for (int32_t bit = tree.PaddedPatches() / 2; bit >= 1; bit /= 2)
        i = 4 * i + 1 + ((px & bit) ? 1 : 0) + ((py & bit) ? 2 : 0);
    return i;
}

class QuadTree : public QuadTreeFixture {
protected:
    static void ExpectInnerNodesJoinTheirChildren(const TerrainQuadTree& tree)
    {
        const auto& nodes = tree.Nodes();
        // The bound stops at the last node that has children, so leaves are not asked for any.
        for (size_t i = 0; 4 * i + 4 < nodes.size(); ++i) {
            float fLow = nodes[4 * i + 1].fLowest, fHigh = nodes[4 * i + 1].fHighest;
            for (size_t c = 4 * i + 2; c <= 4 * i + 4; ++c) {
                fLow = std::min(fLow, nodes[c].fLowest);
                fHigh = std::max(fHigh, nodes[c].fHighest);
            }
            // Exact comparison is right here: a parent's bounds are picked from its children's
            // values, not calculated.
            ASSERT_EQ(nodes[i].fLowest, fLow) << "node " << i;
            ASSERT_EQ(nodes[i].fHighest, fHigh) << "node " << i;
        }
    }
};

TEST_F(QuadTree, SizesFollowThePaddedSquare)
{
    struct Case {
        int32_t w, h, iPatches, iLevels;
        size_t uNodes;
        int32_t iPatchesX, iPatchesY;
    };
    // For 600 x 300 there are 599 / 16 = 37 and 299 / 16 = 18 whole patches. The longer side is
    // padded to 64, which takes 7 levels and (4^7 - 1) / 3 = 5461 nodes. A 9 x 9 map has no whole
    // patch but still gets a tree of one node.
    const Case cases[] = {
        {513, 513, 32, 6, 1365, 32, 32},  {600, 300, 64, 7, 5461, 37, 18}, {257, 513, 32, 6, 1365, 16, 32},
        {2049, 2049, 128, 8, 21845, 128, 128}, {9, 9, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const auto pTerrain = TerrainGrids::RandomTerrain(c.w, c.h, 1, 0.0);
        const TerrainQuadTree tree(*pTerrain);
        EXPECT_EQ(tree.PaddedPatches(), c.iPatches) << c.w << " x " << c.h;
        EXPECT_EQ(tree.Levels(), c.iLevels) << c.w << " x " << c.h;
        EXPECT_EQ(tree.Nodes().size(), c.uNodes) << c.w << " x " << c.h;
        EXPECT_EQ(tree.PatchesX(), c.iPatchesX) << c.w << " x " << c.h;
        EXPECT_EQ(tree.PatchesY(), c.iPatchesY) << c.w << " x " << c.h;
    }
}

TEST_F(QuadTree, RefusesTerrainsItCannotSlot)
{
    // A terrain that was never sized has no vertices to build on.
    TOK::Terrain none;
    EXPECT_THROW(TerrainQuadTree{none}, TOK::ExTerrain);
    // Slots hold patch coordinates in eight bits.
    TOK::Terrain wide;
    // 4113 vertices make 4112 / 16 = 257 patches, one more than eight bits can number. Only the
    // sizes are set and the grids stay empty, so the refusal has to come before any height is
    // read.
    wide.m_nVertsX = 4097 + 16;
    wide.m_nVertsY = 17;
    try {
        TerrainQuadTree tree(wide);
        ADD_FAILURE() << "512 patches a side were accepted";
    } catch (const TOK::ExTerrain& e) {
        EXPECT_NE(e.GetMessage().find("256"), std::string::npos) << e.GetMessage();
    }
}

TEST_F(QuadTree, BoundsMatchTheGridsAndOnlyWiden)
{
    struct Case {
        int32_t w, h, iMaxVisHeight;
    };
    for (const Case& c : {Case{257, 257, 0}, Case{513, 129, 7}, Case{300, 220, 0}}) {
        // Set before the tree is built, because the allowance goes into the bounds at that point.
        // It raises only the upper bound.
        GFX::g_varMaxVisHeight.Set(c.iMaxVisHeight);
        const auto pTerrain = TerrainGrids::RandomTerrain(c.w, c.h, 2, 0.2);
        TerrainQuadTree tree(*pTerrain);
        const auto& nodes = tree.Nodes();
        for (int32_t py = 0; py < tree.PaddedPatches(); ++py)
            for (int32_t px = 0; px < tree.PaddedPatches(); ++px) {
                // A patch counts as soon as its first vertex is on the map, even if it runs over
                // the border. At 300 vertices patch 18 starts at vertex 288 and has bounds, though
                // only 18 whole patches (0 to 17) exist. Pure padding has 0, plus the allowance on
                // top.
                const bool bInGrid = 16 * px < c.w && 16 * py < c.h;
                const Bounds expected = bInGrid ? PatchBounds(*pTerrain, px, py) : Bounds{0.0f, 0.0f};
                const TerrainQuadTree::Node& leaf = nodes[LeafIndex(tree, px, py)];
                ASSERT_EQ(leaf.fLowest, expected.fLowest) << px << ", " << py;
                ASSERT_EQ(leaf.fHighest, expected.fHighest + static_cast<float>(c.iMaxVisHeight)) << px << ", " << py;
            }
        ExpectInnerNodesJoinTheirChildren(tree);

        // Raise and lower a rectangle, then widen over its box.
        std::mt19937 random(c.w);
        for (int32_t iEdit = 0; iEdit < 10; ++iEdit) {
            std::uniform_int_distribution<int32_t> vx(0, c.w - 1), vy(0, c.h - 1), height(0, 65535);
            int32_t x0 = vx(random), x1 = vx(random), y0 = vy(random), y1 = vy(random);
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t x = x0; x <= x1; ++x) {
                    const size_t i = static_cast<size_t>(y) * c.w + x;
                    pTerrain->m_pVisibleHeight[i] = static_cast<uint16_t>(height(random));
                    pTerrain->m_pWater[i] = static_cast<uint16_t>(height(random));
                }
            // This has to be a copy, since nodes refers to the live tree and changes with the
            // update.
            const std::vector<TerrainQuadTree::Node> before = nodes;
            // The box is in world units, 200 to a vertex.
            tree.UpdateNodeBounds({{x0 * 200, y0 * 200}, {x1 * 200, y1 * 200}});
            for (int32_t py = 0; py < tree.PatchesY(); ++py)
                for (int32_t px = 0; px < tree.PatchesX(); ++px) {
                    const size_t i = LeafIndex(tree, px, py);
                    const Bounds grid = PatchBounds(*pTerrain, px, py);
                    // The update may leave bounds wider than needed but must cover both the old
                    // bounds and the new heights, hence the inequality. Heights that were
                    // overwritten do not narrow a node again.
                    ASSERT_LE(nodes[i].fLowest, std::min(before[i].fLowest, grid.fLowest)) << px << ", " << py;
                    ASSERT_GE(nodes[i].fHighest, std::max(before[i].fHighest, grid.fHighest)) << px << ", " << py;
                    // A patch covers vertices 16 px to 16 px + 16 inclusive and shares its border
                    // vertices with its neighbours. An edit of vertex 16 alone therefore touches
                    // patches 0 and 1.
                    const bool bTouched = 16 * px <= x1 && 16 * px + 16 >= x0 && 16 * py <= y1 && 16 * py + 16 >= y0;
                    if (!bTouched) {
                        ASSERT_EQ(nodes[i].fLowest, before[i].fLowest) << px << ", " << py;
                        ASSERT_EQ(nodes[i].fHighest, before[i].fHighest) << px << ", " << py;
                    }
                }
            ExpectInnerNodesJoinTheirChildren(tree);
        }
    }
}

// The cull worked out patch by patch, for a tree whose blocks were all fine
// before: a patch is drawn in the largest enabled block around it that is
// inside the terrain, in view and beyond both its distance and the
// tolerance band, else on its own when it is in view.
class BruteForceCull : public QuadTree {
protected:
    // What a drawn record should hold: its side in patches, its height bounds and the planes still
    // to be tested. The map's key is the corner patch with the lowest coordinates.
    struct Drawn {
        int32_t iSize;
        Bounds bounds;
        uint32_t uMask;
    };
    using PatchKey = std::pair<int32_t, int32_t>;

    std::map<PatchKey, Drawn> Expected(const TOK::Terrain& terrain, const TerrainQuadTree& tree,
                                       const GFX::RenderView& view)
    {
        std::map<PatchKey, Drawn> drawn;
        // Level of detail is decided from the eye cut to whole metres, while the distance stored
        // in a record comes from the exact eye.
        const int32_t iEyeX = static_cast<int32_t>(view.camera.transform.P.x);
        const int32_t iEyeY = static_cast<int32_t>(view.camera.transform.P.y);
        for (int32_t py = 0; py < tree.PatchesY(); ++py)
            for (int32_t px = 0; px < tree.PatchesX(); ++px) {
                // Sizes are tried from the largest down, so the first that passes wins. If none
                // does, n ends at 1 and the patch is tested on its own.
                int32_t n = 16;
                for (; n >= 2; n /= 2) {
                    // Sizes 2, 4, 8 and 16 use the settings 0, 1, 2 and 3.
                    const int32_t iLevel = std::countr_zero(static_cast<uint32_t>(n)) - 1;
                    if (!GFX::g_varBuildTerrainLOD.Get() || !GFX::g_varUseTerrainLOD.Get() ||
                        !GFX::g_varUseLOD[iLevel].Get())
                        continue;
                    // Rounds down to a multiple of the block size: patch 13 in blocks of 4 gives
                    // 12.
                    const int32_t bx = px & -n, by = py & -n;
                    // The block's last vertex must exist; a block that hangs over the map's border
                    // is not used.
                    if (16 * (bx + n) > terrain.m_nVertsX - 1 || 16 * (by + n) > terrain.m_nVertsY - 1) continue;
                    // The modifier is in percent, so 150 makes a distance of 200 m into 300 m.
                    const float d = GFX::g_varLODDistance[iLevel].Get() * GFX::g_varDistanceModifier.Get() * 0.01f;
                    const float t = GFX::g_varLODToleranceTerrain.Get() + d;
                    const float fGap = GapSq(iEyeX, 32 * bx, 32 * (bx + n)) + GapSq(iEyeY, 32 * by, 32 * (by + n));
                    // Both limits count because the tolerance may be negative. With 100 m and a
                    // tolerance of 20 the gap must exceed 120 m; with -20 it must still exceed 100
                    // m.
                    if (!(fGap > d * d && fGap > t * t)) continue;
                    const Bounds bounds = BlockBounds(terrain, bx, by, n);
                    const uint32_t uMask = TestBox(view, bx, by, n, bounds);
                    if (uMask == GFX::kFrustumOutside) continue;
                    // Each patch of the block arrives at this same entry and writes the same
                    // values, so a block appears once.
                    drawn[{bx, by}] = {n, bounds, uMask};
                    break;
                }
                if (n >= 2) continue;
                const Bounds bounds = PatchBounds(terrain, px, py);
                const uint32_t uMask = TestBox(view, px, py, 1, bounds);
                if (uMask != GFX::kFrustumOutside) drawn[{px, py}] = {1, bounds, uMask};
            }
        return drawn;
    }

    static float GapSq(int32_t iEye, int32_t iLo, int32_t iHi)
    {
        // The gap to the nearest edge, squared, and 0 between the edges. For an eye at 450 and a
        // block from 512 to 576 it is 62² = 3844.
        const float f = iEye < iLo ? float(iLo - iEye) : iEye > iHi ? float(iEye - iHi) : 0.0f;
        return f * f;
    }

    static uint32_t TestBox(const GFX::RenderView& view, int32_t px, int32_t py, int32_t n, const Bounds& bounds)
    {
        // Patches are 32 m wide; the height of the box comes from the bounds.
        const GFX::Box box{{32.0f * px, 32.0f * py, bounds.fLowest},
                           {32.0f * (px + n), 32.0f * (py + n), bounds.fHighest}};
        return GFX::FrustumTestBox(view.frustum, box, GFX::kFrustumAllPlanes);
    }

    // Every drawn record as expected; the undrawn ones next to a drawn single
    // patch, every such neighbour outside the coarse blocks listed, none twice.
    void ExpectList(const GFX::RenderView& view, const std::map<PatchKey, Drawn>& expected,
                    const TerrainQuadTree& tree)
    {
        // Collects the patches lying under drawn blocks. They are exempt from the neighbour check
        // at the end.
        std::set<PatchKey> listed, coarse;
        for (const auto& [key, drawn] : expected)
            if (drawn.iSize > 1)
                for (int32_t y = key.second; y < key.second + drawn.iSize; ++y)
                    for (int32_t x = key.first; x < key.first + drawn.iSize; ++x) coarse.insert({x, y});
        size_t uDrawn = 0;
        const D3DXVECTOR3& eye = view.camera.transform.P;
        for (const VisiblePatch& record : view.visiblePatches) {
            const PatchKey key{record.x, record.y};
            ASSERT_TRUE(listed.insert(key).second) << "listed twice: " << record.x << ", " << record.y;
            ASSERT_EQ(record.pLights, nullptr);
            if (record.uFlags & GFX::kPatchDrawn) {
                ++uDrawn;
                const auto it = expected.find(key);
                ASSERT_NE(it, expected.end()) << "drawn, not expected: " << record.x << ", " << record.y;
                const Drawn& drawn = it->second;
                EXPECT_EQ(record.iSize, drawn.iSize) << record.x << ", " << record.y;
                EXPECT_EQ(record.fLowest, drawn.bounds.fLowest) << record.x << ", " << record.y;
                EXPECT_EQ(record.fHighest, drawn.bounds.fHighest) << record.x << ", " << record.y;
                EXPECT_EQ(record.uPlaneMask, drawn.uMask) << record.x << ", " << record.y;
                const float fExtent = 32.0f * drawn.iSize;
                const auto Gap = [](float e, float lo, float hi) {
                    return e < lo ? (e - lo) * (e - lo) : e > hi ? (e - hi) * (e - hi) : 0.0f;
                };
                // The record holds the squared distance in the plane, from the eye to the nearest
                // edge of the patch or block.
                EXPECT_FLOAT_EQ(record.fDistance, Gap(eye.x, 32.0f * record.x, 32.0f * record.x + fExtent) +
                                                      Gap(eye.y, 32.0f * record.y, 32.0f * record.y + fExtent));
                continue;
            }
            // An undrawn record serves as a neighbour only. It is always a single patch and
            // carries the full plane mask.
            EXPECT_EQ(record.iSize, 1);
            EXPECT_EQ(record.uPlaneMask, GFX::kFrustumAllPlanes);
            bool bBesideDrawn = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const auto it = expected.find({record.x + dx, record.y + dy});
                    bBesideDrawn |= it != expected.end() && it->second.iSize == 1;
                }
            EXPECT_TRUE(bBesideDrawn) << "listed for no drawn patch: " << record.x << ", " << record.y;
        }
        // No record is listed twice and each drawn one was found in the expected map, so equal
        // counts show that none is missing.
        EXPECT_EQ(uDrawn, expected.size());
        for (const auto& [key, drawn] : expected) {
            if (drawn.iSize != 1) continue;
            // The range is cut at the map's border, so a corner patch has three neighbours to look
            // for, not eight.
            for (int32_t y = std::max(key.second - 1, 0); y <= std::min(key.second + 1, tree.PatchesY() - 1); ++y)
                for (int32_t x = std::max(key.first - 1, 0); x <= std::min(key.first + 1, tree.PatchesX() - 1); ++x)
                    if (!coarse.count({x, y})) {
                        EXPECT_TRUE(listed.count({x, y})) << "neighbour missing: " << x << ", " << y;
                    }
        }
    }
};

TEST_F(BruteForceCull, RandomCamerasAndLevelsOfDetail)
{
    struct Case {
        int32_t w, h;
    };
    std::mt19937 random(11);
    for (const Case& c : {Case{257, 257}, Case{513, 129}, Case{300, 220}}) {
        const auto pTerrain = TerrainGrids::RandomTerrain(c.w, c.h, 3, 0.1);
        // Vertices are 2 m apart. Eyes are also placed up to 100 m outside the map.
        const float fSizeX = (c.w - 1) * 2.0f, fSizeY = (c.h - 1) * 2.0f;
        std::uniform_real_distribution<float> eyeX(-100.0f, fSizeX + 100.0f), eyeY(-100.0f, fSizeY + 100.0f);
        std::uniform_real_distribution<float> targetX(0.0f, fSizeX), targetY(0.0f, fSizeY);
        std::uniform_real_distribution<float> height(20.0f, 600.0f), far(200.0f, 2047.0f);
        std::uniform_real_distribution<float> distance(0.0f, 800.0f), tolerance(-20.0f, 100.0f), modifier(50.0f, 150.0f);
        std::bernoulli_distribution on(0.6);
        for (int32_t iCamera = 0; iCamera < 40; ++iCamera) {
            // Every fourth camera runs with both detail switches off, which leaves single patches
            // only.
            const bool bLod = iCamera % 4 != 0;
            GFX::g_varBuildTerrainLOD.Set(bLod);
            GFX::g_varUseTerrainLOD.Set(bLod);
            for (int32_t i = 0; i < 4; ++i) {
                GFX::g_varUseLOD[i].Set(on(random));
                GFX::g_varLODDistance[i].Set(distance(random));
            }
            GFX::g_varLODToleranceTerrain.Set(tolerance(random));
            GFX::g_varDistanceModifier.Set(modifier(random));
            // A new tree for each camera: the expected list assumes that no block was coarse
            // before, and a tree kept from the last camera would bring its own history.
            TerrainQuadTree tree(*pTerrain);
            GFX::RenderView view;
            view.pContext->SetScalar(GFX::kScShadowmapRange, 120.0f);
            TerrainGrids::LookAt(view, {eyeX(random), eyeY(random), height(random)},
                                 {targetX(random), targetY(random), 0.0f}, far(random));
            tree.Cull(view);
            SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", camera " << iCamera);
            ExpectList(view, Expected(*pTerrain, tree, view), tree);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(BruteForceCull, NearPatchesLieInsideTheShadowRange)
{
    const auto pTerrain = TerrainGrids::RandomTerrain(257, 257, 4, 0.0);
    TerrainQuadTree tree(*pTerrain);
    GFX::RenderView view;
    // The range is set on the view before the cull, which marks the near patches.
    view.pContext->SetScalar(GFX::kScShadowmapRange, 50.0f);
    // Straight down over patch (4, 4): its centre is at 144 m.
    TerrainGrids::LookAt(view, {144.0f, 144.0f, 1500.0f}, {144.0f, 144.0f, 0.0f});
    tree.Cull(view);
    // Patch 6 begins at 192 m, 48 m from the eye, or 49 m for a square drawn in by a metre. Patch
    // 7 begins at 224 m, so two patches each way are as far as the range can reach.
    std::set<std::pair<int32_t, int32_t>> near, expected;
    for (const VisiblePatch& record : view.visiblePatches)
        if (record.uFlags & GFX::kPatchNear) near.insert({record.x, record.y});
    // 50 m reach the squares a metre inside the patches two away on one axis
    // (a 49 m gap) and one away on both (17 m and 17 m), not those two away
    // on one axis and one on the other (49² + 17² > 50²).
    for (int32_t y = 2; y <= 6; ++y)
        for (int32_t x = 2; x <= 6; ++x)
            if (std::abs(x - 4) + std::abs(y - 4) <= 2) expected.insert({x, y});
    EXPECT_EQ(near, expected);
}

// One 2 x 2 block (patches 16 and 17 on both axes) watched from the west
// with its distance at 100 m and a tolerance of 20 m, with 4 x 4 blocks
// at 200 m as well where asked; the eye moves in whole metres along x.
TEST_F(QuadTree, HysteresisAlongCameraPaths)
{
    struct Step {
        float fEyeX;
        int32_t iSize;  // of the drawn record of patch (16, 16)
    };
    struct Case {
        const char* szName;
        bool bBlocksOf4;
        std::vector<Step> path;
    };
    // The block begins at 512 m, so an eye at 400 has a gap of 112 m, between 100 and 120, and
    // keeps the size it had. At 380 the gap is 132 m and it turns coarse, at 420 it is 92 m and it
    // turns fine. In the second path the block of 4 holds at 300 (212 m) and breaks up at 400. Its
    // children then start fine, although 112 m alone would let a coarse one stay.
    const Case cases[] = {
        {"becomes coarse beyond the band, stays so inside it",
         false, {{450, 1}, {400, 1}, {380, 2}, {400, 2}, {420, 1}, {400, 1}}},
        {"a refined parent forces its children out of the band",
         true, {{380, 2}, {250, 4}, {300, 4}, {400, 1}, {400, 1}, {380, 2}, {400, 2}}},
    };
    const auto pTerrain = TerrainGrids::RandomTerrain(513, 513, 5, 0.0);
    for (const Case& c : cases) {
        GFX::g_varBuildTerrainLOD.Set(1);
        GFX::g_varUseTerrainLOD.Set(1);
        GFX::g_varUseLOD[0].Set(1);
        GFX::g_varLODDistance[0].Set(100.0f);
        GFX::g_varUseLOD[1].Set(c.bBlocksOf4);
        GFX::g_varLODDistance[1].Set(200.0f);
        GFX::g_varLODToleranceTerrain.Set(20.0f);
        // One tree serves the whole path, as the band only shows if earlier culls are remembered.
        TerrainQuadTree tree(*pTerrain);
        GFX::RenderView view;
        for (size_t i = 0; i < c.path.size(); ++i) {
            const D3DXVECTOR3 eye{c.path[i].fEyeX, 544.0f, 3000.0f};
            // The camera looks straight down from high up, with a far plane beyond the ground, so
            // that only the distance in the plane changes from step to step.
            TerrainGrids::LookAt(view, eye, {eye.x, eye.y, 0.0f}, 4000.0f);
            tree.Cull(view);
            // Zero stands for a patch that was not drawn from its own corner, which no step
            // expects.
            int32_t iSize = 0;
            for (const VisiblePatch& record : view.visiblePatches)
                if (record.x == 16 && record.y == 16 && (record.uFlags & GFX::kPatchDrawn)) iSize = record.iSize;
            EXPECT_EQ(iSize, c.path[i].iSize) << c.szName << ", step " << i;
        }
    }
}

// gfx.TerrainAABB queues a box per tested patch or block, in the block
// size's colour, depth-tested but not written; a reflection view queues none.
TEST_F(QuadTree, DebugBoxesForTestedNodes)
{
    struct Case {
        const char* szName;
        bool bReflection, bBlocksOf2;
        size_t uWhite, uBlue;  // at least this many
    };
    const Case cases[] = {
        {"single patches", false, false, 1, 0},
        {"blocks of two", false, true, 1, 1},
        {"a reflection view", true, true, 0, 0},
    };
    // The depth state is global, so it is noted here and put back at the end of the test.
    const bool bDepthWrite = GFX::GrGetDepthWrite(), bDepthTest = GFX::GrGetDepthTest();
    const auto pTerrain = TerrainGrids::RandomTerrain(257, 257, 12, 0.0);
    GFX::g_varTerrainAABB.Set(1);
    for (const Case& c : cases) {
        GFX::g_varBuildTerrainLOD.Set(1);
        GFX::g_varUseTerrainLOD.Set(1);
        GFX::g_varUseLOD[0].Set(c.bBlocksOf2);
        TerrainQuadTree tree(*pTerrain);
        GFX::RenderView view;
        // The first pass flag is what makes this a view for reflections.
        view.passFlags[0] = c.bReflection;
        TerrainGrids::LookAt(view, {20.0f, 20.0f, 100.0f}, {300.0f, 300.0f, 0.0f});
        const auto& records = GFX::GetDelayedRenderer()->Records();
        // The debug renderer keeps the records of earlier cases, so only those past this count
        // belong to the cull.
        const size_t uBefore = records.size();
        tree.Cull(view);
        size_t uWhite = 0, uBlue = 0;
        for (size_t i = uBefore; i < records.size(); ++i) {
            EXPECT_EQ(records[i].bDepthWrite, 0) << c.szName;
            EXPECT_EQ(records[i].bDepthTest, 1) << c.szName;
            // White marks single patches and blue marks blocks of two.
            uWhite += records[i].uColour == 0xFFFFFFFFu;
            uBlue += records[i].uColour == 0xFF0000FFu;
        }
        // With no larger block drawn, a box in a third colour would be an error.
        EXPECT_EQ(uWhite + uBlue, records.size() - uBefore) << c.szName;
        EXPECT_GE(uWhite, c.uWhite) << c.szName;
        EXPECT_GE(uBlue, c.uBlue) << c.szName;
        // A minimum of zero would accept any number, so the reflection case asks for no new record
        // at all.
        if (!c.uWhite) {
            EXPECT_EQ(records.size(), uBefore) << c.szName;
        }
    }
    GFX::GrSetDepthWrite(bDepthWrite);
    GFX::GrSetDepthTest(bDepthTest);
}

class ReflectionCull : public QuadTree {
protected:
    // A flat map at 10 m with a pool at 12 m over the vertices [16, 48) on
    // both axes (patches 1 and 2), a dry hill of 40 m on patch (5, 1); the
    // map keeps its water at 12 m.
    void SetUp() override
    {
        m_pTerrain = TerrainGrids::RandomTerrain(513, 513, 6, 0.0);
        for (int32_t y = 0; y < 513; ++y)
            for (int32_t x = 0; x < 513; ++x) {
                const size_t i = static_cast<size_t>(y) * 513 + x;
                // Patch 5 covers vertices 80 to 96 with both ends, and patch 1 covers 16 to 32, so
                // the hill fills exactly one patch.
                const bool bHill = x >= 80 && x <= 96 && y >= 16 && y <= 32;
                // Heights are in centimetres: 4000 is the 40 m hill, and a water value of 0 means
                // dry ground.
                m_pTerrain->m_pVisibleHeight[i] = bHill ? 4000 : 1000;
                m_pTerrain->m_pWater[i] = (x >= 16 && x < 48 && y >= 16 && y < 48) ? 1200 : 0;
            }
        // The heights must be written before this, because the tree takes its bounds from them
        // when it is built.
        m_pTree = std::make_unique<TerrainQuadTree>(*m_pTerrain);
        m_pTree->SetWaterLevel(12.0f);
        m_view.passFlags[0] = true;
    }

    std::set<std::pair<int32_t, int32_t>> Listed()
    {
        std::set<std::pair<int32_t, int32_t>> listed;
        // Gathers the corner patches of the view's records. The check inside does not stop a test,
        // so the set is complete even when it fails.
        for (const VisiblePatch& record : m_view.visiblePatches) {
            EXPECT_TRUE(record.uFlags & GFX::kPatchDrawn) << "a reflection view lists no neighbours";
            listed.insert({record.x, record.y});
        }
        return listed;
    }

    std::unique_ptr<TOK::Terrain> m_pTerrain;
    std::unique_ptr<TerrainQuadTree> m_pTree;
    GFX::RenderView m_view;
};

TEST_F(ReflectionCull, KeepsWhatCanBeSeenInWater)
{
    struct Case {
        const char* szName;
        int32_t iCullReflection;
        D3DXVECTOR3 eye, target;
        int32_t iPool, iHill, iFarCorner;  // listed 1, not 0, either -1
    };
    // In the low case the hilltop at 40 m mirrors about 12 m to -16 m. The line to it from the eye
    // at 30 m, aimed at the hill's near side at 160 m, crosses the water at about 87 m, inside the
    // pool's 32 to 94 m. From 1500 m up it crosses at about 158 m, where the ground is dry.
    const Case cases[] = {
        {"off: every patch in view", 0, {64, 64, 1500}, {64, 64, 0}, 1, 1, 1},
        {"from high up the hill mirrors onto itself, which is dry", 1, {64, 64, 1500}, {64, 64, 0}, 1, 0, 0},
        {"from low beside it the hill mirrors into the pool", 1, {40, 48, 30}, {176, 48, 10}, -1, 1, -1},
        {"the eye below the water: nothing", 1, {64, 64, 11}, {64, 64, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GFX::g_varCullReflection.Set(c.iCullReflection);
        TerrainGrids::LookAt(m_view, c.eye, c.target, 3000.0f);
        // The view is reused from case to case, so the cull has to replace the list of the case
        // before.
        m_pTree->Cull(m_view);
        const auto listed = Listed();
        const std::pair<std::pair<int32_t, int32_t>, int32_t> checks[] = {
            {{1, 1}, c.iPool}, {{5, 1}, c.iHill}, {{31, 31}, c.iFarCorner}};
        for (const auto& [patch, iExpected] : checks)
            if (iExpected >= 0) {
                EXPECT_EQ(static_cast<int32_t>(listed.count(patch)), iExpected)
                    << c.szName << ": patch " << patch.first << ", " << patch.second;
            }
    }
}

TEST_F(ReflectionCull, AnEyeOnTheWaterSeesThePoolInPlace)
{
    // Ground and water at one height, the eye on them looking east along the pool.
    for (size_t i = 0; i < m_pTerrain->m_pWater.size(); ++i) {
        m_pTerrain->m_pVisibleHeight[i] = 0;
        // The pool keeps the smallest water height, one centimetre, and the rest stays dry.
        m_pTerrain->m_pWater[i] = m_pTerrain->m_pWater[i] ? 1 : 0;
    }
    // Built anew because updating the old tree would only widen its bounds, and the hill would
    // remain in them.
    m_pTree = std::make_unique<TerrainQuadTree>(*m_pTerrain);
    m_pTree->SetWaterLevel(0.01f);
    GFX::g_varCullReflection.Set(1);
    TerrainGrids::LookAt(m_view, {0.5f, 64.0f, 0.01f}, {1000.0f, 64.0f, 0.01f});
    m_pTree->Cull(m_view);
    const auto listed = Listed();
    EXPECT_TRUE(listed.count({1, 1})) << "the pool";
    // Patch 8 lies on the same line of sight, from 256 m on, so it is missing for want of water
    // and not for being out of view.
    EXPECT_FALSE(listed.count({8, 1})) << "dry ground";
}

TEST_F(ReflectionCull, MirrorsAboutTheHeightTheFramePicks)
{
    // The frame picks the level of the nearest watered patch the main view
    // draws, here the pool's; the eye stands 11 m up in it, looking along it.
    GFX::MapRenderData data;
    data.waterLevels = {32, 32, std::vector<uint16_t>(32 * 32, 0)};
    // The map data takes over the tree, which from here on is reached only through it.
    data.pQuadTree = std::move(m_pTree);
    GFX::InstallMapRenderData(data);
    GFX::RenderView main;
    // The main view's one drawn patch is the pool's, so that is where the frame looks for a water
    // level.
    GFX::AddPatchRecord(main, 1, 1);
    GFX::g_varCullReflection.Set(1);
    const struct {
        uint16_t uPoolLevel;
        bool bPoolSeen;
    } cases[] = {{1200, false}, {1000, true}, {1200, false}};
    for (const auto& c : cases) {
        // Levels are stored row by row, so 32 + 1 is patch (1, 1).
        data.waterLevels.levels[32 + 1] = c.uPoolLevel;
        // The call also hands the height to the tree: nothing else sets it before the cull. At 12
        // m the eye at 11 m is under water and sees nothing, at 10 m it sees the pool. Going back
        // to 12 m shows that the level is replaced each time.
        const float fHeight = GFX::GetFrameSubsystems().pfnPickReflectionWaterLevel(data, main);
        EXPECT_FLOAT_EQ(fHeight, c.uPoolLevel * 0.01f);
        TerrainGrids::LookAt(m_view, {40, 48, 11}, {176, 48, 10}, 3000.0f);
        data.pQuadTree->Cull(m_view);
        EXPECT_EQ(Listed().count({1, 1}) == 1, c.bPoolSeen) << "water at " << fHeight << " m";
    }
    // The hooks must go before the local map data they were installed with.
    GFX::UninstallMapRenderData();
}

TEST(PatchRecord, AddsADrawnSinglePatchToTest)
{
    GFX::RenderView view;
    GFX::AddPatchRecord(view, 3, 5);
    ASSERT_EQ(view.visiblePatches.size(), 1u);
    const VisiblePatch& record = view.visiblePatches[0];
    EXPECT_EQ(record.x, 3);
    EXPECT_EQ(record.y, 5);
    EXPECT_EQ(record.iSize, 1);
    // A patch added by hand has not been tested against the view, so all planes are still open for
    // it.
    EXPECT_EQ(record.uPlaneMask, GFX::kFrustumAllPlanes);
    EXPECT_EQ(record.uFlags, GFX::kPatchDrawn);
    EXPECT_EQ(record.fDistance, 0.0f);
}

} // namespace
