// What the editor draws each frame for its brush, on a recording device:
// nothing while inactive or with the cursor off the map, the footprint or
// the cursor sphere otherwise.
#include "GFX/Scene/gfxGr.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appPicking.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/Editor/EditorRealmFixture.h"

namespace {

// Runs single editor frames against a device that records draw calls, and checks which primitive
// types come out for a given brush type, active flag and cursor point. SetUp publishes the game
// and opens a scene on the device, whose observer appends the type of each call to m_draws. Frame
// then sets the editor variables, reloads the editor, sends one mouse event and returns what
// Update alone drew.
class EditorUpdate : public EditorRealmFixture {
protected:
    void SetUp() override
    {
        EditorRealmFixture::SetUp();
        m_game.m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
        g_pGame = &m_game;
        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter("recording", strWhy);
        D3DPRESENT_PARAMETERS params = DeviceTest::WindowedParams(16, 16);
        IDirect3DDevice9* pDevice = nullptr;
        ASSERT_EQ(m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &params, &pDevice), D3D_OK);
        m_pDevice = pDevice;
        m_pD3D->Config().drawObserver = [this](const Platform::D3D9::DrawState&,
                                               const Platform::D3D9::DrawCall& call) {
            m_draws.push_back(call.type);
        };
        GFX::GrInit(m_pDevice);
        m_pDevice->BeginScene();
    }

    void TearDown() override
    {
        // Goes in the reverse order of SetUp: the scene ends and GFX shuts down while the device
        // still exists, and g_pGame is cleared because m_game dies with the fixture.
        m_pDevice->EndScene();
        GFX::GrShutdown();
        m_pDevice->Release();
        m_pD3D->Release();
        g_pGame = nullptr;
        EditorRealmFixture::TearDown();
    }

    // The frame's draws with the brush type and the cursor at the point.
    std::vector<D3DPRIMITIVETYPE> Frame(int32_t iActive, int32_t iType, const BAS::Point& cursor)
    {
        SetEditorVar("EditorState.Active", iActive);
        SetEditorVar("EditorState.BrushType", iType);
        SetEditorVar("EditorState.BrushSize", 400);
        m_pEditor->Reload(false);
        // Written straight into the record, so the test decides the terrain point without a camera
        // or a pick.
        m_game.m_pCursorRecord->points[TOK::kCursorTerrainPoint] = cursor;
        // Static, so the pointer handed to OnMouse stays valid after that call and during Update.
        static BAS::Terminal::MouseEvent move;
        move = {1, 0, 0, 0};
        m_pEditor->OnMouse(&move);
        // Drops draws left by the previous frame, the reload or the mouse event.
        m_draws.clear();
        m_pEditor->Update();
        return m_draws;
    }

    TOK::Game m_game;
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
    std::vector<D3DPRIMITIVETYPE> m_draws;
};

TEST_F(EditorUpdate, DrawsTheBrushOnlyWhenActiveAndOverTheMap)
{
    using Draws = std::vector<D3DPRIMITIVETYPE>;
    EXPECT_EQ(Frame(1, 2, {3200, 3200}), Draws{D3DPT_LINELIST}) << "set height: one lattice batch";
    EXPECT_EQ(Frame(1, 0, {3200, 3200}), Draws{D3DPT_LINELIST}) << "terrain type";
    EXPECT_EQ(Frame(1, 8, {3200, 3200}), Draws{D3DPT_LINELIST}) << "delete objects";
    EXPECT_FALSE(Frame(1, 5, {3200, 3200}).empty()) << "add water: the cursor sphere";
    EXPECT_TRUE(Frame(0, 2, {3200, 3200}).empty()) << "inactive";
    // The realm has 33 vertices a side, so 32 cells of 200 units: x = 6400 is the first value
    // outside and 3200 is the middle.
    EXPECT_TRUE(Frame(1, 2, {6400, 3200}).empty()) << "off the map: its width is exclusive";
    EXPECT_TRUE(Frame(1, 2, {-1, 3200}).empty()) << "off the map";
}

} // namespace
