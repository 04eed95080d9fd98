// Frames drawn by the GL back end offscreen, through render hooks, read
// back and compared with small golden pictures in tests/data (ARGB words,
// little-endian, row by row; VL_WRITE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxGr.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "tests/GFX/FrameFixture.h"

using namespace GFX;
using namespace FrameTest;

namespace {

using Picture = std::vector<uint32_t>;

int Channel(uint32_t u, int iShift)
{
    return static_cast<int>((u >> iShift) & 0xFF);
}

Picture ReadPicture(IDirect3DSurface9* pSurface, size_t uTexels)
{
    const std::vector<uint8_t>& bytes = static_cast<Platform::D3D9::CDevice9*>(g_pD3DDevice)->ReadSurface(pSurface);
    Picture picture(uTexels);
    if (bytes.size() >= uTexels * 4) std::memcpy(picture.data(), bytes.data(), uTexels * 4);
    // The colour alone: the targets' alpha is not drawn for.
    for (uint32_t& u : picture) u |= 0xFF000000u;
    return picture;
}

// The largest difference of a colour channel from the golden picture.
int WorstDifference(const Picture& picture, const std::string& strName)
{
    const char* szData = std::getenv("VL_TEST_DATA");
    if (!szData) return 256;
    const std::string strGolden = std::string(szData) + "/GFX/Scene/" + strName;
    if (std::getenv("VL_WRITE_GOLDEN"))
        std::ofstream(strGolden, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), std::streamsize(picture.size() * 4));
    Picture golden(picture.size());
    std::ifstream file(strGolden, std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(golden.data()), std::streamsize(golden.size() * 4))) return 256;
    int iWorst = 0;
    for (size_t i = 0; i < picture.size(); ++i)
        for (int iShift : {0, 8, 16})
            iWorst = std::max(iWorst, std::abs(Channel(picture[i], iShift) - Channel(golden[i], iShift)));
    return iWorst;
}

// A quad upright in the plane y = 0 from (x0, z0) to (x1, z1), in metres.
void UprightQuad(float x0, float z0, float x1, float z1, uint32_t uColour)
{
    GrBegin(kGrDiffuse, kGrTriangleStrip, true);
    GrColor(uColour);
    GrVertex(x0, 0, z1);
    GrVertex(x1, 0, z1);
    GrVertex(x0, 0, z0);
    GrVertex(x1, 0, z0);
    GrEnd();
}

// In clip space: the current context's view and projection made identity.
void FlatQuad(float x0, float x1, float z, uint32_t uColour)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    GetCurrentRenderContext()->SetMatrix(kMatView, identity);
    GetCurrentRenderContext()->SetMatrix(kMatProjection, identity);
    GrBegin(kGrDiffuse, kGrTriangleStrip, true);
    GrColor(uColour);
    GrVertex(x0, 0.5f, z);
    GrVertex(x1, 0.5f, z);
    GrVertex(x0, -0.5f, z);
    GrVertex(x1, -0.5f, z);
    GrEnd();
}

// Draws at the end of each scene's opaque part, as the test says.
class DrawHook : public TOK::IRenderHook {
public:
    std::function<void(RenderView&)> draw;
    // The back buffer before the present clears it.
    Picture mainPicture;

    void OnRender(int32_t iPoint) override
    {
        RenderView* pView = g_pEngine->GetCurrentView();
        if (iPoint == TOK::kRenderPointSceneOpaque && pView && draw) {
            GrResetState();
            GrSetDepthTest(true);
            GrSetDepthWrite(true);
            draw(*pView);
            GrResetState();
        }
        if (iPoint == TOK::kRenderPointMainPass) {
            IDirect3DSurface9* pBack = nullptr;
            g_pD3DDevice->GetBackBuffer(0, 0, 0, &pBack);
            mainPicture = ReadPicture(pBack, g_d3dpp.BackBufferWidth * g_d3dpp.BackBufferHeight);
            pBack->Release();
        }
    }
};

class SceneGL : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        CopyShaders();
        std::string strWhy;
        if (!Start("gl", strWhy, 64, 64)) {
            if (std::getenv("CI")) FAIL() << "no GL 4.5 context under CI: " << strWhy;
            GTEST_SKIP() << "no GL 4.5 context: " << strWhy;
        }
        m_pEngine->AddHook(&m_draw);
    }
    void TearDown() override
    {
        if (m_pEngine) m_pEngine->RemoveHook(&m_draw);
        FrameFixture::TearDown();
    }

    DrawHook m_draw;
};

// Two quads facing the camera across the water plane z = 10.5: the
// reflection keeps the one above it and clips the one below, unless the
// clip plane is lowered below both.
TEST_F(SceneGL, TheReflectionClipsWhatLiesBelowTheWater)
{
    RecordTerrain(GetFrameSubsystems());
    GetRenderSettingsState().switches.bWaterReflection = true;
    g_fWaterLevel = 10.0f;
    m_draw.draw = [](RenderView& view) {
        if (!view.Is(kViewIsReflection)) return;
        UprightQuad(-10, 11, -1, 15, 0xFFFF0000);
        UprightQuad(1, 6, 10, 10, 0xFF00FF00);
    };
    for (const float fOffset : {0.0f, 8.0f}) {
        Override offset(g_varWaterClipPlaneOffset, fOffset);
        m_pEngine->RenderFrame(0);
        const RenderTarget* pTarget = m_pEngine->GetDevice()->GetRenderTarget(m_pEngine->GetReflectionTarget());
        ASSERT_NE(pTarget, nullptr);
        IDirect3DSurface9* pSurface = pTarget->AcquireColourSurface();
        ASSERT_NE(pSurface, nullptr);
        const Picture picture = ReadPicture(pSurface, 32 * 32);
        pSurface->Release();
        const auto count = [&](uint32_t uColour) { return std::count(picture.begin(), picture.end(), uColour); };
        EXPECT_GT(count(0xFFFF0000u), 20) << "above the water";
        if (fOffset == 0.0f) {
            EXPECT_EQ(count(0xFF00FF00u), 0) << "below the water";
            EXPECT_LE(WorstDifference(picture, "reflection-clip.argb"), 2);
        } else {
            EXPECT_GT(count(0xFF00FF00u), 20) << "above the lowered plane";
        }
    }
}

// Quads at depths 0.6 and 0.95 under the depth display: bands 1 and 7, the
// cleared depth the last band, 255.
TEST_F(SceneGL, TheDepthDisplayShowsBandsOfDepth)
{
    Override depth(g_varShowDepthBuffer, 1);
    m_draw.draw = [](RenderView&) {
        FlatQuad(-0.9f, -0.1f, 0.6f, 0xFFFF0000);
        FlatQuad(0.1f, 0.9f, 0.95f, 0xFF0000FF);
    };
    m_pEngine->RenderFrame(0);
    const Picture& picture = m_draw.mainPicture;
    ASSERT_EQ(picture.size(), 64u * 64u);
    const auto at = [&](uint32_t x, uint32_t y) { return picture[y * 64 + x]; };
    EXPECT_EQ(at(16, 32), 0xFF010101u);
    EXPECT_EQ(at(48, 32), 0xFF070707u);
    EXPECT_EQ(at(32, 4), 0xFFFFFFFFu);
    EXPECT_LE(WorstDifference(picture, "depth-bands.argb"), 2);
}

} // namespace
