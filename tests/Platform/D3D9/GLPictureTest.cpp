// Pictures the GL back end draws, read back from a 64 x 64 target: exact
// for clears and point-sampled texels, within 1 for blends.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "Platform/D3D9/DXTDecode.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/Platform/D3D9/ScreenQuad.h"

using namespace DeviceTest;

namespace {

using Vertex = ScreenVertex;

// Draws small scenes through the GL back end on a 64 x 64 device and compares the pixels with
// worked-out colours, the CPU decoder's output or a stored picture. SetUp leaves a black target,
// depth 1, stencil 0, the colour program bound and a scene open, so a test can draw at once. Quads
// go out through the shared screen-quad helpers and come back through BackBufferTexel or
// BackBuffer. TearDown unbinds and releases the shared objects before the base class lets the
// device go.
class GLPicture : public DeviceFixture {
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be looked for here before the device is used.
        if (!m_pDevice || HasFatalFailure() || IsSkipped()) return;
        ASSERT_EQ(m_pDevice->CreateVertexDeclaration(kScreenVertexElements, &m_pDecl), D3D_OK);
        m_pColour = MakeProgram(kColourStage, {});
        // The one sampler, Diffuse, is fed by the texture that tests set on stage 0.
        m_pTextured = MakeProgram(kTextureStage, {"Diffuse"});
        m_pDevice->SetVertexDeclaration(m_pDecl);
        Use(m_pColour);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
        // The scene stays open for the test body. A test that resets the device ends it first and
        // begins another.
        ASSERT_EQ(m_pDevice->BeginScene(), D3D_OK);
    }
    void TearDown() override
    {
        if (m_pDevice) {
            m_pDevice->SetVertexDeclaration(nullptr);
            m_pDevice->SetProgram(nullptr);
            // SetUp may have stopped part way, so any of the three can still be null.
            for (IUnknown* p : std::initializer_list<IUnknown*>{m_pDecl, m_pColour, m_pTextured})
                if (p) p->Release();
        }
        // Runs last, because the objects released above belong to the device that this lets go.
        DeviceFixture::TearDown();
    }

    IProgram* MakeProgram(const char* szPixel, std::vector<std::string> samplers)
    {
        return MakeScreenProgram(m_pDevice, szPixel, std::move(samplers));
    }
    // The width and height are those of the current render target, so drawing into a 32 x 32
    // texture needs 32, 32 here.
    void Use(IProgram* pProgram, float fWidth = 64, float fHeight = 64)
    {
        UseScreenProgram(m_pDevice, pProgram, fWidth, fHeight);
    }
    void Quad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour)
    {
        DrawScreenQuad(m_pDevice, x0, y0, x1, y1, z, colour);
    }
    // The whole target, texel centres on the pixels.
    void FullQuad(D3DCOLOR colour = 0xFFFFFFFF) { Quad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, colour); }

    // The whole back buffer, row by row.
    std::vector<uint32_t> BackBuffer()
    {
        IDirect3DSurface9* pBack = nullptr;
        m_pDevice->GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t>& bytes = m_pDevice->ReadSurface(pBack);
        pBack->Release();
        // The size is fixed to match the 64 x 64 device of SetUp; a test that resets to another
        // size cannot use this.
        std::vector<uint32_t> picture(64 * 64);
        std::memcpy(picture.data(), bytes.data(), picture.size() * 4);
        return picture;
    }

    // Makes a one-level managed texture and returns it for the caller to release.
    IDirect3DTexture9* MakeTexture(D3DFORMAT format, uint32_t uWidth, uint32_t uHeight, const void* pBytes,
                                   size_t uSize)
    {
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(m_pDevice->CreateTexture(uWidth, uHeight, 1, 0, format, D3DPOOL_MANAGED, &pTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(pTexture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // One copy fills the level, so the bytes must be packed exactly as the level's rows or
        // blocks are, with no padding between them. uSize must not exceed the level.
        std::memcpy(locked.pBits, pBytes, uSize);
        pTexture->UnlockRect(0);
        return pTexture;
    }

    IDirect3DVertexDeclaration9* m_pDecl = nullptr;
    IProgram* m_pColour = nullptr;
    IProgram* m_pTextured = nullptr;
};

// In an ARGB word, shift 24 gives alpha, 16 red, 8 green and 0 blue.
int Channel(uint32_t argb, int iShift) { return int((argb >> iShift) & 0xFF); }

// Compares channel by channel, so a step of one in red is not taken for a difference of 65536 in
// the packed word.
void ExpectNear(uint32_t actual, uint32_t expected, int iTolerance = 1)
{
    for (int iShift : {0, 8, 16, 24})
        EXPECT_NEAR(Channel(actual, iShift), Channel(expected, iShift), iTolerance)
            << std::hex << "0x" << actual << " against 0x" << expected;
}

// One cull mode with one winding, and whether the triangle should then appear.
struct WindingCase {
    uint32_t uCull;
    bool bClockwise;
    bool bDrawn;
};

TEST_P(GLPicture, WindingAndCullModeDecideWhatIsDrawn)
{
    // Each mode names the winding it drops: D3DCULL_CCW keeps clockwise triangles and D3DCULL_CW
    // the others.
    const WindingCase cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_NONE, false, true}, {D3DCULL_CCW, true, true},
                                 {D3DCULL_CCW, false, false}, {D3DCULL_CW, true, false},  {D3DCULL_CW, false, true}};
    for (const WindingCase& c : cases) {
        // Only the colour is cleared. The depth of 0.5 left by an earlier case does no harm, as
        // the default less-or-equal test passes equal depths.
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, c.uCull);
        // Clockwise on the screen, whose y runs down.
        Vertex v[3] = {{10, 10, 0.5f, 0xFFFF0000, 0, 0}, {50, 10, 0.5f, 0xFFFF0000, 0, 0},
                       {10, 50, 0.5f, 0xFFFF0000, 0, 0}};
        // Exchanging two corners turns the winding round and leaves the covered area the same.
        if (!c.bClockwise) std::swap(v[1], v[2]);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex));
        // The slanted edge runs along x + y = 60, so pixel (20, 20) is well inside.
        EXPECT_EQ(BackBufferTexel(20, 20), c.bDrawn ? 0xFFFF0000u : 0xFF000000u)
            << "cull " << c.uCull << (c.bClockwise ? " clockwise" : " counter-clockwise");
    }
}

TEST_P(GLPicture, PixelCentresAreDirect3D9s)
{
    // Edges half a pixel off the integers: pixels 10 to 19 have their centres inside.
    Quad(9.5f, 9.5f, 19.5f, 19.5f, 0.5f, 0xFF00FF00);
    // Pixel centres sit on whole numbers: 9 lies before the edge at 9.5 and 20 after the edge at
    // 19.5.
    EXPECT_EQ(BackBufferTexel(9, 9), 0xFF000000u);
    EXPECT_EQ(BackBufferTexel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(BackBufferTexel(19, 19), 0xFF00FF00u);
    EXPECT_EQ(BackBufferTexel(20, 20), 0xFF000000u);
}

// Corners in whole pixels, with x1 and y1 exclusive: {10, 20, 30, 40} should fill columns 10 to 29
// and rows 20 to 39.
struct EdgeCase {
    uint32_t x0, y0, x1, y1;
};

// Edges on the integers run through pixel centres: Direct3D 9 draws a centre
// on a top or left edge and leaves one on a bottom or right edge.
TEST_P(GLPicture, EdgesThroughPixelCentresFollowTheTopLeftRule)
{
    // The whole target, an inner rectangle, the first and the last pixel alone, and a strip one
    // column wide. The thin ones vanish or double if the rule is off by one.
    const EdgeCase cases[] = {{0, 0, 64, 64}, {10, 20, 30, 40}, {0, 0, 1, 1}, {63, 63, 64, 64}, {5, 0, 6, 64}};
    for (const EdgeCase& c : cases) {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        Quad(float(c.x0), float(c.y0), float(c.x1), float(c.y1), 0.5f, 0xFF00FF00);
        // Read once for each case, since every BackBufferTexel call reads the surface anew and
        // there are 4096 pixels to check.
        const std::vector<uint32_t> picture = BackBuffer();
        for (uint32_t y = 0; y < 64; ++y) {
            for (uint32_t x = 0; x < 64; ++x) {
                const bool bInside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                // ASSERT stops at the first wrong pixel instead of reporting thousands.
                ASSERT_EQ(picture[y * 64 + x], bInside ? 0xFF00FF00u : 0xFF000000u)
                    << "pixel " << x << ", " << y << " of the quad " << c.x0 << ", " << c.y0 << " to " << c.x1
                    << ", " << c.y1;
            }
        }
    }
}

// Over the whole target with texture corners 0 and 1, each pixel centre falls
// on its texel's top-left corner, which point sampling takes as that texel.
TEST_P(GLPicture, ATextureDrawnOneToOneShowsEachTexelOnItsPixel)
{
    std::vector<uint32_t> texels(64 * 64);
    // Red carries x and green carries y, each times 4, so no two texels are alike and a shifted
    // picture shows at once. Texel (3, 5) is 0xFF0C1418: 3 * 4, 5 * 4 and (3 ^ 5) * 4.
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x) texels[y * 64 + x] = 0xFF000000u | x << 18 | y << 10 | (x ^ y) << 2;
    IDirect3DTexture9* pTexture = MakeTexture(D3DFMT_A8R8G8B8, 64, 64, texels.data(), texels.size() * 4);
    Use(m_pTextured);
    m_pDevice->SetTexture(0, pTexture);
    Quad(0, 0, 64, 64, 0.5f, 0xFFFFFFFF);
    const std::vector<uint32_t> picture = BackBuffer();
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            ASSERT_EQ(picture[y * 64 + x], texels[y * 64 + x]) << "pixel " << x << ", " << y;
    m_pDevice->SetTexture(0, nullptr);
    pTexture->Release();
}

TEST_P(GLPicture, DepthTestsAndBiases)
{
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    Quad(0, 0, 32, 32, 0.5f, 0xFFFF0000);
    // Farther than the 0.5 already stored, so it must leave the red alone. Under D3DCMP_GREATER
    // below, the same quad passes.
    Quad(0, 0, 32, 32, 0.7f, 0xFF00FF00);
    EXPECT_EQ(BackBufferTexel(8, 8), 0xFFFF0000u) << "less-or-equal keeps the nearer";
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    Quad(0, 0, 32, 32, 0.7f, 0xFF00FF00);
    EXPECT_EQ(BackBufferTexel(8, 8), 0xFF00FF00u);

    // The same depth again fails "less" unless a bias moves it nearer; the bias is a
    // fraction of the depth range whatever the depth format.
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    // This quarter is untouched and still holds the cleared depth of 1, so the first quad passes
    // "less" at 0.5.
    Quad(32, 32, 64, 64, 0.5f, 0xFFFF0000);
    Quad(32, 32, 64, 64, 0.5f, 0xFF0000FF);
    EXPECT_EQ(BackBufferTexel(40, 40), 0xFFFF0000u);
    const float fBias = -0.0001f;
    uint32_t uBias;
    // SetRenderState takes a 32-bit word, so the float's bits are copied. A plain conversion of
    // -0.0001 would give 0 and no bias.
    std::memcpy(&uBias, &fBias, 4);
    m_pDevice->SetRenderState(D3DRS_DEPTHBIAS, uBias);
    // The bias brings 0.5 to 0.4999, which is now less than the stored 0.5.
    Quad(32, 32, 64, 64, 0.5f, 0xFF0000FF);
    EXPECT_EQ(BackBufferTexel(40, 40), 0xFF0000FFu);
}

TEST_P(GLPicture, BlendingAndTheAlphaTest)
{
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    Quad(0, 0, 32, 64, 0.5f, 0x80FFFFFF);
    // The source weight is 128/255. White over black gives 128 (0x80) in each colour; alpha gives
    // 128 * 128/255 + 127, about 191, which is 0xBF and within 1 of 0xC0.
    ExpectNear(BackBufferTexel(8, 8), 0xC0808080u);
    // Blending goes off so that the alpha-test quads below write their colours unmixed.
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);

    m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    m_pDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    m_pDevice->SetRenderState(D3DRS_ALPHAREF, 0x80);
    // An alpha equal to the reference is not greater, so this quad is dropped; 0x81 in the next
    // one is the smallest alpha that passes.
    Quad(32, 0, 64, 32, 0.5f, 0x80FF0000);
    Quad(32, 32, 64, 64, 0.5f, 0x81FF0000);
    EXPECT_EQ(BackBufferTexel(40, 8), 0xFF000000u);
    EXPECT_EQ(BackBufferTexel(40, 40), 0x81FF0000u);
}

// The fading pass marks what it draws with the reference; a later draw can
// be kept to those pixels, or away from them.
TEST_P(GLPicture, TheStencilKeepsWhatTheMarkedPassDrew)
{
    m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 1);
    m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    m_pDevice->SetRenderState(D3DRS_STENCILREF, 1);
    // Marks the left half with 1. The right half keeps the 0 that SetUp cleared it to.
    Quad(0, 0, 32, 64, 0.5f, 0xFFFF0000);
    // With KEEP, the two full quads that follow test the marks without changing them.
    m_pDevice->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    // The full quads have the same depth as the marked pass; letting every depth through leaves
    // the stencil alone to decide.
    m_pDevice->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    FullQuad(0xFF00FF00);
    EXPECT_EQ(BackBufferTexel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(BackBufferTexel(40, 8), 0xFF000000u);
    // The test is now turned round: the right half, where 0 differs from 1, takes the blue and the
    // left keeps its green.
    m_pDevice->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_NOTEQUAL);
    FullQuad(0xFF0000FF);
    EXPECT_EQ(BackBufferTexel(8, 8), 0xFF00FF00u);
    EXPECT_EQ(BackBufferTexel(40, 8), 0xFF0000FFu);
    // Off, the stencil holds nothing back.
    m_pDevice->SetRenderState(D3DRS_STENCILENABLE, 0);
    FullQuad(0xFFFFFFFF);
    // The stencil refused this pixel in the blue pass, so white here shows that the test is off.
    EXPECT_EQ(BackBufferTexel(8, 8), 0xFFFFFFFFu);
}

TEST_P(GLPicture, ColourAndShort4Inputs)
{
    // Unnormalised 16-bit positions and a colour word, as packed meshes give them.
    struct Packed {
        // Four shorts fill bytes 0 to 7, which puts the colour at offset 8, as the elements below
        // declare.
        int16_t x, y, z, w;
        D3DCOLOR colour;
    };
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_SHORT4, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 8, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          D3DDECL_END};
    IDirect3DVertexDeclaration9* pDecl = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexDeclaration(elements, &pDecl), D3D_OK);
    m_pDevice->SetVertexDeclaration(pDecl);
    // The corners run past the target, and clipping cuts them off. Were the shorts normalised, 200
    // would shrink to about 0.006 and pixel (5, 5) would stay black.
    const Packed v[3] = {{0, 0, 0, 0, 0xFF336699}, {200, 0, 0, 0, 0xFF336699}, {0, 200, 0, 0, 0xFF336699}};
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Packed));
    // Red, green and blue all differ, so a colour read in the wrong byte order would show.
    EXPECT_EQ(BackBufferTexel(5, 5), 0xFF336699u);
    // The shared declaration goes back before pDecl is released.
    m_pDevice->SetVertexDeclaration(m_pDecl);
    pDecl->Release();
}

// A texture of 4 x 4 texels drawn over 16 x 16 pixels, point-sampled: each
// texel covers a 4 x 4 block.
TEST_P(GLPicture, PointSampledTexelsLandOnTheirPixels)
{
    uint32_t texels[16];
    // Red climbs by 16 with each texel while blue falls by 16: texel 5 is 0xFF5000A0.
    for (uint32_t i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 0x10u) << 16 | (0xF0u - i * 0x10u);
    IDirect3DTexture9* pTexture = MakeTexture(D3DFMT_A8R8G8B8, 4, 4, texels, sizeof texels);
    Use(m_pTextured);
    m_pDevice->SetTexture(0, pTexture);
    Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0.5f, 0xFFFFFFFF);
    // Whole-number division finds the texel: pixel (6, 9) gives 9 / 4 * 4 + 6 / 4, which is texel
    // 9.
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x) ASSERT_EQ(BackBufferTexel(x, y), texels[y / 4 * 4 + x / 4]) << x << ", " << y;
    m_pDevice->SetTexture(0, nullptr);
    pTexture->Release();
}

// One 4 x 4 block and the colours expected at two texels of its first row.
struct BlockCase {
    D3DFORMAT format;
    std::vector<uint8_t> block;
    uint32_t uTexel0;   // texel (0, 0) as ARGB
    uint32_t uProbeX;   // and the texel (x, 0)
    uint32_t uProbe;
};

// Red and blue run from 0 to 31 and green from 0 to 63. Nothing is masked, so a larger value
// spills into its neighbour.
uint16_t Rgb565(uint32_t r, uint32_t g, uint32_t b) { return uint16_t(r << 11 | g << 5 | b); }

// Two colours, then 2 bits for each texel, all low byte first. The order of the colours picks the
// form: c0 above c1 gives four opaque colours, otherwise three and a transparent black. DXT3 and
// DXT5 carry the same eight bytes after their alpha.
std::vector<uint8_t> Dxt1Block(uint16_t c0, uint16_t c1, uint32_t uIndices)
{
    return {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(uIndices), uint8_t(uIndices >> 8),
            uint8_t(uIndices >> 16), uint8_t(uIndices >> 24)};
}

TEST_P(GLPicture, CompressedAndFloatTexturesReadAsDirect3D9ReadsThem)
{
    // Pure red packs to 0xF800 and pure blue to 0x001F, so red first gives the four-colour form
    // and blue first the three-colour one.
    const uint16_t red = Rgb565(31, 0, 0), blue = Rgb565(0, 0, 31);
    // Row 0: texel 0 takes colour index 0, texel 1 index 3 (transparent in the
    // three-colour form), texel 3 index 1.
    const uint32_t uIndices = 3u << 2 | 1u << 6;
    // Eight bytes of alpha come before the colours. A 4-bit alpha widens by 17, so texel 3's 10
    // reads as 170, the 0xAA expected below.
    std::vector<uint8_t> dxt3(8, 0);
    dxt3[0] = 0x0F, dxt3[1] = 0xA0;  // alpha 4 bits a texel: texel 0 is 15, texel 3 is 10
    const std::vector<uint8_t> dxt3Colour = Dxt1Block(red, blue, uIndices);
    dxt3.insert(dxt3.end(), dxt3Colour.begin(), dxt3Colour.end());
    // 255 is above 0, which picks the form with eight alpha values. Indices take 3 bits each from
    // byte 2 on.
    std::vector<uint8_t> dxt5 = {0xFF, 0x00, 0, 0, 0, 0, 0, 0};  // alpha 255 and 0, texel indices 0 (255)
    dxt5[2] = 0x00, dxt5[3] = 0x02;  // texel 3 takes alpha index 1 (0): bits 9 to 11
    dxt5.insert(dxt5.end(), dxt3Colour.begin(), dxt3Colour.end());
    // The probe is texel 3, blue by index 1, except in the second case. There texel 1 has index 3,
    // which the three-colour form turns into transparent black.
    const BlockCase cases[] = {
        {D3DFMT_DXT1, Dxt1Block(red, blue, uIndices), 0xFFFF0000, 3, 0xFF0000FF},
        {D3DFMT_DXT1, Dxt1Block(blue, red, uIndices), 0xFF0000FF, 1, 0x00000000},  // punch-through
        {D3DFMT_DXT3, dxt3, 0xFFFF0000, 3, 0xAA0000FF},
        {D3DFMT_DXT5, dxt5, 0xFFFF0000, 3, 0x000000FF},
    };
    Use(m_pTextured);
    for (const BlockCase& c : cases) {
        IDirect3DTexture9* pTexture = MakeTexture(c.format, 4, 4, c.block.data(), c.block.size());
        m_pDevice->SetTexture(0, pTexture);
        Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFF);
        EXPECT_EQ(BackBufferTexel(0, 0), c.uTexel0) << "format " << std::hex << c.format;
        EXPECT_EQ(BackBufferTexel(c.uProbeX, 0), c.uProbe) << "format " << std::hex << c.format;
        m_pDevice->SetTexture(0, nullptr);
        pTexture->Release();
    }

    const float value = 0.25f;
    IDirect3DTexture9* pFloat = MakeTexture(D3DFMT_R32F, 1, 1, &value, sizeof value);
    m_pDevice->SetTexture(0, pFloat);
    Quad(-0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFF);
    // 0.25 * 255 is 63.75, stored as 0x40. Direct3D 9 reads the channels that R32F lacks as 1,
    // where plain GL would give 0 for green and blue.
    ExpectNear(BackBufferTexel(1, 1), 0xFF40FFFFu);
    m_pDevice->SetTexture(0, nullptr);
    pFloat->Release();
}

// Blocks of every colour and alpha form, drawn point-sampled: what the
// driver's S3TC (or our decoder, on the other road) shows is what the CPU
// decoder makes, within the rounding of the interpolated entries.
TEST_P(GLPicture, DxtTexturesDrawAsTheCpuDecoderDecodesThem)
{
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        // 16 x 16 texels make 16 blocks: 128 bytes for DXT1 and 256 for the other two.
        std::vector<uint8_t> blocks(size_t(16) * BytesPerBlock(format));
        // A fixed seed, set again for each format, makes the same blocks on every run, so a
        // failure can be repeated.
        uint32_t uSeed = 12345;
        // Takes bits 16 to 23 of the state, since the lowest bits of such a generator repeat after
        // a few steps. The unsigned product wraps by design.
        for (uint8_t& b : blocks) b = uint8_t((uSeed = uSeed * 1103515245u + 12345u) >> 16);
        // Both colour forms of DXT1 and both alpha forms of DXT5.
        blocks[0] = 0x00, blocks[1] = 0xF8;
        // Low byte first, bytes 0 and 1 make 0xF800 and bytes 8 and 9 make 0x001F, the first
        // colours of DXT1's blocks 0 and 1. In DXT5, bytes 0 and 1 are the alpha ends 0 and 248 of
        // block 0, and a first end that is not the greater selects the form with fixed 0 and 255.
        blocks[8] = 0x1F, blocks[9] = 0x00;
        std::vector<uint8_t> rgba(16 * 16 * 4);
        ASSERT_TRUE(DecodeDXT(format, blocks.data(), 16, 16, rgba.data()));
        IDirect3DTexture9* pTexture = MakeTexture(format, 16, 16, blocks.data(), blocks.size());
        Use(m_pTextured);
        m_pDevice->SetTexture(0, pTexture);
        Quad(-0.5f, -0.5f, 15.5f, 15.5f, 0.5f, 0xFFFFFFFF);
        for (uint32_t y = 0; y < 16; ++y) {
            for (uint32_t x = 0; x < 16; ++x) {
                const uint8_t* p = &rgba[(y * 16 + x) * 4];
                // The decoder writes bytes as red, green, blue, alpha; they are packed here to
                // match the target's words. 10 20 30 FF becomes 0xFF102030.
                const uint32_t uExpected = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                // ExpectNear reports its own line, so the trace says which format and texel
                // failed.
                SCOPED_TRACE(testing::Message() << "format " << std::hex << format << std::dec << " texel " << x
                                                << ", " << y);
                ExpectNear(BackBufferTexel(x, y), uExpected, 2);
            }
        }
        m_pDevice->SetTexture(0, nullptr);
        pTexture->Release();
    }
}

TEST_P(GLPicture, RenderToTexture_StretchRect_AndTheResolve)
{
    IDirect3DTexture9* pTarget = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pTarget,
                                       nullptr),
              D3D_OK);
    IDirect3DSurface9* pLevel = nullptr;
    pTarget->GetSurfaceLevel(0, &pLevel);
    IDirect3DSurface9* pBack = nullptr;
    m_pDevice->GetBackBuffer(0, 0, 0, &pBack);

    // Draw into the texture, then draw the texture onto the back buffer.
    m_pDevice->SetRenderTarget(0, pLevel);
    // Nothing in this test binds a depth surface again, so no later quad is held back by an
    // earlier one, and the multisampled target is not paired with a depth surface of another
    // sample count.
    m_pDevice->SetDepthStencilSurface(nullptr);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    Use(m_pColour, 32, 32);
    // Yellow covers the left 16 of 32 columns; the rest stays blue.
    Quad(0, 0, 16, 32, 0.5f, 0xFFFFFF00);
    m_pDevice->SetRenderTarget(0, pBack);
    // Back to the 64 x 64 size along with the other program; left at 32, the quad would be scaled
    // for the wrong target.
    Use(m_pTextured);
    m_pDevice->SetTexture(0, pTarget);
    FullQuad();
    // The texture leaves the sampler before StretchRect writes to its level.
    m_pDevice->SetTexture(0, nullptr);
    // Drawn at twice its size, pixel 4 shows texel 2 from the yellow half and pixel 60 shows texel
    // 30 from the blue.
    EXPECT_EQ(BackBufferTexel(4, 4), 0xFFFFFF00u);
    EXPECT_EQ(BackBufferTexel(60, 60), 0xFF0000FFu);

    // Back buffer to texture, then read back through system memory.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    // Null rectangles take both surfaces whole, so 64 x 64 shrinks to 32 x 32. The source is one
    // colour, so linear filtering cannot change the value.
    ASSERT_EQ(m_pDevice->StretchRect(pBack, nullptr, pLevel, nullptr, D3DTEXF_LINEAR), D3D_OK);
    IDirect3DSurface9* pSystem = nullptr;
    ASSERT_EQ(m_pDevice->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pSystem, nullptr),
              D3D_OK);
    // The destination has to be in system memory and match the target's size and format.
    ASSERT_EQ(m_pDevice->GetRenderTargetData(pLevel, pSystem), D3D_OK);
    EXPECT_EQ(Texel(pSystem, 31, 31), 0xFF00FF00u);

    // A multisampled target resolves into a plain one.
    IDirect3DSurface9* pMultisampled = nullptr;
    ASSERT_EQ(m_pDevice->CreateRenderTarget(32, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONMASKABLE, 3, 0, &pMultisampled,
                                            nullptr),
              D3D_OK);
    m_pDevice->SetRenderTarget(0, pMultisampled);
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF804020, 1.0f, 0);
    Use(m_pColour, 32, 32);
    Quad(0, 0, 8, 8, 0.5f, 0xFFFFFFFF);
    ASSERT_EQ(m_pDevice->StretchRect(pMultisampled, nullptr, pLevel, nullptr, D3DTEXF_NONE), D3D_OK);
    ASSERT_EQ(m_pDevice->GetRenderTargetData(pLevel, pSystem), D3D_OK);
    // Both probes lie away from the quad's edge at 8, so all samples of each pixel agree and the
    // resolved colour is exact.
    EXPECT_EQ(Texel(pSystem, 4, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(pSystem, 20, 20), 0xFF804020u);

    // Puts the back buffer in place again, so the multisampled surface is no longer the current
    // target when it is released.
    m_pDevice->SetRenderTarget(0, pBack);
    for (IUnknown* p : std::initializer_list<IUnknown*>{pMultisampled, pSystem, pBack, pLevel, pTarget}) p->Release();
}

TEST_P(GLPicture, ClipPlaneZeroCutsInClipSpace)
{
    const float plane[4] = {1, 0, 0, 0};  // keeps x >= 0 of clip space: the right half
    m_pDevice->SetClipPlane(0, plane);
    // The value is a bit mask, one bit for each plane: 1 turns on plane 0.
    m_pDevice->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    FullQuad(0xFFFFFFFF);
    // Pixel 16 is at 16 / 32 - 1 = -0.5 in clip space and is cut; pixel 48 is at +0.5 and stays.
    EXPECT_EQ(BackBufferTexel(16, 32), 0xFF000000u);
    EXPECT_EQ(BackBufferTexel(48, 32), 0xFFFFFFFFu);
}

TEST_P(GLPicture, ManagedTexturesDrawAfterALoss)
{
    const uint32_t texel = 0xFF123456;
    IDirect3DTexture9* pTexture = MakeTexture(D3DFMT_X8R8G8B8, 1, 1, &texel, sizeof texel);
    // Closes the scene that SetUp opened, before the device is lost and reset.
    m_pDevice->EndScene();
    m_pDevice->SetVertexDeclaration(nullptr);
    m_pDevice->SetProgram(nullptr);
    m_pDevice->LoseDevice();
    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    // The texture, the declaration and the programs were made before the loss and are used again
    // below without being filled or built anew.
    ASSERT_EQ(m_pDevice->Reset(&params), D3D_OK);
    m_pDevice->SetVertexDeclaration(m_pDecl);
    Use(m_pTextured);
    m_pDevice->SetTexture(0, pTexture);
    // The picture after a Reset is not one to rely on, so colour and depth are cleared before the
    // draw.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    m_pDevice->BeginScene();
    FullQuad();
    EXPECT_EQ(BackBufferTexel(30, 30), 0xFF123456u);
    m_pDevice->SetTexture(0, nullptr);
    pTexture->Release();
}

// The golden picture: 64 rows of 64 ARGB words, little-endian.
std::vector<uint32_t> ReadGolden(const std::string& strPath)
{
    std::ifstream file(strPath, std::ios::binary);
    std::vector<uint32_t> texels(64 * 64);
    // A missing file, or one shorter than 16384 bytes, gives an empty vector, which the caller's
    // size check reports with the path.
    if (!file.read(reinterpret_cast<char*>(texels.data()), std::streamsize(texels.size() * 4))) return {};
    return texels;
}

TEST_P(GLPicture, ASceneMatchesItsGoldenPicture)
{
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    const Vertex fan[4] = {{32, 4, 0.5f, 0xFFFF0000, 0, 0}, {60, 32, 0.5f, 0xFF00FF00, 0, 0},
                           {32, 60, 0.5f, 0xFF0000FF, 0, 0}, {4, 32, 0.5f, 0xFFFFFFFF, 0, 0}};
    // The fan makes triangles 0, 1, 2 and 0, 2, 3: a diamond split down the middle, with a colour
    // at each corner blending across it.
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, sizeof(Vertex));
    const std::vector<uint32_t> picture = BackBuffer();

    const char* szData = std::getenv("VL_TEST_DATA");
    // Without the variable the test fails rather than skips.
    ASSERT_NE(szData, nullptr) << "VL_TEST_DATA names tests/data";
    const std::string strGolden = std::string(szData) + "/Platform/D3D9/gouraud-diamond.argb";
    // With this set, the picture just drawn replaces the stored one and is then compared with
    // itself.
    if (std::getenv("VL_WRITE_GOLDEN")) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before ReadGolden opens it.
        std::ofstream(strGolden, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size() * 4));
    }
    const std::vector<uint32_t> golden = ReadGolden(strGolden);
    // The loop below indexes both pictures by one counter, so unequal sizes must stop the test
    // here.
    ASSERT_EQ(golden.size(), picture.size()) << strGolden;
    int iWorst = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        for (int iShift : {0, 8, 16, 24})
            iWorst = std::max(iWorst, std::abs(Channel(picture[i], iShift) - Channel(golden[i], iShift)));
    // The largest difference in any channel of any pixel may be 2, which leaves room for drivers
    // that round interpolated colours differently.
    EXPECT_LE(iWorst, 2);
}

// Every test runs twice: once with the GL back end's usual road for DXT and once with bDecodeDXT
// set, where it decodes the blocks itself.
INSTANTIATE_TEST_SUITE_P(Backend, GLPicture, ::testing::Values("gl", "glCpuDxt"), BackendName);

} // namespace
