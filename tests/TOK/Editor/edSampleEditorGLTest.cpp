// The editor in the running sample: the sample started as the program starts
// it, the render engine on GL offscreen, the editor made current before the
// realm begins. The sample's F3 and a hill stroke go through the terminal as
// the window's events would; the stroke is one undo step, editor.Undo and
// editor.Redo give back the heights byte for byte, and the frame shows the
// footprint and the status line (halved, against a golden).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/uilScriptFunctions.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/App/appGame.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appKeybindings.h"
#include "TOK/App/appPicking.h"
#include "TOK/App/appScriptLibraries.h"
#include "TOK/World/geRealm.h"
#include "TOK/Editor/edEditorLib.h"
#include "TOK/Editor/edEditorObject.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/Editor/EditorFixture.h"
#include "tests/TOK/SampleProgram.h"
#include "tests/TOK/SaveFolder.h"
#include "lauxlib.h"

namespace {

constexpr uint32_t kSide = 512;
constexpr int32_t kVkF3 = 0x72, kKeyUp = 1, kKeyDown = 2;
constexpr uint32_t kPosition = 1, kLeftDown = 3, kLeftUp = 4;

// The back buffer as the interface left it, before the frame is presented.
class InterfaceShot final : public TOK::IRenderHook {
public:
    void OnRender(int32_t iPoint) override
    {
        if (iPoint != TOK::kRenderPointInterface) return;
        auto& device = *static_cast<Platform::D3D9::CDevice9*>(GFX::g_pD3DDevice);
        IDirect3DSurface9* pBack = nullptr;
        device.GetBackBuffer(0, 0, 0, &pBack);
        const std::vector<uint8_t>& bytes = device.ReadSurface(pBack);
        pBack->Release();
        picture.assign(bytes.size() / 4, 0);
        std::memcpy(picture.data(), bytes.data(), picture.size() * 4);
    }

    std::vector<uint32_t> picture;
};

class SampleEditorGL : public SaveFolder {
protected:
    void SetUp() override
    {
        SaveFolder::SetUp();
        ASSERT_TRUE(CopySampleDataHere());
        std::string strWhy;
        m_pD3D = DeviceTest::MakeAdapter("gl", strWhy);
        DEVICE_TEST_REQUIRE(m_pD3D, strWhy);
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        ResetEditorVars();
        TOK::RenderSettings settings;
        settings.iWidth = settings.iHeight = int32_t(kSide);
        settings.uDeviceFlags = TOK::kDeviceFlagDepth24;
        settings.strCaption = "sample editor";
        m_pEngine = std::make_unique<GFX::Engine>();
        ASSERT_TRUE(m_pEngine->Init(settings));
        m_pEngine->InitScene();
        g_pRenderEngine = m_pEngine.get();
        m_pEngine->LoadPrivateFonts();
        // What the program hands in: the interface's and the editor's script functions.
        SetHandedInRegistration(7, GFX::UIL::RegisterUilScriptFunctions);
        SetHandedInScriptTable(35, "editor", EDIT::GetEditorLibFunctions());
        SetHandedInRegistration(36, EDIT::RegisterEditorTables);
        // The game's half of a run: the editor's target before the key bindings'.
        g_pGame = new TOK::Game;
        g_pGame->m_pCursorRecord = std::make_unique<TOK::CursorRecord>();
        g_pGame->m_pCursorRecord->ResetPoints();
        g_pGame->m_pRenderHook = std::make_unique<TOK::Game::GameRenderHook>();
        m_pEngine->AddHook(g_pGame->m_pRenderHook.get());
        m_pEngine->AddHook(&m_shot);
        g_pGame->m_pEditor.reset(EDIT::CreateEditorObject());
        g_pGame->m_pEditor->MakeCurrent();
        TOK::CreateKeybindings();
        m_pProgram = std::make_unique<SampleProgram>();
        ASSERT_TRUE(m_pProgram->IsStarted());
        Run("SetVar('gfx.RenderParticles', 0) SetVar('gfx.WaterAnimDuration', 0) SetVar('gfx.RenderTerrainCursor', 0)");
    }

    void TearDown() override
    {
        // As a run ends: the editor and the bindings while the scripts live,
        // then the realm, its renderer's hold on it last.
        if (g_pGame) {
            if (g_pGame->m_pEditor) g_pGame->m_pEditor->Shutdown();
            g_pGame->m_pEditor.reset();
            TOK::DestroyKeybindings();
        }
        m_pProgram.reset();
        if (g_pGame) {
            if (m_pEngine) {
                m_pEngine->RemoveHook(g_pGame->m_pRenderHook.get());
                m_pEngine->RemoveHook(&m_shot);
            }
            delete g_pGame;
            g_pGame = nullptr;
        }
        g_pRenderEngine = nullptr;
        if (m_pEngine) m_pEngine->UnloadPrivateFonts();
        m_pEngine.reset();
        GFX::SetFontFaceMaker(nullptr);
        for (int iRow : {7, 36}) SetHandedInRegistration(iRow, nullptr);
        SetHandedInScriptTable(35, "editor", nullptr);
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        ResetEditorVars();
        SaveFolder::TearDown();
    }

    static void Run(const std::string& strScript)
    {
        ASSERT_EQ(luaL_dostring(g_LuaState, strScript.c_str()), 0) << lua_tostring(g_LuaState, -1);
    }

    static void Key(int32_t iKey, uint16_t uChar)
    {
        BAS::Terminal::DispatchKeyEvent(kKeyDown, iKey, uChar, 0);
        BAS::Terminal::DispatchKeyEvent(kKeyUp, iKey, uChar, 0);
    }

    static void MouseAt(uint32_t uType, const BAS::Point& ground)
    {
        g_pGame->m_pCursorRecord->points[TOK::kCursorTerrainPoint] = ground;
        BAS::Terminal::DispatchMouseEvent(uType, 0, 0, 0);
    }

    static TOK::Terrain& Ground() { return *TOK::g_pGameSession->GetRealm()->GetTerrain(); }
    static EDIT::Editor& Editor() { return dynamic_cast<EDIT::Editor&>(*g_pGame->m_pEditor); }

    // A few frames, for the terrain's patches to take the new heights, and
    // the last one halved to 256 x 256.
    std::vector<uint32_t> HalvedFrame()
    {
        for (int i = 0; i < 3; ++i) m_pEngine->RenderFrame(0);
        const std::vector<uint32_t>& full = m_shot.picture;
        EXPECT_EQ(full.size(), size_t(kSide) * kSide);
        if (full.size() != size_t(kSide) * kSide) return {};
        const size_t uHalf = kSide / 2;
        std::vector<uint32_t> half(uHalf * uHalf);
        for (size_t y = 0; y < uHalf; ++y)
            for (size_t x = 0; x < uHalf; ++x) {
                uint32_t uPixel = 0;
                for (int iShift : {0, 8, 16, 24}) {
                    uint32_t uSum = 0;
                    for (size_t dy : {0, 1})
                        for (size_t dx : {0, 1}) uSum += full[(2 * y + dy) * kSide + 2 * x + dx] >> iShift & 0xFF;
                    uPixel |= (uSum / 4) << iShift;
                }
                half[y * uHalf + x] = uPixel;
            }
        return half;
    }

    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::Engine> m_pEngine;
    std::unique_ptr<SampleProgram> m_pProgram;
    InterfaceShot m_shot;
};

TEST_F(SampleEditorGL, AHillStrokeUndoneRedoneAndDrawn)
{
    Key(kVkF3, 0);
    ASSERT_EQ(EditorVarInt("EditorState.Active"), 1) << "F3 turns the editor on";
    ASSERT_TRUE(Editor().IsActive());
    Run("SetVar('EditorState.BrushHeightChange', 2000) SetVar('EditorState.BrushSize', 800)");
    Key('3', '3');
    ASSERT_EQ(EditorVarInt("EditorState.BrushType"), 3) << "3 picks the change-height brush";

    // On open grass east of the first house.
    const BAS::Point centre(Ground().m_nSizeX / 2 + 1500, Ground().m_nSizeY / 2);
    const std::vector<uint16_t> before = Ground().m_pHeight;
    MouseAt(kLeftDown, centre);
    for (int32_t iStep = 1; iStep <= 4; ++iStep) MouseAt(kPosition, centre + BAS::Point(100 * iStep, 0));
    MouseAt(kLeftUp, centre + BAS::Point(400, 0));
    const std::vector<uint16_t> after = Ground().m_pHeight;
    ASSERT_NE(after, before) << "the stroke raised the ground";
    EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), std::greater_equal<>())) << "and lowered none";
    EXPECT_EQ(dynamic_cast<EDIT::UndoQueue&>(Editor().GetUndoQueue()).GetUndoCount(), 1u);

    Run("editor.Undo()");
    EXPECT_EQ(Ground().m_pHeight, before);
    Run("editor.Redo()");
    EXPECT_EQ(Ground().m_pHeight, after);

    // Looking down on the hill from the south, the footprint still under the cursor.
    g_pGame->m_pCursorRecord->points[TOK::kCursorTerrainPoint] = centre;
    const size_t uRow = size_t(centre.y / TOK::kTileSize), uColumn = size_t(centre.x / TOK::kTileSize);
    const float fGround = float(after[uRow * size_t(Ground().m_nVertsX) + uColumn]) * 0.01f;
    m_pEngine->UpdateCamera({1, 0, 0, 0, 0.707f, 0.707f, 0, 0.707f, -0.707f, centre.x * 0.01f, centre.y * 0.01f - 12.0f,
                             fGround + 12.0f, 1});
    const std::vector<uint32_t> picture = HalvedFrame();
    ExpectPictureMatchesGolden(picture, "TOK/Editor/sample-editor-hill.argb", 12, kSide / 2);

    Key(kVkF3, 0);
    EXPECT_EQ(EditorVarInt("EditorState.Active"), 0) << "F3 again turns it off";
    EXPECT_FALSE(Editor().IsActive());
}

} // namespace
