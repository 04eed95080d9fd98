// The immediate-mode renderer: variants, declarations, primitive counts,
// vertex layout and growth, and the device state each batch puts back.
#include "GFX/Scene/gfxGr.h"

#include <random>

#include "tests/GFX/Scene/GrFixture.h"

namespace {

using namespace GFX;

// The name is the effect's path followed by defines in a fixed order: NORMAL, PSIZE, DIFFUSE,
// TEX0, then the colour source and the alpha source. Format 0x15 has bits 0x10, 0x4 and 0x1 set
// and so yields PSIZE, DIFFUSE and TEX0, while bit 0x8 alone adds no define. For either source 1
// means the texture and 2 the vertex colour; 0 and 3 add nothing. The order matters because the GL
// tests pass this whole string to the shader cache.
TEST(GrVariant, NamesFollowTheFormatAndTheSources)
{
    struct Case {
        int32_t iFormat, iColour, iAlpha;
        const char* szName;
    };
    for (const Case& c : {
             Case{0x7, 1, 2, "GFX/gr.fx|NORMAL|DIFFUSE|TEX0|CLR_TEX|ALPHA_DIFF"},
             Case{0x15, 2, 2, "GFX/gr.fx|PSIZE|DIFFUSE|TEX0|CLR_DIFF|ALPHA_DIFF"},
             Case{0, 3, 3, "GFX/gr.fx"},
             Case{0x8, 0, 1, "GFX/gr.fx|ALPHA_TEX"},
             Case{0x1F, 2, 0, "GFX/gr.fx|NORMAL|PSIZE|DIFFUSE|TEX0|CLR_DIFF"},
         })
        EXPECT_EQ(GrVariantName(c.iFormat, c.iColour, c.iAlpha), c.szName) << c.iFormat;
}

class Gr : public GrFixture {
protected:
    void SetUp() override
    {
        GrFixture::SetUp();
        // Keeps the log down to these two calls, which is what Logged searches. It has to come
        // after the base SetUp because it writes through m_pD3D.
        m_pD3D->Config().logFilter = [](const std::string& strCall) {
            return strCall == "CreateVertexDeclaration" || strCall == "CreateStateBlock";
        };
    }

    // Vertex i lies at (i, 2i, 3i), so a test can tell from a position alone which vertex it is
    // looking at: vertex 5 is (5, 10, 15).
    void Batch(int32_t iFormat, int32_t iPrimitive, int iVertices, bool bUseEffect = true)
    {
        GrBegin(iFormat, iPrimitive, bUseEffect);
        for (int i = 0; i < iVertices; ++i) GrVertex(float(i), float(2 * i), float(3 * i));
        GrEnd();
    }

    size_t Logged(const char* szCall)
    {
        size_t n = 0;
        // rfind with position 0 can match only at the start of the line, so this counts lines that
        // begin with szCall and not those that mention it later.
        for (const std::string& line : m_pDevice->CallLog()) n += line.rfind(szCall, 0) == 0;
        return n;
    }
};

// Vertices that don't complete a primitive are dropped. Five vertices of a line list make 5 / 2 =
// 2 lines and draw 4; seven of a triangle list make 2 triangles and draw 6. Strips and fans lose
// none once they reach their minimum, so a fan of 5 draws 5 but a fan of 2 draws nothing. Type 7
// is outside the known primitives and draws nothing either.
TEST_F(Gr, PrimitiveCountsFollowTheType)
{
    struct Case {
        int32_t iPrimitive;
        int iVertices;
        D3DPRIMITIVETYPE type;
        uint32_t uVerticesDrawn; // 0: nothing drawn
    };
    for (const Case& c : {
             Case{kGrLineList, 5, D3DPT_LINELIST, 4},
             Case{kGrLineStrip, 1, D3DPT_LINESTRIP, 0},
             Case{kGrLineStrip, 4, D3DPT_LINESTRIP, 4},
             Case{kGrTriangleList, 7, D3DPT_TRIANGLELIST, 6},
             Case{kGrTriangleStrip, 4, D3DPT_TRIANGLESTRIP, 4},
             Case{kGrTriangleFan, 2, D3DPT_TRIANGLEFAN, 0},
             Case{kGrTriangleFan, 5, D3DPT_TRIANGLEFAN, 5},
             Case{kGrPointList, 3, D3DPT_POINTLIST, 3},
             Case{kGrPointList, 0, D3DPT_POINTLIST, 0},
             Case{7, 6, D3DPT_POINTLIST, 0},
         }) {
        // The fixture appends each draw to m_draws, so it's emptied per case; otherwise the size
        // checks would count earlier batches.
        m_draws.clear();
        Batch(kGrDiffuse, c.iPrimitive, c.iVertices);
        if (c.uVerticesDrawn == 0) {
            EXPECT_TRUE(m_draws.empty()) << c.iPrimitive << " " << c.iVertices;
            continue;
        }
        ASSERT_EQ(m_draws.size(), 1u) << c.iPrimitive;
        EXPECT_EQ(m_draws[0].type, c.type);
        EXPECT_EQ(m_draws[0].uElements, c.uVerticesDrawn) << c.iPrimitive << " " << c.iVertices;
        EXPECT_TRUE(m_draws[0].bProgram);
    }
}

// Formats are clamped to 0..31 before anything is looked up: 40 becomes 31 and -1 becomes 0. The
// stride is the position's 12 bytes plus 12 for a normal, 4 for a point size, 4 for a colour and 8
// for a texture coordinate, so format 31 takes 40 bytes and format 5 takes 12 + 4 + 8 = 24.
TEST_F(Gr, FormatsAreClampedAndEachDeclarationIsMadeOnce)
{
    struct Case {
        int32_t iFormat;
        uint32_t uStride;
        std::vector<uint8_t> usages;
    };
    for (const Case& c : {
             Case{40, 40, {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_NORMAL, D3DDECLUSAGE_PSIZE, D3DDECLUSAGE_COLOR,
                           D3DDECLUSAGE_TEXCOORD}},
             Case{-1, 12, {D3DDECLUSAGE_POSITION}},
             Case{0x5, 24, {D3DDECLUSAGE_POSITION, D3DDECLUSAGE_COLOR, D3DDECLUSAGE_TEXCOORD}},
             Case{0x8, 12, {D3DDECLUSAGE_POSITION}},
         }) {
        m_draws.clear();
        Batch(c.iFormat, kGrPointList, 2);
        ASSERT_EQ(m_draws.size(), 1u);
        EXPECT_EQ(m_draws[0].uStride, c.uStride) << c.iFormat;
        const std::vector<D3DVERTEXELEMENT9>& elements = m_draws[0].elements;
        ASSERT_EQ(elements.size(), c.usages.size()) << c.iFormat;
        uint16_t uOffset = 0;
        for (size_t i = 0; i < c.usages.size(); ++i) {
            EXPECT_EQ(elements[i].Usage, c.usages[i]) << c.iFormat << " element " << i;
            EXPECT_EQ(elements[i].Offset, uOffset);
            // Adds the element's size to get the next expected offset, which proves the layout is
            // packed with no gaps. The point size and the colour both fall into the last branch at
            // 4 bytes. Format 5 gives offsets 0, 12 and 16.
            uOffset = uint16_t(uOffset + (elements[i].Type == D3DDECLTYPE_FLOAT3   ? 12
                                          : elements[i].Type == D3DDECLTYPE_FLOAT2 ? 8
                                                                                   : 4));
        }
    }
    // 31, 0 and 5 made once each; 8 is format 8 of its own.
    EXPECT_EQ(Logged("CreateVertexDeclaration"), 4u);
    // Formats already met must reuse their declaration, so the count stays at 4 although two more
    // batches are drawn.
    Batch(31, kGrPointList, 1);
    Batch(0, kGrPointList, 1);
    EXPECT_EQ(Logged("CreateVertexDeclaration"), 4u);
}

// With these four attributes a vertex is 10 floats: position at 0, normal at 3, point size at 6,
// colour at 7 and texture coordinate at 8. Two vertices therefore give the 20 floats checked
// below. Attributes are current values that each GrVertex copies, so a setter affects the vertices
// after it and not the first one.
TEST_F(Gr, VerticesCarryTheAttributesTheirFormatAsks)
{
    GrColor(0x11223344); // before any batch: GrBegin resets it anyway
    GrBegin(kGrDiffuse | kGrNormal | kGrTexture | kGrPointSize, kGrPointList, true);
    GrVertex(1, 2, 3); // all defaults
    GrSetNormal(0, 0, 1);
    GrSetPointSize(4.0f);
    GrColorBytes(0x10, 0x20, 0x30, 0x40);
    GrTexCoord(0.5f, 0.25f);
    GrVertex(4, 5, 6);
    GrEnd();
    ASSERT_EQ(m_draws.size(), 1u);
    const GrDraw& d = m_draws[0];
    ASSERT_EQ(d.floats.size(), 20u);
    const std::vector<float> first = {1, 2, 3, 1, 0, 0, 1};
    EXPECT_EQ(std::vector<float>(d.floats.begin(), d.floats.begin() + 7), first);
    // The colour is compared as bits through Colour and kept out of the float vectors: 0xFFFFFFFF
    // read as a float is a NaN, which never equals itself.
    EXPECT_EQ(d.Colour(0, 7), 0xFFFFFFFFu);
    EXPECT_EQ(d.floats[8], 0.0f);
    EXPECT_EQ(d.floats[9], 0.0f);
    const std::vector<float> second = {4, 5, 6, 0, 0, 1, 4};
    EXPECT_EQ(std::vector<float>(d.floats.begin() + 10, d.floats.begin() + 17), second);
    // GrColorBytes takes red, green, blue, alpha and packs them with alpha on top, so 0x10, 0x20,
    // 0x30, 0x40 becomes 0x40102030.
    EXPECT_EQ(d.Colour(1, 7), 0x40102030u);
    EXPECT_EQ(d.floats[18], 0.5f);
    EXPECT_EQ(d.floats[19], 0.25f);

    // Attributes the format lacks are not taken.
    m_draws.clear();
    GrBegin(0, kGrPointList, true);
    GrColor(0xFF00FF00);
    GrTexCoord(1, 1);
    GrVertex(7, 8, 9);
    GrEnd();
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].floats, (std::vector<float>{7, 8, 9}));
}

// 1000 vertices force the array past its first capacity, and 500 complete lines mean that each
// vertex is drawn and can be checked. A regrowth that lost or misplaced earlier vertices would
// show as a wrong x or z at that index.
TEST_F(Gr, TheArrayGrowsKeepingEveryVertex)
{
    constexpr int kVertices = 1000; // past 32 vertices the first capacity holds
    Batch(kGrDiffuse | kGrTexture, kGrLineList, kVertices);
    ASSERT_EQ(m_draws.size(), 1u);
    ASSERT_EQ(m_draws[0].uElements, uint32_t(kVertices));
    for (int i = 0; i < kVertices; ++i) {
        const D3DXVECTOR3 p = m_draws[0].Position(size_t(i));
        ASSERT_EQ(p.x, float(i));
        ASSERT_EQ(p.z, float(3 * i));
    }
    // A later, smaller batch of a wider format reuses the array.
    m_draws.clear();
    Batch(0x1F, kGrLineList, 2);
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].Position(1).y, 2.0f);
}

// Unlike the colour, these flags survive GrBegin: they are set before the batch and still reach
// its pass. Turning the depth test off shows up as the comparison D3DCMP_ALWAYS, not as a disabled
// depth buffer, so writing depth remains a separate choice.
TEST_F(Gr, DepthAndBlendFlagsReachThePass)
{
    struct Case {
        bool bTest, bWrite, bBlend;
    };
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}, Case{true, false, true}}) {
        m_draws.clear();
        GrSetDepthTest(c.bTest);
        GrSetDepthWrite(c.bWrite);
        GrSetAlphaBlend(c.bBlend);
        Batch(kGrDiffuse, kGrLineList, 2);
        ASSERT_EQ(m_draws.size(), 1u);
        EXPECT_EQ(m_draws[0].uZFunc, uint32_t(c.bTest ? D3DCMP_LESSEQUAL : D3DCMP_ALWAYS));
        EXPECT_EQ(m_draws[0].uZWrite, uint32_t(c.bWrite));
        EXPECT_EQ(m_draws[0].uAlphaBlend, uint32_t(c.bBlend));
    }
    // The last case left the depth test on, so the false read next comes from the reset.
    // GrResetStateDepthWrite then leaves depth writes on with the test still off.
    EXPECT_FALSE(GrResetState());
    EXPECT_FALSE(GrGetDepthTest());
    GrResetStateDepthWrite();
    EXPECT_TRUE(GrGetDepthWrite());
    EXPECT_FALSE(GrGetDepthTest());
}

// The state is captured at GrBegin and restored at GrEnd, so even a change the caller makes inside
// the batch is undone. CW and GREATER differ from the Direct3D defaults, which means a return to
// defaults would fail here. The run with 0 vertices shows that the restore doesn't depend on
// anything being drawn.
TEST_F(Gr, EachBatchPutsTheDeviceStateBack)
{
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    for (int iVertices : {0, 3}) {
        GrBegin(kGrDiffuse, kGrTriangleList, true);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        for (int i = 0; i < iVertices; ++i) GrVertex(0, 0, 0);
        GrEnd();
        uint32_t uCull = 0, uZFunc = 0;
        m_pDevice->GetRenderState(D3DRS_CULLMODE, &uCull);
        m_pDevice->GetRenderState(D3DRS_ZFUNC, &uZFunc);
        EXPECT_EQ(uCull, uint32_t(D3DCULL_CW)) << iVertices;
        EXPECT_EQ(uZFunc, uint32_t(D3DCMP_GREATER)) << iVertices;
    }
    // A batch releases its state block when it ends; one left alive would pile up with each batch.
    EXPECT_EQ(m_pDevice->CountLive(Platform::D3D9::ResourceKind::StateBlock), 0u);

    // An end outside a batch neither draws again nor applies a released block.
    m_draws.clear();
    // The earlier batches restored CW, so CCW tells the two outcomes apart: a block applied again
    // by the stray GrEnd would bring CW back.
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    GrEnd();
    uint32_t uCull = 0;
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &uCull);
    EXPECT_EQ(uCull, uint32_t(D3DCULL_CCW));
    EXPECT_TRUE(m_draws.empty());
}

// With bUseEffect false the batch sets neither program nor declaration. The first batch leaves a
// declaration of three elements bound (position, colour, texture coordinate), and the second still
// draws with those three although its own format would have two.
TEST_F(Gr, WithoutTheEffectTheCallersBindingsStay)
{
    Batch(kGrDiffuse | kGrTexture, kGrLineList, 2); // leaves its program and declaration bound
    ASSERT_EQ(m_draws.size(), 1u);
    const std::vector<D3DVERTEXELEMENT9> bound = m_draws[0].elements;
    Batch(kGrDiffuse, kGrLineList, 2, false);
    ASSERT_EQ(m_draws.size(), 2u);
    EXPECT_EQ(m_draws[1].elements.size(), bound.size()); // the caller's, not format 1's
    m_draws.clear();
    m_pDevice->SetVertexDeclaration(nullptr);
    Batch(kGrDiffuse, kGrLineList, 2, false);
    EXPECT_TRUE(m_draws.empty()); // nothing bound to draw with
}

// A vertex or an end before any GrBegin must be ignored. The batch afterwards draws exactly 1
// vertex, which shows that the stray one wasn't kept and added to it.
TEST_F(Gr, NothingBeforeTheFirstBatch)
{
    GrShutdown();
    GrInit(m_pDevice);
    GrVertex(1, 1, 1);
    GrEnd();
    EXPECT_TRUE(m_draws.empty());
    Batch(0, kGrPointList, 1);
    ASSERT_EQ(m_draws.size(), 1u);
    EXPECT_EQ(m_draws[0].uElements, 1u);
}

// Random batches against a plain model of what each should draw.
TEST_F(Gr, RandomBatchesDrawWhatAModelExpects)
{
    // The fixed seed makes the run repeatable: a failing iBatch names the same batch next time.
    std::mt19937 random(60);
    for (int iBatch = 0; iBatch < 200; ++iBatch) {
        // Ranges from -4 to 35, so both ends of the clamp are exercised. The primitive type below
        // runs from 0 to 7, of which 0 and 7 draw nothing.
        const int32_t iFormat = int32_t(random() % 40) - 4;
        const int32_t iPrimitive = int32_t(random() % 8);
        const int iVertices = int(random() % 70);
        const int32_t iClamped = std::clamp(iFormat, 0, 31);
        std::vector<float> expected;
        // The model starts from the values GrBegin resets to: white, texture coordinate 0, size 1
        // and normal (1, 0, 0).
        uint32_t uColour = 0xFFFFFFFF;
        float u = 0, v = 0, size = 1, n[3] = {1, 0, 0};
        m_draws.clear();
        GrBegin(iFormat, iPrimitive, true);
        for (int i = 0; i < iVertices; ++i) {
            switch (random() % 4) {
            case 0: uColour = uint32_t(random()), GrColor(uColour); break;
            case 1: u = float(i), v = -float(i), GrTexCoord(u, v); break;
            case 2: n[0] = float(i), GrSetNormal(n[0], n[1], n[2]); size = float(i), GrSetPointSize(size); break;
            default: break;
            }
            if (!(iClamped & kGrDiffuse)) uColour = 0xFFFFFFFF;
            if (!(iClamped & kGrTexture)) u = v = 0;
            GrVertex(float(i), 0, 0);
            // Values are pushed in the order of the declaration: position, normal, point size,
            // colour, texture coordinate. A new attribute has to be added here in the same place
            // as in the vertex.
            expected.push_back(float(i)), expected.push_back(0), expected.push_back(0);
            if (iClamped & kGrNormal) expected.insert(expected.end(), n, n + 3);
            if (iClamped & kGrPointSize) expected.push_back(size);
            if (iClamped & kGrDiffuse) {
                float f;
                std::memcpy(&f, &uColour, 4);
                expected.push_back(f);
            }
            if (iClamped & kGrTexture) expected.push_back(u), expected.push_back(v);
        }
        GrEnd();
        // Indexed by the renderer's own primitive number, not by D3DPRIMITIVETYPE. The entries are
        // signed because n - 1 and n - 2 go negative for an empty batch, and the test below 1 then
        // catches them.
        const int64_t counts[8] = {0, iVertices / 2, iVertices - 1, iVertices / 3, iVertices - 2, iVertices - 2,
                                   iVertices, 0};
        if (counts[iPrimitive] < 1) {
            EXPECT_TRUE(m_draws.empty()) << iBatch;
            continue;
        }
        ASSERT_EQ(m_draws.size(), 1u) << iBatch;
        const size_t uPerVertex = GrFloatsPerVertex(iClamped);
        EXPECT_EQ(m_draws[0].uStride, 4 * uPerVertex);
        // The device reads only the vertices its primitives take.
        const size_t uTaken = m_draws[0].uElements * uPerVertex;
        ASSERT_LE(uTaken, expected.size());
        // Compares bytes, not floats, since a random colour may have the bit pattern of a NaN and
        // -float(0) is a negative zero.
        EXPECT_EQ(0, std::memcmp(m_draws[0].floats.data(), expected.data(), uTaken * 4)) << iBatch;
    }
}

} // namespace
