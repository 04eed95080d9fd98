/*
 * Builds vertices and batches from hand-made UI commands, without any device, and compares them
 * with positions worked out by hand. Image and text lookups go to a fake source that each test
 * fills with the entries it needs. Neighbouring commands that share the atlas end up in one batch,
 * while those with a texture of their own get a batch without vertices. Such a batch becomes a
 * quad in a second step, BuildOwnTextureQuad, which the last test calls directly.
 */
#include <gtest/gtest.h>

#include <map>

#include "GFX/UI/uilBatch.h"
#include "tests/GFX/UI/UiRect.h"

using namespace GFX::UIL;

namespace {


const BAS::Box kScreen = Rect(0, 0, 100, 100);
// A 100 x 100 screen maps pixel p to (p - 0.5) / 50 - 1; a 256 texture.
const ScreenAndTexture kSizes{100, 100, 256, 256};

constexpr float kPixelError = 1e-4f;

// Turns a vertex back into pixels, undoing the mapping above: pixel 50 becomes (50 - 0.5) / 50 - 1
// = -0.01, and (-0.01 + 1) * 50 + 0.5 is 50 again. PixelY has the same form, so y is not flipped
// at this stage.
float PixelX(const Vertex& v) { return (v.x + 1.0f) * 50.0f + 0.5f; }
float PixelY(const Vertex& v) { return (v.y + 1.0f) * 50.0f + 0.5f; }

// Answers false for an index the test has not filled in and leaves the output alone.
class FakeSources : public IBatchSources {
public:
    bool GetImage(int32_t iIndex, ImageSource& out) const override
    {
        const auto it = m_images.find(iIndex);
        if (it == m_images.end())
            return false;
        out = it->second;
        return true;
    }
    bool GetText(int32_t iIndex, TextSource& out) const override
    {
        const auto it = m_texts.find(iIndex);
        if (it == m_texts.end())
            return false;
        out = it->second;
        return true;
    }
    std::map<int32_t, ImageSource> m_images;
    std::map<int32_t, TextSource> m_texts;
};

// Sets only what the commands have in common. The second box and the index keep their defaults,
// and tests that need others set them afterwards.
Command Make(uint32_t uType, const BAS::Box& a, const BAS::Box& clip = kScreen)
{
    Command cmd;
    cmd.uType = uType;
    cmd.uColor = 0xFF336699;
    cmd.a = a;
    cmd.clip = clip;
    return cmd;
}

class Batches : public ::testing::Test {
protected:
    BatchGeometry Build(const std::vector<Command>& commands) { return BuildBatchGeometry(commands, m_sources, kSizes); }
    FakeSources m_sources;
};

TEST_F(Batches, AClippedRectangleKeepsItsQuadOrderAndWhiteTexel)
{
    const BatchGeometry g = Build({Make(uilSolidRect, Rect(-10, 20, 30, 40))});
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.batches[0].uKind, kTriangleList);
    EXPECT_EQ(g.batches[0].uVertexCount, 6u);
    ASSERT_EQ(g.vertices.size(), 6u);
    // (x0, y1), (x1, y1), (x1, y0), (x0, y1), (x1, y0), (x0, y0)
    const float expected[6][2] = {{0, 40}, {30, 40}, {30, 20}, {0, 40}, {30, 20}, {0, 20}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(PixelX(g.vertices[i]), expected[i][0], kPixelError) << i;
        EXPECT_NEAR(PixelY(g.vertices[i]), expected[i][1], kPixelError) << i;
        // One texel into the 256-wide texture lies inside the white block at the corner, so the
        // vertex colour comes out unchanged.
        EXPECT_FLOAT_EQ(g.vertices[i].u, 1.0f / 256);
        EXPECT_EQ(g.vertices[i].uColor, 0xFF336699u);
    }
}

TEST_F(Batches, SharedGeometryJoinsAndOnlyLinesOrOwnTexturesSplit)
{
    const BatchGeometry g = Build({
        Make(uilLine, Rect(1, 1, 5, 5)),
        Make(uilLine, Rect(2, 2, 6, 6)),
        Make(uilSolidRect, Rect(1, 1, 5, 5)),
        Make(uilSolidRect, Rect(200, 1, 300, 5)),  // clipped away, the batch stays open
        Make(uilSolidTriangle, Rect(1, 1, 9, 1)),
        Make(uilLine, Rect(1, 1, 5, 5)),
        Make(uilTexture, Rect(0, 0, 10, 10)),
        Make(uilMinimap, Rect(0, 0, 10, 10)),
        Make(uilSolidRect, Rect(1, 1, 5, 5)),
        Make(uilVideo, Rect(0, 0, 10, 10)),
    });
    // Two lines give 2 + 2 vertices, and the rectangle and the triangle join as 6 + 3. The
    // rectangle clipped away adds nothing and does not split that batch.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {kLineList, 4}, {kTriangleList, 6 + 3}, {kLineList, 2}, {kTexturedRect, 0},
        {kMinimapRect, 0}, {kTriangleList, 6}, {kVideoRect, 0},
    };
    ASSERT_EQ(g.batches.size(), expected.size());
    uint32_t uFirst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(g.batches[i].uKind, expected[i].first) << i;
        EXPECT_EQ(g.batches[i].uVertexCount, expected[i].second) << i;
        // Kinds up to kLineList own vertices in the shared array, so this relies on the order of
        // the enum. Their first vertices are 0, 4, 13 and 15, and the array ends at 21.
        if (expected[i].first <= kLineList) {
            EXPECT_EQ(g.batches[i].uFirstVertex, uFirst) << i;
            uFirst += expected[i].second;
        }
    }
    EXPECT_EQ(g.vertices.size(), uFirst);
}

TEST_F(Batches, ATriangleCutByTheClipBecomesAFan)
{
    // The corners are (-5, 0), (5, 0) and (5, 10). The clip at x = 0 cuts the slanted side at (0,
    // 5), which leaves (0, 0), (5, 0), (5, 10) and (0, 5).
    Command cmd = Make(uilSolidTriangle, Rect(-5, 0, 5, 0), Rect(0, 0, 100, 100));
    cmd.b = Rect(5, 10, 0, 0);
    const BatchGeometry g = Build({cmd});
    ASSERT_EQ(g.vertices.size(), 6u) << "a quadrilateral as two triangles";
    for (const Vertex& v : g.vertices)
        EXPECT_GE(PixelX(v), -0.001f);
    // This clip lies wholly outside the triangle, so not even an empty shape may be emitted.
    cmd.clip = Rect(50, 50, 60, 60);
    EXPECT_TRUE(Build({cmd}).vertices.empty());
}

TEST_F(Batches, ImagesFromTheAtlasOrTheirOwnTexture)
{
    // The pointer is only passed through and compared, never followed, so any value other than
    // null will do.
    auto* pTexture = reinterpret_cast<IDirect3DBaseTexture9*>(0x10);
    m_sources.m_images[0] = ImageSource{true, BAS::Point(64, 32), nullptr, 16, 16};
    m_sources.m_images[1] = ImageSource{false, BAS::Point(0, 0), pTexture, 512, 256};
    // An entry with neither a place in the atlas nor a texture draws nothing, just like the
    // unknown index 99: four commands give two batches.
    m_sources.m_images[2] = ImageSource{};
    Command atlas = Make(uilImageSlice, Rect(-10, 0, 30, 10));
    atlas.b = Rect(0, 0, 40, 10);
    Command own = atlas;
    own.iIndex = 1;
    Command neither = atlas;
    neither.iIndex = 2;
    Command unknown = atlas;
    unknown.iIndex = 99;
    const BatchGeometry g = Build({atlas, own, neither, unknown});
    ASSERT_EQ(g.batches.size(), 2u);
    EXPECT_EQ(g.batches[0].uKind, kTriangleList);
    // Texture columns 0..40 clipped at 0 keep 10..40, offset by the node.
    EXPECT_FLOAT_EQ(g.vertices[0].u, (64.0f + 10) / 256);
    EXPECT_FLOAT_EQ(g.vertices[1].u, (64.0f + 40) / 256);
    EXPECT_FLOAT_EQ(g.vertices[5].v, 32.0f / 256);
    EXPECT_EQ(g.batches[1].uKind, kTexturedRect);
    EXPECT_EQ(g.batches[1].pTexture, pTexture);
    EXPECT_EQ(g.batches[1].imageSize, BAS::Point(512, 256));
    // The batch keeps the whole source although the destination starts at -10; clipping it is left
    // to BuildOwnTextureQuad.
    EXPECT_EQ(g.batches[1].source, Rect(0, 0, 40, 10));
}

TEST_F(Batches, TextRunsStretchTheirStripsOrDrawTheirOwnTexture)
{
    TextSource strips;
    // The strips are pieces of one line, 10 and 6 wide, that lie under each other in the cache and
    // are drawn side by side. Together they make the layout width of 16.
    strips.strips = {Rect(0, 0, 10, 8), Rect(0, 8, 6, 16)};
    strips.iLayoutWidth = 16;
    strips.iWidth = 15;
    strips.iHeight = 8;
    m_sources.m_texts[0] = strips;
    TextSource own;
    own.pOwnTexture = reinterpret_cast<IDirect3DBaseTexture9*>(0x20);
    own.iWidth = 300;
    own.iHeight = 20;
    m_sources.m_texts[1] = own;
    m_sources.m_texts[2] = TextSource{};

    Command run = Make(uilText, Rect(10, 50, 42, 50));  // twice the layout width, height from the entry
    Command ownRun = run;
    ownRun.iIndex = 1;
    Command blank = Make(uilText, Rect(60, 60, 64, 70));
    blank.iIndex = 2;
    const BatchGeometry g = Build({run, ownRun, blank});
    ASSERT_EQ(g.batches.size(), 3u);
    ASSERT_EQ(g.batches[0].uVertexCount, 12u);
    // The box is 32 wide for a layout of 16, so widths double: the first strip covers 10 to 30,
    // the second 30 to 42. The box has no height, so the bottom is 50 + 8 = 58.
    EXPECT_NEAR(PixelX(g.vertices[0]), 10.0f, kPixelError);
    EXPECT_NEAR(PixelX(g.vertices[1]), 30.0f, kPixelError);
    EXPECT_NEAR(PixelY(g.vertices[0]), 58.0f, kPixelError);
    EXPECT_NEAR(PixelX(g.vertices[7]), 42.0f, kPixelError);
    EXPECT_FLOAT_EQ(g.vertices[7].v, 16.0f / 256);
    EXPECT_EQ(g.batches[1].uKind, kTexturedRect);
    // A text with its own texture takes its size from the entry, 300 x 20, and is not stretched to
    // the run's box.
    EXPECT_EQ(g.batches[1].dest, Rect(10, 50, 310, 70));
    EXPECT_EQ(g.batches[1].source, Rect(0, 0, 300, 20));
    // Neither strips nor texture: the run's box as a solid rectangle.
    EXPECT_EQ(g.batches[2].uKind, kTriangleList);
    EXPECT_EQ(g.batches[2].uVertexCount, 6u);
}

// The own-texture rectangle's corner order and 1/8192 source units.
TEST_F(Batches, OwnTextureQuads)
{
    Batch batch;
    batch.uKind = kTexturedRect;
    batch.dest = Rect(-10, 0, 30, 10);
    batch.clip = kScreen;
    batch.source = Rect(0, 0, 40, 10);
    batch.imageSize = BAS::Point(40, 10);
    batch.uColor = 0x80FFFFFF;
    Vertex v[6];
    ASSERT_TRUE(BuildOwnTextureQuad(batch, kSizes, v));
    // Here vertex 0 is the bottom left and vertex 1 the top right, unlike the atlas quads, whose
    // second vertex is the bottom right.
    EXPECT_NEAR(PixelX(v[0]), 0.0f, kPixelError);
    EXPECT_NEAR(PixelY(v[0]), 10.0f, kPixelError);
    EXPECT_NEAR(PixelX(v[1]), 30.0f, kPixelError);
    EXPECT_NEAR(PixelY(v[1]), 0.0f, kPixelError);
    // The clip removes 10 of 40 columns, so u starts at 10 / 40 = 0.25, exact to one source unit.
    EXPECT_NEAR(v[0].u, 0.25f, 1.0f / 8192);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    EXPECT_EQ(v[0].uColor, 0x80FFFFFFu);

    batch.uKind = kVideoRect;
    batch.source = Rect(0, 0, 0, 0);
    ASSERT_TRUE(BuildOwnTextureQuad(batch, kSizes, v));
    // A video is drawn in opaque white whatever the batch's colour, and its empty source rectangle
    // is no reason to refuse it.
    EXPECT_EQ(v[0].uColor, 0xFFFFFFFFu);
    // With an image size of zero there is nothing to divide the source by.
    batch.imageSize = BAS::Point(0, 0);
    batch.uKind = kTexturedRect;
    batch.source = Rect(1, 1, 2, 2);
    ASSERT_TRUE(BuildOwnTextureQuad(batch, kSizes, v)) << "no size: the whole texture";
    batch.dest = Rect(200, 0, 300, 10);
    EXPECT_FALSE(BuildOwnTextureQuad(batch, kSizes, v));
}

} // namespace
