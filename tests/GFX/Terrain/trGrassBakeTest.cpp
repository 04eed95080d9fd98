// Baking a grass cell: the bytes of a tiny mesh's vertices against a
// computation of their own, the bytes of a whole mixed cell against a
// checksum, the thinning by density, the shading word of a low sun, a slot
// that runs full, and the views that generate grass.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "BAS/Core/crMath.h"
#include "GFX/Scene/gfxRenderView.h"
#include "GFX/Scene/trVisiblePatch.h"
#include "GFX/Terrain/trCollectVisible.h"
#include "GFX/Terrain/trGrassLanes.h"
#include "GFX/Terrain/trGrassVars.h"
#include "GFX/Terrain/trMapRenderData.h"
#include "TOK/World/geGrassPack.h"
#include "tests/GFX/Terrain/GrassFixture.h"

namespace {

using GrassBakeTest = GrassFixture;

// The turn by the angle about the unit axis, for row vectors.
struct Turn {
    double m[3][3];
    Turn(double x, double y, double z, double fAngle)
    {
        const double n = std::sqrt(x * x + y * y + z * z);
        x /= n, y /= n, z /= n;
        const double s = std::sin(fAngle), c = std::cos(fAngle), t = 1.0 - c;
        const double rows[3][3] = {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                                   {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                                   {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
        std::memcpy(m, rows, sizeof m);
    }
    void Apply(const float* v, double* out) const
    {
        for (int c = 0; c < 3; ++c) out[c] = v[0] * m[0][c] + v[1] * m[1][c] + v[2] * m[2][c];
    }
};

int64_t Byte(double v) { return std::lround((v + 1.0) * 127.5); }
int64_t Colour(const double* v) { return Byte(v[0]) << 16 | Byte(v[1]) << 8 | Byte(v[2]); }

void ExpectNear(int64_t iActual, int64_t iExpected, const char* szWhat, size_t uVertex)
{
    EXPECT_LE(std::llabs(iActual - iExpected), 1) << szWhat << " of vertex " << uVertex;
}

void ExpectColourNear(uint32_t uActual, int64_t iExpected, size_t uVertex)
{
    for (int shift : {0, 8, 16, 24})
        ExpectNear((uActual >> shift) & 0xFF, (iExpected >> shift) & 0xFF, "colour byte", uVertex);
}

// Packed values of class 0 whose density hash is the one asked for.
uint32_t PackedWithHash(uint32_t uHash)
{
    for (uint32_t x = 0; x < 256; ++x)
        for (uint32_t y = 0; y < 256; ++y)
            for (uint32_t uLow = 0; uLow < 0x800; uLow += 0x20 + 1) {
                const uint32_t u = x << 24 | y << 16 | (uLow & 0x7FF) | 0x20;
                if (GFX::GrassInstanceHash(u) == uHash) return u;
            }
    ADD_FAILURE() << "no packed value of hash " << uHash;
    return 0;
}

TEST_F(GrassBakeTest, VerticesOfATuftMatchAnIndependentComputation)
{
    m_terrain.m_pHeight.assign(m_terrain.m_pHeight.size(), 300);
    // Half size, a quarter turn.
    const uint32_t uPacked = Packed(64, 128, 0, 7, 8);
    Plant(1, 0, uPacked);
    Frame(1);
    Visit(1, 0);
    const GFX::GrassSlot* pSlot = SlotOf(1, 0);
    ASSERT_NE(pSlot, nullptr);
    ASSERT_EQ(pSlot->uVerticesUsed, 3u);
    ASSERT_EQ(pSlot->uIndicesUsed, 3u);

    const TOK::GrassRecord r = TOK::UnpackGrassInstance(uPacked, 1, 0, m_terrain);
    const Turn turn(r.axis.x / 4096.0, r.axis.y / 4096.0, r.axis.z / 4096.0, r.iHeading * M_PI / 180.0);
    const double p[3] = {r.x * 0.01, r.y * 0.01, r.z * 0.01};
    const double s = r.iScale * 0.01;
    // One tuft: the 10 m cube from its foot.
    const double k = 119.9 / 10.0, c[3] = {p[0] + 5.0, p[1] + 5.0, p[2] + 5.0};
    const std::unique_ptr<GFX::GrassMeshCopy> pMesh = TinyMesh();
    const double up[3] = {turn.m[2][0], turn.m[2][1], turn.m[2][2]};
    for (size_t i = 0; i < 3; ++i) {
        const GFX::MeshCopyVertex& v = pMesh->vertices[i];
        const GFX::GrassVertex& out = pSlot->cpuVertices[i];
        double turned[3], normal[3];
        turn.Apply(v.position, turned);
        turn.Apply(v.normal, normal);
        for (int a = 0; a < 3; ++a)
            ExpectNear(out.position[a], std::lround((turned[a] * s + p[a] - c[a]) * k * 300.0), "position", i);
        EXPECT_EQ(out.position[3], 1);
        ExpectColourNear(out.uColor0, i == 0 ? Colour(up) : Colour(normal), i);
        EXPECT_EQ(out.uColor1, 0u);
        const double wx = v.position[0] + p[0], wy = v.position[1] + p[1];
        const double fPhase = 2.0 * M_PI * double(std::lround(std::sqrt(wx * wx + wy * wy) * 40.743664) % 512) / 512.0;
        ExpectNear(out.wind[0], std::lround(std::sin(fPhase) * v.position[2] * 2048.0), "wind sine", i);
        ExpectNear(out.wind[1], std::lround(std::cos(fPhase) * v.position[2] * 2048.0), "wind cosine", i);
        ExpectNear(out.uv[0], std::lround(v.uv[0] * 5000.0), "u", i);
        ExpectNear(out.uv[1], std::lround(v.uv[1] * 5000.0), "v", i);
        EXPECT_EQ(pSlot->cpuIndices[i], i);
    }
    // What the buffers received is the CPU copy.
    const std::vector<uint8_t>& gpu = BytesOf(pSlot->vertices.m_pBuffer);
    ASSERT_GE(gpu.size(), 3 * sizeof(GFX::GrassVertex));
    EXPECT_EQ(std::memcmp(gpu.data(), pSlot->cpuVertices.data(), 3 * sizeof(GFX::GrassVertex)), 0);

    // The object undoes the cube and moves to the cell.
    ASSERT_EQ(pSlot->objects.size(), 1u);
    GFX::GrassRenderObj& object = *pSlot->objects[0];
    const D3DXMATRIX& world = object.GetWorldMatrix();
    EXPECT_NEAR(world.m[0][0], 1.0 / k, 1e-5);
    EXPECT_NEAR(world.m[3][0], 32.0 + c[0], 1e-4);
    EXPECT_NEAR(world.m[3][1], c[1], 1e-4);
    EXPECT_NEAR(world.m[3][2], c[2], 1e-4);
    EXPECT_FLOAT_EQ(object.GetUnpackCoef().w, float(1.0 / k));
    EXPECT_FLOAT_EQ(object.GetCellParams().w, 0.5f);
    EXPECT_EQ(object.GetVertexEnd(), 3u);
    // The tuft's box: its foot moved into the cube, the radius scaled twice.
    const float fRadius = float(0.5 * s * k);
    const float* pBox = object.GetLocalBox();
    EXPECT_NEAR(pBox[0], (p[0] - c[0]) * k - fRadius, 1e-4);
    EXPECT_NEAR(pBox[5], 0.25 + (p[2] - c[2]) * k + fRadius, 1e-4);
    EXPECT_EQ(m_pQuadTree->ObjectsAt(1, 0), std::vector<GFX::IRenderObj*>{pSlot->objects[0]});
}

// FNV-1a over raw bytes.
struct ByteHash {
    uint64_t u = 14695981039346656037ull;
    void Add(const void* p, size_t n)
    {
        for (size_t i = 0; i < n; ++i) u = (u ^ static_cast<const uint8_t*>(p)[i]) * 1099511628211ull;
    }
};

// A tangent-frame tuft of six vertices (its count leaves a remainder in any
// batch of four), drawn with a terrain-shaded material.
std::unique_ptr<GFX::GrassMeshCopy> FramedMesh()
{
    auto pMesh = std::make_unique<GFX::GrassMeshCopy>();
    pMesh->uKind = GFX::kCopyWithTangentFrame;
    for (int k = 0; k < 6; ++k) {
        const float a = float(k) * 1.1f, c = std::cos(a), s = std::sin(a);
        pMesh->vertices.push_back({{c * 0.2f, s * 0.2f, float(k) * 0.07f},
                                   {},
                                   {-s, c, 0.0f, k % 2 ? 1.0f : -1.0f},
                                   {c * 0.6f, s * 0.6f, 0.8f},
                                   {float(k) / 5.0f, 1.0f - float(k) / 7.0f}});
    }
    pMesh->indices = {0, 1, 2, 3, 4, 5};
    pMesh->centre[2] = 0.2f;
    pMesh->fRadius = 0.3f;
    return pMesh;
}

// Five vertices of which one lies far beyond the cube and two carry NaN.
std::unique_ptr<GFX::GrassMeshCopy> WildMesh()
{
    const float fNaN = std::nanf("");
    auto pMesh = std::make_unique<GFX::GrassMeshCopy>();
    pMesh->uKind = GFX::kCopyWithNormals;
    pMesh->vertices = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {}, {}, {0.0f, 0.0f}},
        {{900.0f, -700.0f, 2.0f}, {-1.0f, 0.0f, 0.0f}, {}, {}, {9.0f, -9.0f}},
        {{fNaN, 0.1f, 0.3f}, {0.0f, 1.0f, 0.0f}, {}, {}, {0.5f, 0.5f}},
        {{0.1f, 0.2f, fNaN}, {fNaN, 0.0f, 0.0f}, {}, {}, {fNaN, 0.2f}},
        {{-0.3f, 0.1f, 1.5f}, {0.0008f, 0.0005f, 0.9995f}, {}, {}, {1.0f, 1.0f}},
    };
    pMesh->indices = {0, 1, 2, 2, 3, 4, 4, 0, 1};
    pMesh->centre[2] = 0.5f;
    pMesh->fRadius = 0.8f;
    return pMesh;
}

TEST_F(GrassBakeTest, AMixedCellBakesToTheSameBytesAsEver)
{
    // The checksum was taken from the straightforward bake, one vertex and one
    // word at a time: a faster bake must write exactly the same bytes.
    GFX::g_varGrassVertexBufferSize.Set(12);
    GFX::g_varGrassIndexBufferSize.Set(4);
    BAS::RCPtr<GFX::Material> pShaded(new GFX::Material());
    pShaded->m_uFlags |= GFX::Material::kTerrainShaded;
    m_pRenderer = std::make_unique<GFX::GrassRenderer>(m_terrain, *m_pQuadTree);
    m_pRenderer->AddClassEntry(m_pMaterial.Get(), TinyMesh());
    m_pRenderer->AddClassEntry(pShaded.Get(), FramedMesh());
    m_pRenderer->AddClassEntry(m_pMaterial.Get(), WildMesh());
    for (int32_t y = 0; y < m_terrain.m_nVertsY; ++y)
        for (int32_t x = 0; x < m_terrain.m_nVertsX; ++x)
            m_terrain.m_pHeight[Vertex(x, y)] = uint16_t(3000 + (x * x * 37 + y * 211) % 900);
    std::mt19937 rng(7);
    for (int k = 0; k < 150; ++k) {
        const uint32_t u = rng();
        Plant(1, 0, TOK::WithGrassInstanceClass(u, u % 3));
    }
    GFX::GrassFrame frame;
    frame.uFrame = 1;
    frame.sunDirWorld = {0.3f, -0.2f, -0.9f};
    m_pRenderer->BeginFrame(frame);
    Visit(1, 0);

    ByteHash hash;
    for (const auto& pSlot : m_pRenderer->GetSlots()) {
        if (!pSlot->Holds(1, 0)) continue;
        hash.Add(&pSlot->uVerticesUsed, sizeof pSlot->uVerticesUsed);
        hash.Add(pSlot->cpuVertices.data(), pSlot->uVerticesUsed * sizeof(GFX::GrassVertex));
        hash.Add(pSlot->cpuIndices.data(), pSlot->uIndicesUsed * sizeof(uint16_t));
        hash.Add(pSlot->sphere, sizeof pSlot->sphere);
        hash.Add(pSlot->boxMin, sizeof pSlot->boxMin);
        hash.Add(pSlot->boxMax, sizeof pSlot->boxMax);
    }
    EXPECT_EQ(SlotCells(), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 0}}));
    EXPECT_EQ(hash.u, 0xe20c363b33842a6cull) << std::hex << hash.u;
}

TEST_F(GrassBakeTest, DensityKeepsTuftsWhoseHashIsBelowItsThreshold)
{
    const uint32_t uTop = PackedWithHash(4095), uLow = PackedWithHash(3), uMiddle = PackedWithHash(2047);
    struct Case {
        int32_t iDensity;
        uint32_t uTufts;
    };
    // At 100 the threshold is 4095: the hash 4095 never survives.
    for (const Case& c : {Case{100, 2}, Case{50, 1}, Case{1, 1}, Case{0, 0}}) {
        MakeRenderer();
        m_terrain.m_pGrassCells[0] = {uTop, uLow, uMiddle};
        GFX::g_varGrassDensity.Set(c.iDensity);
        Frame(1);
        Visit(0, 0);
        EXPECT_EQ(VerticesOf(0, 0), 3 * c.uTufts) << c.iDensity;
    }
}

TEST_F(GrassBakeTest, ALowSunOnASlopeSaturatesTheShadingWord)
{
    m_pMaterial->m_uFlags |= GFX::Material::kTerrainShaded;
    MakeRenderer();
    // Rising one unit per unit along x: the ground faces the sun in the -x.
    for (int32_t y = 0; y < m_terrain.m_nVertsY; ++y)
        for (int32_t x = 0; x < m_terrain.m_nVertsX; ++x)
            m_terrain.m_pHeight[size_t(y) * size_t(m_terrain.m_nVertsX) + size_t(x)] = uint16_t(x * 200);
    struct Case {
        D3DXVECTOR3 sunDir;
        int16_t iWord;
    };
    // The sun from straight above lights the 45-degree slope by cos 45; a
    // grazing sun from the -x lights it far past what 16 bits hold; a sun
    // from below lights nothing.
    for (const Case& c : {Case{{0.0f, 0.0f, -1.0f}, 212}, Case{{1.0f, 0.0f, -0.001f}, 32767},
                          Case{{1.0f, 0.0f, 0.2f}, 0}}) {
        m_pRenderer->ReleaseCell(0, 0, false);
        m_terrain.m_pGrassCells[0] = {Packed(100, 100)};
        GFX::GrassFrame frame;
        frame.sunDirWorld = c.sunDir;
        m_pRenderer->BeginFrame(frame);
        Visit(0, 0);
        const GFX::GrassSlot* pSlot = SlotOf(0, 0);
        ASSERT_NE(pSlot, nullptr);
        EXPECT_NEAR(pSlot->cpuVertices[0].position[3], c.iWord, 1) << c.sunDir.x << " " << c.sunDir.z;
    }
}

TEST_F(GrassBakeTest, AFullSlotContinuesInTheNextAndEveryObjectIsListedWithEachSlot)
{
    // 13 tufts fill a slot; the 14th goes to the second.
    PlantRow(0, 0, 14);
    Frame(1);
    Visit(0, 0);
    ASSERT_EQ(SlotCells(), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}}));
    const auto& slots = m_pRenderer->GetSlots();
    EXPECT_EQ(slots[0]->uVerticesUsed, 39u);
    EXPECT_EQ(slots[1]->uVerticesUsed, 3u);
    ASSERT_EQ(slots[0]->objects.size(), 2u);
    EXPECT_EQ(slots[1]->objects, slots[0]->objects);
    EXPECT_EQ(&slots[0]->objects[1]->GetSlot(), slots[1].get());
    // Both slots share the bounds of the whole cell.
    EXPECT_EQ(std::memcmp(slots[0]->sphere, slots[1]->sphere, sizeof slots[0]->sphere), 0);

    // With one slot at most the bake gives up and keeps nothing.
    GFX::g_varMaxGrassSlots.Set(1);
    MakeRenderer();
    Frame(1);
    Visit(0, 0);
    EXPECT_EQ(SlotCells(), (std::vector<std::pair<int32_t, int32_t>>{kFree}));
    EXPECT_TRUE(m_pQuadTree->ObjectsAt(0, 0).empty());
}

TEST_F(GrassBakeTest, OnlyTheMainViewGeneratesGrassForEveryCellOfARecord)
{
    Plant(0, 0, Packed(10, 10));
    Plant(1, 1, Packed(10, 10));
    GFX::g_varMaxGrassSlots.Set(4);
    GFX::MapRenderData data;
    data.pTerrain = &m_terrain;
    data.pGrassRenderer = std::move(m_pRenderer);
    m_pRenderer.reset();
    GFX::RenderView view;
    GFX::VisiblePatch record;
    record.iSize = 2;
    view.visiblePatches = {record};
    struct Case {
        bool bReflection;
        int32_t iDensity;
        size_t uHeld;
    };
    for (const Case& c : {Case{true, 100, 0}, Case{false, 0, 0}, Case{false, 100, 2}}) {
        view.Set(GFX::kViewIsReflection, c.bReflection);
        GFX::g_varGrassDensity.Set(c.iDensity);
        GFX::CollectVisible(data, view);
        size_t uHeld = 0;
        for (const auto& pSlot : data.pGrassRenderer->GetSlots()) uHeld += pSlot->bFree ? 0 : 1;
        EXPECT_EQ(uHeld, c.uHeld) << c.bReflection << " " << c.iDensity;
    }
    data.pGrassRenderer.reset();
}

} // namespace

namespace {

TEST(GrassVertexWords, ConversionsSaturateAndNaNGivesZero)
{
    const float fNaN = std::nanf("");
    struct ShortCase {
        float f;
        int16_t i;
    };
    for (const ShortCase& c : {ShortCase{fNaN, 0}, ShortCase{1e9f, 32767}, ShortCase{-1e9f, -32768}, ShortCase{2.5f, 3},
                               ShortCase{-2.5f, -3}, ShortCase{0.49f, 0}, ShortCase{32767.4f, 32767}})
        EXPECT_EQ(GFX::SaturateShort(c.f), c.i) << c.f;
    struct ColourCase {
        float x, y, z, w;
        uint32_t u;
    };
    for (const ColourCase& c : {ColourCase{0.0f, 1.0f, -1.0f, 1.0f, 0xFF80FF00u}, ColourCase{fNaN, 3.0f, -3.0f, -1.0f, 0x0000FF00u}})
        EXPECT_EQ(GFX::PackUnitVector4(c.x, c.y, c.z, c.w), c.u) << std::hex << c.u;
    // A point so far away that its phase means nothing still sways at step 0.
    const GFX::GrassWind far = GFX::GrassWindPair(GFX::GetGrassWindTable(), 1e30f, 0.0f, 1.0f);
    EXPECT_EQ(far.iSine, 0);
    EXPECT_EQ(far.iCosine, 2048);
}

TEST(GrassVertexWords, TheLanesInverseSquareRootIsTheScalarOneInEveryLane)
{
    // The sway phase depends on it bit for bit.
    const float values[] = {0.0f, 1e-40f, 0.01f, 1.0f, 2.0f, 3.7f, 1234.5f, 1e30f, INFINITY, std::nanf("")};
    for (size_t i = 0; i + 4 <= std::size(values); ++i) {
        const GFX::Floats4 lanes = GFX::FastInvSqrts(GFX::Floats4{values[i], values[i + 1], values[i + 2], values[i + 3]});
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::bit_cast<uint32_t>(lanes[k]), std::bit_cast<uint32_t>(BAS::FastInvSqrt(values[i + size_t(k)])))
                << values[i + size_t(k)];
    }
}

} // namespace
