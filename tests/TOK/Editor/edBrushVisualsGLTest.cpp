// The brush visuals drawn by the GL back end offscreen over a small hill,
// against golden pictures: each footprint style and the height grid's wire
// with a terrain box round it.
#include "TOK/Editor/edBrushVisuals.h"

#include <cmath>

#include "tests/GFX/GoldenPicture.h"
#include "tests/TOK/Editor/TerrainDrawFixture.h"

namespace {

using namespace EDIT;

class BrushVisualsGL : public TerrainDrawFixture {
protected:
    void SetUp() override
    {
        StartGr("gl");
        if (!m_pDevice || IsSkipped() || HasFatalFailure()) return;
        StartTerrain();
        // A hill of 2 metres in the middle of the 16 x 16 metre map.
        for (int32_t y = 0; y < 9; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                const int32_t d2 = (x - 4) * (x - 4) + (y - 4) * (y - 4);
                m_terrain.m_pHeight[size_t(y) * 9 + size_t(x)] = uint16_t(1000 + std::max(0, 200 - 12 * d2));
            }
        // Seen from the south and above: x across, y and height up the picture.
        D3DXMATRIX view, identity;
        D3DXMatrixIdentity(&identity);
        D3DXMatrixIdentity(&view);
        view.m[0][0] = 1.0f / 9.0f;
        view.m[1][1] = 1.0f / 12.0f;
        view.m[2][1] = 1.0f / 12.0f;
        view.m[2][2] = 0.0f;
        view.m[3][0] = -8.0f / 9.0f;
        view.m[3][1] = -1.5f;
        view.m[3][2] = 0.5f;
        m_context.SetMatrix(GFX::kMatView, view);
        m_context.SetMatrix(GFX::kMatProjection, identity);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    }

    void ExpectPicture(const char* szName)
    {
        m_pDevice->EndScene();
        for (const std::string& m : m_pDevice->Messages()) ADD_FAILURE() << m;
        ExpectBackBufferMatchesGolden(*m_pDevice, std::string("TOK/Editor/") + szName, 8);
        m_pDevice->BeginScene();
    }
};

TEST_F(BrushVisualsGL, EachFootprintStyleOverTheHill)
{
    struct Case {
        const char* szGolden;
        FootprintStyle style;
        int32_t iInner, iStep;
    };
    for (const Case& c : {
             Case{"footprint-terrain-type.argb", kTerrainTypeFootprint, 500, 200},
             Case{"footprint-set-height.argb", kSetHeightFootprint, 250, 200},
             Case{"footprint-change-height.argb", kChangeHeightFootprint, 250, 200},
             Case{"footprint-smooth.argb", kSmoothFootprint, 500, 200},
             Case{"footprint-delete.argb", kDeleteFootprint, 500, 100},
             Case{"footprint-place.argb", kPlaceFootprint, 500, 150},
         }) {
        SCOPED_TRACE(c.szGolden);
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        DrawBrushFootprint(m_terrain, {800, 800}, 500, c.iInner, c.iStep, c.style);
        ExpectPicture(c.szGolden);
    }
}

TEST_F(BrushVisualsGL, TheHeightGridWireAndATerrainBox)
{
    std::vector<uint16_t> heights(5 * 4);
    for (size_t i = 0; i < heights.size(); ++i) heights[i] = uint16_t(i * 10);
    DrawHeightGridWire(m_terrain, {{800, 800}, 5, 4, 30.0f, 1.5f, heights.data(), 5.0f, 50.0f});
    DrawTerrainBox(m_terrain, BAS::Box({200, 200}, {1400, 1400}));
    ExpectPicture("height-grid-wire.argb");
}

} // namespace
