// The render engine on the recording device, and its clear on both back
// ends: set-up and shutdown in their orders, the video-memory limit, mode
// changes, the end-of-frame release of render objects, the renderer hooks
// while an engine lives, the camera it takes from the game, the shader
// cache it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "BAS/Core/crException.h"
#include "BAS/Core/crTerminal.h"
#include "BAS/Core/crVersion.h"
#include "BAS/Data/dtIni.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reHardwareSignature.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reShaderCache.h"
#include "GFX/Device/reShaderSystem.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Engine/reSceneParameters.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parTerrain.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/Render/reVertexMesh.h"
#include "GFX/Scene/gfxCodeRenderable.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxTrails.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmVars.h"
#include "GFX/UI/gfxCourierText.h"
#include "GFX/UI/gfxDrawText.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/App/appBillboardRequest.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appResourceLog.h"
#include "TOK/App/appResourceLogGraph.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appMouseCursors.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geEntityReload.h"
#include "TOK/World/geTerrain.h"
#include "TOK/World/geRenderObj.h"
#include "TOK/World/geSkyboxPrefetch.h"
#include "lauxlib.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/GFX/CountedRenderObj.h"
#include "tests/GFX/CountedTexture.h"
#include "tests/GFX/DDSBytes.h"
#include "tests/GFX/UI/CursorFiles.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"
#include "tests/TOK/ObjectFixture.h"

using namespace GFX;

namespace {

// The size is kept tiny so that frames are cheap. Other tests rely on it: the back buffer width of
// 64 and the 64 x 32 texels read back after a clear.
TOK::RenderSettings SmallWindow()
{
    TOK::RenderSettings settings;
    settings.iWidth = 64;
    settings.iHeight = 32;
    settings.uDeviceFlags = TOK::kDeviceFlagDepth24;
    settings.strCaption = "engine test";
    return settings;
}

// A temporary working folder as the global file system: the shader cache
// keeps its pack there.
class EngineFolder : public DiskFolderFS {
protected:
    void TearDown() override
    {
        // The probe's result outlives a test, so it is dropped here; the next test may describe a
        // different adapter.
        ResetAdapterProbe();
        DiskFolderFS::TearDown();
    }
};

// The engine over an adapter the test sets up first.
class EngineTest : public EngineFolder {
protected:
    void TearDown() override
    {
        // The engine goes first, while the adapter it was built on still exists. The creator is
        // cleared next because it captures this fixture, and the fixture's own adapter reference
        // goes last.
        m_pEngine.reset();
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        g_bDeveloper = false;
        EngineFolder::TearDown();
    }

    // Settings such as the budget, the identifier or the draw observer go into m_config before
    // this call. Once the adapter exists, tests change it through m_pD3D->Config().
    void UseRecordingAdapter()
    {
        m_pD3D = Platform::D3D9::CreateRecordingDirect3D(m_config);
        Platform::D3D9::SetDirect3DCreator([this] {
            // The caller gets a reference of its own, so the adapter outlives the engine's
            // shutdown and can still be asked for leaks.
            m_pD3D->AddRef();
            return m_pD3D;
        });
    }

    // Runs Init but not InitScene, so there is no camera or debug text yet. A test that starts
    // twice must first reset the engine and release the adapter, because the pointer to the old
    // adapter is overwritten here.
    Engine& Start(const TOK::RenderSettings& settings = SmallWindow())
    {
        UseRecordingAdapter();
        m_pEngine = std::make_unique<Engine>();
        m_pEngine->Init(settings);
        return *m_pEngine;
    }

    // Valid between Start and Done, since the global device is null outside that span. The cast
    // holds because the recording adapter makes devices of this class.
    Platform::D3D9::CDevice9& Device() { return *static_cast<Platform::D3D9::CDevice9*>(g_pD3DDevice); }

    Platform::D3D9::AdapterConfig m_config = Platform::D3D9::DefaultAdapterConfig();
    // Holds one reference. A test that releases it early sets it to null so that TearDown does not
    // release it again.
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<Engine> m_pEngine;
    LogCapture m_log;
};

// Walks the whole life in one test: nothing before construction, device and context after Init,
// camera and views after InitScene, and everything gone again after Done and destruction.
TEST_F(EngineTest, SetUpGameAndShutdownInTheirOrders)
{
    EXPECT_EQ(TOK::g_pRendererHooks, nullptr);
    Engine& engine = Start();
    EXPECT_EQ(g_pEngine, &engine);
    EXPECT_NE(TOK::g_pRendererHooks, nullptr);
    EXPECT_TRUE(BAS::Terminal::HasWindow());
    ASSERT_NE(engine.GetDevice(), nullptr);
    EXPECT_EQ(g_d3dpp.BackBufferWidth, 64u);
    EXPECT_EQ(GetCurrentRenderContext(), &engine.GetRenderContext());
    EXPECT_FLOAT_EQ(engine.GetRenderContext().GetScalar(kScFogEnd), 430.0f);
    EXPECT_FLOAT_EQ(engine.GetRenderContext().GetScalar(kScShadowmapRange), 120.0f);
    EXPECT_FLOAT_EQ(engine.GetRenderContext().GetVector(kVecSunDirWorld).z, -1.0f);
    EXPECT_FLOAT_EQ(engine.GetRenderContext().GetVector(kVecFogCoef).x, -1.0f / 420.0f);
    // Init alone makes no current camera; that waits for InitScene.
    EXPECT_EQ(engine.GetCamera(), nullptr);

    engine.InitScene();
    ASSERT_NE(engine.GetCamera(), nullptr);
    // Both view pairs must be filled, because a frame may use either; a null entry would stop the
    // test before its queue is read.
    for (size_t uPair : {0u, 1u})
        for (const auto& pView : engine.GetRenderViews(uPair)) {
            ASSERT_NE(pView, nullptr);
            EXPECT_EQ(pView->pZPassQueue->GetShaderSlot(), 3);
        }
    EXPECT_EQ(engine.GetClock().fElapsed, 0.0f);
    EXPECT_EQ(engine.GetClock().fSpeed, 1.0f);
    // The particle manager the loading step makes goes with the engine.
    std::unique_ptr<BAS::IProgressiveLoad> pLoad = engine.CreateParticleLoadStep();
    ASSERT_NE(pLoad, nullptr);
    // Creating the step is not enough: the manager is expected once the step has begun.
    pLoad->Begin();
    EXPECT_NE(Particles::g_pParticleManager, nullptr);

    EXPECT_TRUE(engine.Done());
    EXPECT_EQ(Particles::g_pParticleManager, nullptr);
    EXPECT_EQ(engine.GetRenderViews(1)[1], nullptr);
    EXPECT_EQ(engine.GetDevice(), nullptr);
    EXPECT_EQ(g_pD3DDevice, nullptr);
    // Possible after Done because the fixture still holds its own adapter reference. Any device
    // object left alive would be listed here.
    EXPECT_TRUE(m_pD3D->Leaks().empty());
    EXPECT_FALSE(BAS::Terminal::HasWindow());
    EXPECT_EQ(GetCurrentRenderContext(), nullptr);
    EXPECT_EQ(engine.GetCamera(), nullptr);
    EXPECT_TRUE(engine.Done()) << "a second shutdown finds nothing left";
    // The engine pointer and the renderer hooks are checked after the object itself is destroyed,
    // not after Done.
    m_pEngine.reset();
    EXPECT_EQ(g_pEngine, nullptr);
    EXPECT_EQ(TOK::g_pRendererHooks, nullptr);
}

// The game's cursor names reach the cursor the engine made, one named before
// it existed too; the frame without a realm shows it, and shutdown takes it
// out of the frame.
TEST_F(EngineTest, TheMouseCursorLivesFromCreateCursorToShutdown)
{
    // Stands in for the window system before the engine starts, so that the cursors made during
    // start-up are recorded as well.
    FakeWindowSystem windows;
    WriteCursorTga(m_root / "Common/ui/cursor.tga", 2, 2, std::vector<uint32_t>(4, 0xFF0000FFu));
    WriteCursorTga(m_root / "Common/ui/waitcursor.tga", 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
    Engine& engine = Start();
    // The game's cursor calls work through this global, which the engine's start does not set
    // here; the test clears it again at the end.
    g_pRenderEngine = &engine;
    // The wait cursor is chosen before CreateCursor, which checks that a name given too early is
    // remembered and used.
    TOK::SetWaitMouseCursor(true);
    engine.CreateCursor();
    ASSERT_NE(engine.GetCursor(), nullptr);
    engine.RenderFrameWithoutRealm();
    TOK::SetWaitMouseCursor(false);
    engine.RenderFrameWithoutRealm();
    TOK::SetWaitMouseCursor(true);
    engine.RenderFrameWithoutRealm();
    // The start-up trial made the arrow first.
    EXPECT_EQ(windows.m_shownCursors, (std::vector<uint64_t>{2, 1, 2}));
    // Three frames showed a cursor but two were created: the third frame reuses the wait cursor
    // made for the first.
    ASSERT_EQ(windows.m_colorCursors.size(), 2u);
    EXPECT_EQ(windows.m_colorCursors[1].pixels[0], 0xFF00FF00u) << "the wait cursor";

    engine.Done();
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCursor, nullptr);
    EXPECT_EQ(engine.GetCursor(), nullptr);
    TOK::SetWaitMouseCursor(false);
    EXPECT_EQ(windows.m_shownCursors.size(), 3u) << "no cursor after shutdown";
    g_pRenderEngine = nullptr;
    // The chosen cursor is global state and would otherwise carry over into later tests.
    TOK::ResetMouseCursors();
}

TEST_F(EngineTest, ADeviceThatCannotBeMadeEndsStartUp)
{
    // Makes the adapter refuse the first device creation. Start is not used, because Init throws
    // and the test needs the engine pointer afterwards.
    m_config.uFailCreationAt = 1;
    UseRecordingAdapter();
    m_pEngine = std::make_unique<Engine>();
    EXPECT_THROW(m_pEngine->Init(SmallWindow()), BAS::ExCritical);
    m_pEngine.reset();
    EXPECT_FALSE(BAS::Terminal::HasWindow()) << "the window made before goes too";
}

// The window comes before the device, so a failed window must leave the device null. A try block
// is used instead of EXPECT_THROW because the message is checked too.
TEST_F(EngineTest, AWindowThatCannotBeMadeEndsStartUp)
{
    FakeWindowSystem windows;
    windows.m_bFailCreate = true;
    UseRecordingAdapter();
    m_pEngine = std::make_unique<Engine>();
    // The debug category is global and is switched off just for the expected failure, then back on
    // after the catch.
    BAS::g_catDebug.m_bEnabled = false;
    try {
        m_pEngine->Init(SmallWindow());
        // Reached if Init returns normally, which would otherwise let the test pass without an
        // error having been thrown.
        ADD_FAILURE() << "no critical error";
    } catch (const BAS::ExCritical& error) {
        EXPECT_EQ(error.GetMessage(), "RenderWindow::Init failed");
    }
    BAS::g_catDebug.m_bEnabled = true;
    EXPECT_EQ(m_pEngine->GetDevice(), nullptr);
    m_pEngine.reset();
}

// The cache is keyed by adapter 0 and the build; the shader system follows
// the GPU class; the pack is written as the engine goes.
TEST_F(EngineTest, TheShaderCacheLivesFromSetUpToShutdown)
{
    const char* szTestData = std::getenv("VL_TEST_DATA");
    ASSERT_NE(szTestData, nullptr);
    // The engine reads shaders through the global file system, which is rooted in the temporary
    // folder, so they are copied there before it starts.
    std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                          std::filesystem::copy_options::recursive);
    m_config.identifier.VendorId = 0x10DE;
    m_config.identifier.DeviceId = 0x0421;
    m_config.identifier.DeviceIdentifier.Data1 = 0xA5A5A5A5u;
    // The version word holds major 3 and minor 0 in its low two bytes, and the shader system
    // reports it as 30.
    m_config.caps.PixelShaderVersion = 0xFFFF0300u;
    BAS::RCPtr<BAS::Version> pVersion = new BAS::Version;
    pVersion->Parse("2.05.17.9");
    // The build version is part of the signature, so it has to be in place before the engine
    // starts and makes the cache.
    g_pVersion = pVersion;
    // Forgets an earlier probe, so that the identifier written above is the one the options see.
    ResetAdapterProbe();
    Engine& engine = Start();

    ASSERT_NE(g_pShaderCache, nullptr);
    // The expected key is computed from the same identifier and version, so the test does not
    // depend on the signature's exact value.
    const uint32_t uSignature = MakeHardwareSignature(m_config.identifier, *pVersion);
    EXPECT_NE(uSignature, TOK::kNoAdapterSignature);
    EXPECT_EQ(g_pShaderCache->GetHardwareSignature(), uSignature);
    EXPECT_EQ(TOK::GetHardwareSignature(), uSignature) << "the options see the cache's key";
    const ShaderSystem& system = GetShaderSystem();
    EXPECT_EQ(system.pDevice, g_pD3DDevice);
    EXPECT_EQ(system.strGpuClass, "GPU_DX9");
    EXPECT_EQ(system.iPixelShaderVersion, 30);
    EXPECT_EQ(system.iShadowTechnique, -1);
    EXPECT_EQ(system.pSaveShaderState, &g_varSaveShaderState);
    // The reference taken above sees the new class at once: the variable acts on the running
    // system and needs no restart.
    g_varRenderPath.Set("GPU_DX81");
    EXPECT_EQ(system.strGpuClass, "GPU_DX81");
    g_varRenderPath.Set("");
    EXPECT_EQ(system.strGpuClass, "GPU_DX9");

    // Names are below "shaders/".
    EXPECT_NE(g_pShaderCache->GetShader("GFX/ErrorShader.fx"), nullptr);
    // The path is read before Done, because the cache that knows it is gone afterwards while the
    // file stays on disk.
    const std::string strPack = g_pShaderCache->GetPackPath();
    engine.Done();
    g_pVersion = nullptr;
    EXPECT_EQ(g_pShaderCache, nullptr);
    EXPECT_EQ(GetShaderSystem().pDevice, nullptr);
    EXPECT_TRUE(std::filesystem::exists(m_root / strPack)) << strPack;
    EXPECT_TRUE(m_pD3D->Leaks().empty());
}

// Developer reload finds a texture by the file its name resolved to.
TEST_F(EngineTest, TheTextureSlotsReachTheRegistryFromSetUpToShutdown)
{
    // The content is no real texture. The file just has to exist so that the name "rock" resolves
    // to "rock.dds".
    MakeFile("rock.dds", "x");
    UseRecordingAdapter();
    m_pEngine = std::make_unique<Engine>();
    Engine& started = *m_pEngine;
    EXPECT_EQ(started.FindTextureId("rock.dds"), -1) << "no registry before set-up";
    // Before set-up there is no registry, so the unload must do nothing, just as the lookup above
    // answers -1.
    started.UnloadTexture(0);
    started.Init(SmallWindow());
    ASSERT_NE(g_pTextureManager, nullptr);
    const int32_t iId = g_pTextureManager->FindOrAddTexture("rock", TextureKind::Standalone);
    CountedTexture texture;
    // Puts a counted reference into the slot by hand. Its count then tells whether an unload
    // reached the slot: 1 while held, 0 once released.
    g_pTextureManager->GetLowLevel().GetEntry(iId).texture = texture.Give();
    EXPECT_EQ(started.FindTextureId("rock"), -1);
    EXPECT_EQ(started.FindTextureId("rock.dds"), iId);
    // -1 is what a failed lookup returns, so unloading it must leave the real textures alone.
    started.UnloadTexture(-1);
    EXPECT_EQ(texture.Refs(), 1u);

    g_Config = BAS::CreateIni();
    // The script state takes its memory size from the configuration, so this is set before
    // OpenLua.
    g_Config->SetInt("Engine", "LuaMemory", 8);
    lua_State* L = g_LuaState = OpenLua();
    TOK::RegisterReloadScriptFunctions(L);
    g_pRenderEngine = &started;
    // Neither script is an error, yet neither unloads anything: the first lacks the extension of
    // the resolved file, the second lacks the appdata/ prefix.
    for (const char* szScript : {"ReloadTexture('appdata/rock', '')", "ReloadTexture('rock.dds', '')"})
        EXPECT_EQ(luaL_dostring(L, szScript), 0) << lua_tostring(L, -1);
    EXPECT_EQ(texture.Refs(), 1u) << "a name, or a path outside appdata/";
    // With both parts present, "appdata/rock.dds" leads to "rock.dds", the name the registry
    // knows, and the slot's reference is released.
    EXPECT_EQ(luaL_dostring(L, "ReloadTexture('appdata/rock.dds', '')"), 0) << lua_tostring(L, -1);
    EXPECT_EQ(texture.Refs(), 0u);
    EXPECT_EQ(g_pTextureManager->GetLowLevel().GetEntry(iId).texture, nullptr);
    g_pRenderEngine = nullptr;
    // The script state is closed while the configuration it was opened with is still there.
    DoneLua();
    g_Config = nullptr;
    started.Done();
    EXPECT_EQ(g_pTextureManager, nullptr);
}

TEST_F(EngineTest, TheEnvironmentSpritesAndSkyboxReachTheRegistry)
{
    // One small DDS image serves for every file, including those with a .tga name.
    const std::vector<uint8_t> dds = DDSTest::FileBytes(DDSTest::Header{D3DFMT_DXT1, 8, 8, 4});
    for (const char* szFile : {"Common/ui/system/error.dds", "env.dds", "Sky/day.tga", "Sky/day.top.tga"})
        MakeFile(szFile, std::string(dds.begin(), dds.end()));
    Engine& engine = Start();
    ASSERT_NE(g_pTextureManager, nullptr);
    // The id -1 gives the error texture, which the checks below use to tell a real texture from a
    // failed load.
    IDirect3DBaseTexture9* pError = g_pTextureManager->GetD3DTexture(-1);
    ASSERT_NE(pError, nullptr);

    RenderContext context;
    // GetEnvTexture reads whichever context is current, so the test installs its own and puts the
    // engine's back afterwards.
    RenderContext* pPrevious = GetCurrentRenderContext();
    SetCurrentRenderContext(&context);
    EXPECT_EQ(RenderContext::GetEnvTexture(), nullptr) << "no environment texture yet";
    context.SetEnvTexture("env.dds");
    const int32_t iEnv = context.GetEnvTextureId();
    EXPECT_EQ(iEnv, engine.FindTextureId("env.dds"));
    IDirect3DBaseTexture9* pEnv = RenderContext::GetEnvTexture();
    ASSERT_NE(pEnv, nullptr);
    EXPECT_NE(pEnv, pError);
    // Changing the name does two things: the old slot loses its texture, and the lookup falls back
    // to the error texture because the new file does not exist.
    context.SetEnvTexture("none.dds");
    EXPECT_EQ(g_pTextureManager->GetLowLevel().GetEntry(iEnv).texture, nullptr) << "the old one is unloaded";
    EXPECT_EQ(RenderContext::GetEnvTexture(), pError) << "a name it cannot load";
    SetCurrentRenderContext(pPrevious);

    // The sprite path and the environment path share one registry, so the same file gives the same
    // id.
    const int32_t iSprite = engine.FindOrAddTexture("env.dds");
    EXPECT_EQ(iSprite, iEnv);
    const int32_t iMissing = engine.FindOrAddTexture("Sky/glare.tga");
    EXPECT_NE(iMissing, -1) << "an id even for a name it cannot load";
    EXPECT_EQ(engine.FindOrAddTexture(""), -1);

    TOK::StartSkyboxPrefetch("Sky/day");
    // The fetch advances while frames run. The bound of 100000 turns a fetch that does not finish
    // into a failed check instead of an endless loop.
    for (int iFrame = 0; iFrame < 100000 && !TOK::IsSkyboxFetched(); ++iFrame)
        engine.RenderFrameWithoutRealm();
    EXPECT_TRUE(TOK::IsSkyboxFetched());
    const int32_t iTop = g_pTextureManager->GetLowLevel().FindTexture("Sky/day.top.tga");
    ASSERT_NE(iTop, -1);
    EXPECT_NE(g_pTextureManager->GetLowLevel().GetEntry(iTop).texture, nullptr);
    engine.Done();
    EXPECT_EQ(RenderContext::GetEnvTexture(), nullptr);
}

TEST_F(EngineTest, TheMeshModulesLiveOverTheBufferListsFromSetUpToShutdown)
{
    // The explicit length of 24 matters: the data contains zero bytes, and a plain C string would
    // end at the first of them.
    MakeFile("m.vmsh", std::string("\x07\x20\xAB\x56\x01\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 24));
    Engine& engine = Start();
    ASSERT_NE(GetStaticMeshCache(), nullptr);
    ASSERT_NE(GetSkinMeshCache(), nullptr);
    ASSERT_NE(GetStaticMeshDeclaration(true), nullptr);
    BAS::RCPtr<IMesh> pMesh = GetVertexMesh("m.vmsh");
    ASSERT_TRUE(pMesh);
    EXPECT_EQ(pMesh->GetVertexCount(), 1u);
    // The test lets go of its mesh before shutdown; a reference held past Done would keep its
    // buffers alive and show up as a leak.
    pMesh = nullptr;
    engine.Done();
    EXPECT_EQ(GetStaticMeshCache(), nullptr);
    EXPECT_EQ(GetSkinAnimCache(), nullptr);
    EXPECT_EQ(GetVertexMeshCache(), nullptr);
    EXPECT_TRUE(m_pD3D->Leaks().empty());
}

// The frame's code-renderable list starts with the game and is emptied at
// shutdown; the trails' buffers go before the device.
TEST_F(EngineTest, CodeRenderablesAndTrailsLiveFromGameSetUpToShutdown)
{
    Engine& engine = Start();
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCodeRenderables, nullptr);
    engine.InitScene();
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCodeRenderables, &DrawCodeRenderables);
    EXPECT_GE(GetQueuedCodeRenderables().capacity(), 256u);
    // A do-nothing renderable that just has to sit in the list. It lives on the stack, so the list
    // must not own or delete what is queued.
    class Unused final : public ICodeRenderable {
        void Draw() override {}
        void ReadMembers(TOK::IClassInstance&) override {}
    } queued;
    QueueCodeRenderable(&queued);

    g_varMaxTrails.Set(2);
    g_varMaxTrailLength.Set(4);
    // The reset comes after the new limits and before InitTrails, so the buffers are built for 2
    // trails of length 4 and not for earlier state.
    ResetTrails();
    InitTrails();
    ASSERT_NE(GetTrailVertexBuffer(), nullptr);
    EXPECT_NE(GetTrailIndexBuffer(2), nullptr);
    // The first free slot is 0. After Done the same call answers -1, because there are no trails
    // left to hand out.
    EXPECT_EQ(TakeTrailSlot(), 0);

    engine.Done();
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCodeRenderables, nullptr);
    EXPECT_TRUE(GetQueuedCodeRenderables().empty());
    EXPECT_EQ(GetTrailVertexBuffer(), nullptr);
    EXPECT_EQ(GetTrailVertexDecl(), nullptr);
    EXPECT_EQ(TakeTrailSlot(), -1);
    EXPECT_TRUE(m_pD3D->Leaks().empty());
    // Limits and trail state are global, so both are put back for the tests that follow.
    g_varMaxTrails.Set(0);
    g_varMaxTrailLength.Set(0);
    ResetTrails();
}

TEST_F(EngineTest, TheDebugTextAndTheLabelsLiveFromGameSetUpToShutdown)
{
    Engine& engine = Start();
    EXPECT_EQ(engine.GetDebugText(), nullptr);
    engine.InitScene();
    ASSERT_NE(engine.GetDebugText(), nullptr);
    EXPECT_EQ(engine.GetDebugText()->GetX(), 5.0f);
    EXPECT_EQ(engine.GetDebugText()->GetY(), 90.0f);
    EXPECT_EQ(GetFrameSubsystems().pfnCourierBeginFrame, &CourierText::BeginFrame);
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCourierLabels, &CourierText::Render);

    // The pathfinding's debug view reaches the labels through the engine interface.
    TOK::IRenderEngine& renderEngine = engine;
    renderEngine.AddDebugLabel({1.0f, 2.0f, 3.0f}, "17");
    renderEngine.AddDebugLabel({1.0f, 2.0f, 3.0f}, "");
    // Two calls leave one label: the one without text is dropped.
    ASSERT_EQ(CourierText::GetLabels().size(), 1u);
    EXPECT_EQ(CourierText::GetLabels()[0].strText, "17");
    EXPECT_EQ(CourierText::GetLabels()[0].position.z, 3.0f);

    engine.Done();
    EXPECT_EQ(engine.GetDebugText(), nullptr);
    EXPECT_EQ(GetFrameSubsystems().pfnCourierBeginFrame, nullptr);
    EXPECT_EQ(GetFrameSubsystems().pfnDrawCourierLabels, nullptr);
    EXPECT_TRUE(CourierText::GetLabels().empty());
    EXPECT_TRUE(m_pD3D->Leaks().empty());
}

TEST_F(EngineTest, ABillboardRequestIsTakenBeforeTheFrame)
{
    Engine& engine = Start();
    engine.InitScene();
    // The request is a global flag set by the game. GenerateBillboardAtlases must clear it, or the
    // next frame would take the same request again.
    TOK::g_bBillboardRequest = true;
    engine.GenerateBillboardAtlases();
    EXPECT_FALSE(TOK::g_bBillboardRequest);
    EXPECT_TRUE(m_log.Take("skipped: the billboard atlases").empty());
}

// Render objects left for deletion go while the device they drew on is there.
TEST_F(EngineTest, ShutdownDestroysTheDeferredRenderObjectsBeforeTheDevice)
{
    Engine& engine = Start();
    bool bDeviceThere = false;
    auto pKept = std::make_unique<CountedRenderObj>();
    // Samples the global device at the moment of destruction, since afterwards the order can no
    // longer be seen.
    pKept->onDestroy = [&] { bDeviceThere = g_pD3DDevice != nullptr; };
    // Ownership moves to the collector, so it is Done that destroys the object and runs the
    // callback.
    engine.GetRenderObjGC().Add(std::move(pKept));
    engine.Done();
    EXPECT_EQ(engine.GetRenderObjGC().GetDetachedCount(), 0u);
    EXPECT_TRUE(bDeviceThere);
}

TEST_F(EngineTest, DynamicTexturesStartWithGfxUseDtmAndRebuildWhenAsked)
{
    MakeFile("AppData/options.ini", "[Device]\nVideoMem=64\n");
    for (const int32_t iUseDtm : {0, 1}) {
        // Set before Start, because set-up reads it to decide whether the pool is built.
        g_varUseDtm.Set(iUseDtm);
        Engine& started = Start();
        ASSERT_NE(g_pTextureManager, nullptr);
        EXPECT_EQ(g_pTextureManager->IsDtmEnabled(), iUseDtm != 0);
        EXPECT_EQ(g_pTextureManager->GetDtm().GetSlots().empty(), iUseDtm == 0) << "the pool is built only when on";
        // Changing a count raises the rebuild request; the pool itself changes later, in
        // ServeDynamicTextureRequests.
        g_varDtmNum[DtmSizeIndex(64)].Set(3);
        ASSERT_TRUE(g_bDtmRebuildRequest.load());
        started.ServeDynamicTextureRequests();
        EXPECT_FALSE(g_bDtmRebuildRequest.load());
        // Holds in both runs: the rebuild gives size 64 its slots even when the engine started
        // with the feature off.
        EXPECT_FALSE(g_pTextureManager->GetDtm().GetSlotsBySize().at(64).empty());
        // Moves the value away from 3, so that Set(3) in the second run is a change again and
        // raises the request.
        g_varDtmNum[DtmSizeIndex(64)].Set(2);
        started.Done();
        m_pEngine.reset();
        m_pD3D->Release();
        m_pD3D = nullptr;
    }
    g_varUseDtm.Set(0);
    // A request still standing from the last change would be served by the next test's engine.
    g_bDtmRebuildRequest.store(false);
}

// Particles stand on the realm's terrain only while the map is attached.
TEST_F(EngineTest, TheMapsReleaseTakesTheTerrainFromTheParticles)
{
    // Attaches the same terrain three times and detaches it in three ways: the map's release,
    // InitMap without a map, and shutdown.
    Engine& engine = Start();
    TOK::Terrain terrain;
    Particles::AttachParticleTerrain(&terrain);
    engine.ReleaseMapRenderData();
    EXPECT_EQ(Particles::GetParticleTerrain(), nullptr);
    Particles::AttachParticleTerrain(&terrain);
    // InitMap is called without a game session, so this condition is checked first.
    ASSERT_EQ(TOK::g_pGameSession, nullptr);
    engine.InitMap(nullptr, nullptr);
    EXPECT_EQ(Particles::GetParticleTerrain(), nullptr);
    Particles::AttachParticleTerrain(&terrain);
    EXPECT_TRUE(engine.Done());
    EXPECT_EQ(Particles::GetParticleTerrain(), nullptr);
}

TEST_F(EngineTest, NotBuiltStepsAreSaidOnceEach)
{
    // The text is unique to this test; a message already reported elsewhere would not be logged
    // again.
    NoteStepNotBuilt("a step of this test");
    NoteStepNotBuilt("a step of this test");
    EXPECT_EQ(m_log.Take("not built yet, skipped: a step of this test").size(), 1u);
}

// Render targets of 1 MB until the adapter is full, then as many as the
// limit given back; only for developers.
TEST_F(EngineTest, TheVideoMemoryLimitKeepsWhatExceedsIt)
{
    // The number kept is the budget minus the limit, but not below zero: 80 - 64 leaves 16, while
    // with 40 against 64 the whole 40 are given back. A limit of 0, or no developer mode, skips
    // the step, and a null line means nothing may be logged.
    struct Case {
        bool bDeveloper;
        int32_t iBudgetMb;
        int32_t iLimitMb;
        size_t uKept;
        const char* szLine;
    };
    const Case cases[] = {
        {true, 80, 64, 16, "** Maximal VRAM succeded: 16 RT-s allocated, 64 RT-s freed (1 RT - 1mb)"},
        {true, 40, 64, 0, "** Maximal VRAM succeded: 0 RT-s allocated, 40 RT-s freed (1 RT - 1mb)"},
        {false, 40, 16, 0, nullptr},
        {true, 40, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // Starts from the defaults again, so that nothing set for one case remains for the next.
        m_config = Platform::D3D9::DefaultAdapterConfig();
        // Room for the back buffer and its depth besides the targets.
        m_config.uDefaultPoolBudget = (uint64_t(c.iBudgetMb) << 20) + (64u << 10);
        g_bDeveloper = c.bDeveloper;
        TOK::RenderSettings settings = SmallWindow();
        settings.iMaxVideoMemoryMb = c.iLimitMb;
        Engine& engine = Start(settings);
        EXPECT_EQ(engine.GetVideoMemoryTargetsKept(), c.uKept) << c.iBudgetMb << " " << c.iLimitMb;
        // Filling the adapter ends in a refused allocation, which must not count as a device
        // failure.
        EXPECT_FALSE(engine.IsDeviceFailed());
        const std::vector<std::string> lines = m_log.Take("Maximal VRAM");
        if (c.szLine) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.szLine), std::string::npos) << lines[0];
        } else {
            EXPECT_TRUE(lines.empty());
        }
        m_pEngine.reset();
        // The next Start makes another adapter and overwrites the pointer, so this one is released
        // here, after its engine.
        m_pD3D->Release();
        m_pD3D = nullptr;
    }
}

TEST_F(EngineTest, AVideoModeRequestIsCarriedOutBetweenFramesTheLaterOneWins)
{
    Engine& engine = Start();
    // With nothing requested the call changes nothing and the state reads as done.
    engine.ApplyPendingVideoMode();
    EXPECT_EQ(engine.GetVideoModeState(), kVideoModeDone);
    engine.RequestVideoMode(320, 200, 32, 60, 0, false);
    engine.RequestVideoMode(160, 120, 32, 75, 0, false);
    EXPECT_EQ(engine.GetVideoModeState(), kVideoModePending);
    // A request just waits: the back buffer keeps its 64 until ApplyPendingVideoMode runs between
    // frames. It then becomes 160 wide, since the second request replaced the first.
    EXPECT_EQ(g_d3dpp.BackBufferWidth, 64u);
    engine.ApplyPendingVideoMode();
    EXPECT_EQ(engine.GetVideoModeState(), kVideoModeDone);
    EXPECT_EQ(g_d3dpp.BackBufferWidth, 160u);
    EXPECT_EQ(g_d3dpp.BackBufferHeight, 120u);
    EXPECT_EQ(m_log.Take("ChangeVideoMode begin: 160 x 120 (windowed)").size(), 1u);

    // A reset the adapter refuses leaves the request failed.
    m_pD3D->Config().resetScript = {D3DERR_DEVICELOST, D3DERR_DEVICELOST};
    engine.RequestVideoMode(200, 100, 32, 60, 0, false);
    engine.ApplyPendingVideoMode();
    EXPECT_EQ(engine.GetVideoModeState(), kVideoModeFailed);
}

TEST_F(EngineTest, TheCameraTakesTheGamesStateEachPass)
{
    Engine& engine = Start();
    // Three axes of three floats come first, then the position at indexes 9 to 11: 20 is the y
    // checked in the transform, 30 the z of the eye. A last value of 1 completes the 13.
    const std::array<float, 13> state = {1, 0, 0, 0, 0, 1, 0, 1, 0, 10, 20, 30, 1};
    engine.UpdateCamera(state);
    EXPECT_EQ(engine.GetCamera(), nullptr) << "before the game there is no current camera";
    engine.InitScene();
    engine.UpdateCamera(state);
    const CameraParams& camera = *engine.GetCamera();
    EXPECT_EQ(camera.transform.P.y, 20.0f);
    // The expected view is built from the stored transform, so the loop checks that UpdateCamera
    // refreshed the matrix together with the transform.
    const D3DXMATRIX expected = TransformToViewMatrix(camera.transform, false);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(camera.view.Flat()[i], expected.Flat()[i]) << i;
    EXPECT_EQ(engine.GetRenderContext().GetVector(kVecEyePosWorld).z, 30.0f);
    EXPECT_EQ(engine.GetRenderContext().GetMatrix(kMatView).m[3][1], expected.m[3][1]);
    TOK::RendererSceneValues values;
    EXPECT_TRUE(engine.GetSceneDefaults(values));
    EXPECT_EQ(values.iFarZ, 1000);
}

// With a level view the factor is the fade distance over 100: 100 gives 1 and 50 gives 0.5.
// Looking straight down with the same 50 raises it to 5.5.
TEST_F(EngineTest, TheCamerasLodFactorFollowsTheFadeDistanceAndThePitch)
{
    Engine& engine = Start();
    engine.InitScene();
    const struct {
        float fFade;
        float fForwardY, fForwardZ;
        float fFactor;
    } cases[] = {{100.0f, 1, 0, 1.0f}, {50.0f, 1, 0, 0.5f}, {50.0f, 0, -1, 5.5f}};
    for (const auto& c : cases) {
        // Set before UpdateCamera, which works the factor out from the variable's current value.
        g_varFadeDistanceModifier.Set(c.fFade);
        engine.UpdateCamera({1, 0, 0, 0, 0, 1, 0, c.fForwardY, c.fForwardZ, 0, 0, 10, 1});
        EXPECT_FLOAT_EQ(engine.GetCamera()->fLodFactor, c.fFactor) << c.fFade << " " << c.fForwardZ;
    }
    // The variable is global; 100 is the value that gives a factor of 1.
    g_varFadeDistanceModifier.Set(100.0f);
}

TEST_F(EngineTest, AScreenshotRequestIsTakenByTheNextFrameOfTheRealm)
{
    Engine& engine = Start();
    engine.InitScene();
    TOK::IRenderEngine& game = engine;
    // The picture is written to a path relative to the working folder, so its directory has to
    // exist first.
    std::filesystem::create_directories("MyDocuments");
    EXPECT_TRUE(game.IsScreenshotWritten());
    // The false is not a refusal, as the next line shows a screenshot pending. The state reads as
    // written again once a frame of the realm has taken it.
    EXPECT_FALSE(game.RequestScreenshot("MyDocuments/shot0000.jpg"));
    EXPECT_FALSE(game.IsScreenshotWritten());
    engine.RenderFrameWithoutRealm();
    EXPECT_FALSE(game.IsScreenshotWritten()) << "only the main pass takes screenshots";
    engine.RenderFrame(0);
    EXPECT_TRUE(game.IsScreenshotWritten());
    EXPECT_TRUE(std::filesystem::exists("MyDocuments/shot0000.jpg"));
}

TEST_F(EngineTest, EachFrameSetsTheWindFromTheGameTime)
{
    Engine& engine = Start();
    engine.InitScene();
    // The wind then follows the time passed to RenderFrame and not the clock, which makes the
    // result predictable.
    g_varWindGameTime.Set(1);
    g_varGrassWindPeriod.Set(2);
    // 750 ms are 0.75 s, and times the setting of 2 that gives the angle 1.5 whose sine is
    // expected.
    engine.RenderFrame(750);
    g_varWindGameTime.Set(0);
    g_varGrassWindPeriod.Set(0);
    EXPECT_NEAR(engine.GetRenderContext().GetVector(kVecSceneGrassWindSinCos).x, std::sin(1.5f) / 4096.0f, 1e-9f);
    // The tree setting is left alone here, so its angle is 0 and the cosine in y is 1, scaled by
    // 1/4096.
    EXPECT_NEAR(engine.GetRenderContext().GetVector(kVecSceneTreeWindSinCos).y, 1.0f / 4096.0f, 1e-9f);
}

TEST_F(EngineTest, ScriptsSeeTheLastFramesCameraAndMoveItsProjection)
{
    Engine& engine = Start();
    engine.InitScene();
    TOK::FrameCamera seen;
    EXPECT_FALSE(engine.GetLastFrameCamera(seen)) << "no frame drawn yet";
    // The offset is stored before a frame is drawn and must still be in the projection that
    // scripts read after it.
    engine.SetCameraProjectionOffset(0.5f, -0.25f);
    engine.UpdateCamera({1, 0, 0, 0, 0, 1, 0, 1, 0, 10, 20, 30, 1});
    engine.RenderFrameWithoutRealm();
    EXPECT_FALSE(engine.GetLastFrameCamera(seen)) << "a frame without a realm has no world camera";
    engine.RenderFrame(0);
    // Both frames count, also the one without a realm that gave scripts no camera.
    EXPECT_EQ(engine.GetFrameNumber(), 2u);
    ASSERT_TRUE(engine.GetLastFrameCamera(seen));
    const CameraParams& camera = *engine.GetCamera();
    EXPECT_EQ(seen.vEye.y, 20.0f);
    EXPECT_EQ(seen.fFar, camera.fFar);
    // The camera may carry a sub-pixel jitter, which scripts must not see. The expected matrix is
    // therefore rebuilt from a copy without it and then moved by the offset, which is applied
    // after the projection.
    CameraParams unjittered = camera;
    unjittered.fJitterX = unjittered.fJitterY = 0;
    unjittered.UpdateMatrices();
    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 0.5f, -0.25f, 0);
    D3DXMATRIX expected;
    D3DXMatrixMultiply(&expected, &unjittered.projection, &shift);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(seen.mProjection.Flat()[i], expected.Flat()[i]) << i;
}

// The debug batches of the navigation view: fills blend with a depth bias,
// lines test depth; the device's states are as before after each.
TEST_F(EngineTest, DebugBatchesDrawAsImmediateModeBatches)
{
    const char* szTestData = std::getenv("VL_TEST_DATA");
    ASSERT_NE(szTestData, nullptr);
    std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                          std::filesystem::copy_options::recursive);
    struct Drawn {
        D3DPRIMITIVETYPE type;
        uint32_t uVertices, uBlend, uZFunc, uDepthBias, uColour;
    };
    std::vector<Drawn> drawn;
    // Set before Start, and called at the moment of the draw, when the states the batch set are
    // still in force; they are restored after it.
    m_config.drawObserver = [&](const Platform::D3D9::DrawState& state, const Platform::D3D9::DrawCall& call) {
        uint32_t uColour = 0;
        // The colour follows the three position floats, hence the offset of 12 bytes into the
        // first vertex.
        std::memcpy(&uColour, static_cast<const uint8_t*>(call.pUserVertices) + 12, 4);
        const auto& rs = state.states.renderStates;
        drawn.push_back({call.type, call.uElements, rs[D3DRS_ALPHABLENDENABLE], rs[D3DRS_ZFUNC], rs[D3DRS_DEPTHBIAS],
                         uColour});
    };
    Engine& engine = Start();
    g_pD3DDevice->BeginScene();
    engine.BeginDebugBatch(TOK::IRenderEngine::DebugBatch::eFill, 0x80FF0000);
    for (int i = 0; i < 3; ++i) engine.AddDebugVertex({float(i), 0, 0});
    engine.EndDebugBatch();
    engine.BeginDebugBatch(TOK::IRenderEngine::DebugBatch::eLines, 0xFF00FF00);
    // Replaces the colour given to BeginDebugBatch for the vertices added from here on, so the
    // lines come out as 0xFF0000FF.
    engine.SetDebugColour(0xFF0000FF);
    for (int i = 0; i < 2; ++i) engine.AddDebugVertex({0, float(i), 0});
    engine.EndDebugBatch();
    g_pD3DDevice->EndScene();
    // Direct3D 9 takes the depth bias as a float stored bit for bit in an integer state, so the
    // expected value is compared as bits.
    const float fBias = 0.00001f;
    uint32_t uBias;
    std::memcpy(&uBias, &fBias, 4);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(drawn[0].uVertices, 3u);
    EXPECT_EQ(drawn[0].uBlend, 1u);
    EXPECT_EQ(drawn[0].uDepthBias, uBias);
    EXPECT_EQ(drawn[0].uColour, 0x80FF0000u);
    EXPECT_EQ(drawn[1].type, D3DPT_LINELIST);
    EXPECT_EQ(drawn[1].uBlend, 0u);
    EXPECT_EQ(drawn[1].uZFunc, uint32_t(D3DCMP_LESSEQUAL));
    EXPECT_EQ(drawn[1].uDepthBias, 0u);
    EXPECT_EQ(drawn[1].uColour, 0xFF0000FFu);
    // Starts at 1, so a 0 afterwards must have come from the device.
    uint32_t uAfter = 1;
    g_pD3DDevice->GetRenderState(D3DRS_DEPTHBIAS, &uAfter);
    EXPECT_EQ(uAfter, 0u);
}

TEST_F(EngineTest, AFrameSkipsOnAFailedDeviceAndStepsTheClock)
{
    Engine& engine = Start();
    engine.InitScene();
    Device().ClearCallLog();
    // A failed device makes RenderFrame present nothing; after the flag is cleared the next frame
    // counts as the first presented.
    engine.GetDevice()->SetDeviceFailed();
    engine.RenderFrame(0);
    EXPECT_EQ(engine.GetDevice()->GetFramesPresented(), 0u);
    engine.ClearDeviceFailed();
    engine.RenderFrame(100);
    EXPECT_EQ(engine.GetDevice()->GetFramesPresented(), 1u);
    EXPECT_EQ(engine.GetSceneTime(), 100);
    EXPECT_EQ(engine.GetFrameTime(), engine.GetClock().fElapsedStep);
}

// Without a realm a frame is the interface alone: cleared whole, rebuilt
// when invalidated, drawn, counted and presented. The engine's own line
// goes into the interface, and its video flag is the layer's.
TEST_F(EngineTest, ALoadingFrameDrawsTheInterfaceBetweenTheClearAndThePresent)
{
    const char* szTestData = std::getenv("VL_TEST_DATA");
    ASSERT_NE(szTestData, nullptr);
    std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                          std::filesystem::copy_options::recursive);
    // Keeps just the five calls whose order is under test, so that state changes between them do
    // not matter.
    m_config.logFilter = [](const std::string& strCall) {
        return strCall == "BeginScene" || strCall == "Clear" || strCall == "DrawPrimitive" || strCall == "EndScene" ||
               strCall == "Present";
    };
    Engine& engine = Start();
    int iRenders = 0;
    // Counts how often the interface is rebuilt and draws one rectangle, which accounts for the
    // one DrawPrimitive expected in the log.
    class LineRenderer : public IUILRenderer {
    public:
        explicit LineRenderer(int& iRenders) : m_iRenders(iRenders) {}
        void Render() override
        {
            ++m_iRenders;
            UIL::DrawSolidRect(0xFFFFFFFF, BAS::Box(BAS::Point(0, 0), BAS::Point(4, 4)));
        }
        int& m_iRenders;
    };
    UIL::RegisterRenderer(0, std::make_unique<LineRenderer>(iRenders));
    // A layer is rebuilt when it has been invalidated; without this the renderer would not be
    // asked to draw.
    UIL::Invalidate();
    TOK::IRenderEngine& game = engine;
    EXPECT_FALSE(game.IsVideoQueued());
    // Drops the calls made during start-up, leaving the frame's own.
    Device().ClearCallLog();
    const uint32_t uFrames = engine.GetFrameNumber();
    engine.RenderFrameWithoutRealm();
    EXPECT_EQ(iRenders, 1);
    EXPECT_EQ(engine.GetFrameNumber(), uFrames + 1);
    std::vector<std::string> names;
    // Cuts the arguments off at the bracket, so that just the names are compared.
    for (const std::string& line : Device().CallLog()) names.push_back(line.substr(0, line.find('(')));
    EXPECT_EQ(names, (std::vector<std::string>{"BeginScene", "Clear", "DrawPrimitive", "EndScene", "Present"}));

    game.DrawUILine(1, 2, 30, 2, 0xFF00FF00);
    {
        // The command list is read under the interface lock. The inner block releases it before
        // the calls below.
        BAS::ScopedLock lock(&UIL::GetLock());
        // The rectangle is still the first command, and the engine's line is added behind it.
        ASSERT_EQ(UIL::Commands().size(), 2u);
        EXPECT_EQ(UIL::Commands()[1].uType, UIL::uilLine);
        EXPECT_EQ(UIL::Commands()[1].a, BAS::Box(BAS::Point(1, 2), BAS::Point(30, 2)));
    }
    UIL::QueueVideoFrame(nullptr, BAS::Box(BAS::Point(0, 0), BAS::Point(4, 4)));
    EXPECT_TRUE(game.IsVideoQueued());
    engine.Done();
}

// A resource graph drawn through the engine queues its lines into the
// interface: two a sample and series, in the series' colours.
TEST_F(EngineTest, AResourceGraphsLinesReachTheInterface)
{
    Engine& engine = Start();
    TOK::IRenderEngine* pSaved = ::g_pRenderEngine;
    ::g_pRenderEngine = &engine;
    // The colours are simply 1, 2 and 3, so a command's colour tells which series it belongs to.
    const struct {
        const char* szName;
        int32_t iValue;
    } vars[] = {{"const.rgbAmount", 1}, {"const.rgbProduction", 2}, {"const.rgbConsumption", 3},
                {"const.ecDisplayGraphPeriod", 3}};
    for (const auto& v : vars) static_cast<TOK::LuaInt*>(TOK::FindVar(v.szName))->Set(v.iValue);
    TOK::ResourceLog log;
    log.AddGlobal(10, 1, 30000);
    // Empties the list, so the count of 12 covers the graph alone: 2 samples, 3 series and 2 lines
    // for each.
    UIL::ClearCommands();
    TOK::DrawResourceLogGraph(log, 1, 10, 100, 50, 103, 150);
    ::g_pRenderEngine = pSaved;
    static_cast<TOK::LuaInt*>(TOK::FindVar("const.ecDisplayGraphPeriod"))->Set(0);
    BAS::ScopedLock lock(&UIL::GetLock());
    ASSERT_EQ(UIL::Commands().size(), 12u);
    for (size_t i = 0; i < UIL::Commands().size(); ++i) {
        const UIL::Command& cmd = UIL::Commands()[i];
        EXPECT_EQ(cmd.uType, UIL::uilLine);
        // Six commands make one sample, two in a row per series: commands 0 and 1 have colour 1, 2
        // and 3 have 2, 4 and 5 have 3, and 6 starts again at 1.
        EXPECT_EQ(cmd.uColor, uint32_t(1 + i % 6 / 2)) << i;
        EXPECT_TRUE(cmd.a.min.x >= 100 && cmd.a.min.x <= 103 && cmd.a.min.y >= 50 && cmd.a.min.y <= 150) << i;
    }
    engine.Done();
}

// The renderer hooks' forget entry takes a destroyed object off the list
// of entity changes, which the end of the frame then never touches.
class EngineObjects : public ObjectFixture {};

// Not the class from tests/GFX/CountedRenderObj.h that the shutdown test uses: this one implements
// the interface with empty answers and counts its deletions.
class CountedRenderObj : public TOK::IRenderObj {
public:
    explicit CountedRenderObj(int& iDeleted) : m_iDeleted(iDeleted) {}
    ~CountedRenderObj() override { ++m_iDeleted; }
    int32_t GetCurrentLOD() override { return 0; }
    void GetSpotPos(int32_t, BAS::Point&, int32_t) override {}
    bool GetBoundingBox(BAS::Point&, BAS::Point&) override { return false; }
    int32_t GetNumVertices() override { return 0; }
    int32_t GetNumTris() override { return 0; }

private:
    // Refers to a counter in the test, which can still be read after the object is deleted.
    int& m_iDeleted;
};

TEST_F(EngineObjects, AnObjectDestroyedWhileListedIsNeverTouched)
{
    // The engine is not initialised: the change list and the hooks work without a device.
    Engine engine;
    int iDeleted = 0;
    std::unique_ptr<TOK::GameObject> pKept(TOK::CreateGameObject("CObject"));
    std::unique_ptr<TOK::GameObject> pGone(TOK::CreateGameObject("CObject"));
    pKept->SetRenderObj(new CountedRenderObj(iDeleted));
    pGone->SetRenderObj(new CountedRenderObj(iDeleted));
    // This object is listed twice, on both sides of the one that stays, so taking off just one
    // entry would leave a dangling pointer in the list.
    engine.QueueEntityChange(*pGone);
    // Objects reach the list through the renderer hooks.
    TOK::g_pRendererHooks->pfnQueueRenderObjDestroy(*pKept);
    engine.QueueEntityChange(*pGone);
    // Deletes the game object and with it its render object, and the hook must take both entries
    // off the list.
    pGone.reset();
    EXPECT_EQ(iDeleted, 1);
    engine.FlushEntityChanges();
    // The flush deletes the kept object's render object as its queued change asked, and the game
    // object loses its pointer to it.
    EXPECT_EQ(iDeleted, 2);
    EXPECT_EQ(pKept->GetRenderObj(), nullptr);
    // The first flush emptied the list, so a second one deletes nothing more.
    engine.FlushEntityChanges();
    EXPECT_EQ(iDeleted, 2);
}

// The fog colour reaches the clear, read back from the back buffer.
class EngineClear : public EngineFolder, public ::testing::WithParamInterface<std::string> {};

TEST_P(EngineClear, TheFogColourIsTheClearColour)
{
    std::string strWhy;
    // A back end may be unavailable on the machine; the reason then comes back in strWhy for the
    // requirement below.
    Platform::D3D9::CDirect3D9* pD3D = DeviceTest::MakeAdapter(GetParam(), strWhy);
    DEVICE_TEST_REQUIRE(pD3D, strWhy);
    Platform::D3D9::SetDirect3DCreator([pD3D] {
        pD3D->AddRef();
        return pD3D;
    });
    {
        // The block destroys the engine before the creator and the adapter are let go below.
        Engine engine;
        engine.Init(SmallWindow());
        engine.InitScene();
        TOK::SceneParams scene;
        scene.m_fogColor = TOK::ColourTransition::At(0xFF336699u);
        SceneFrameTargets targets{engine.GetRenderContext()};
        targets.pDevice = engine.GetDevice();
        // The colour has to be in the engine's context before the frame, because the clear takes
        // it from there.
        ApplySceneParameters(scene, 0, targets);
        engine.RenderFrameWithoutRealm();
        auto& device = *static_cast<Platform::D3D9::CDevice9*>(g_pD3DDevice);
        IDirect3DSurface9* pBack = nullptr;
        ASSERT_EQ(device.GetBackBuffer(0, 0, 0, &pBack), D3D_OK);
        const std::vector<uint8_t>& bytes = device.ReadSurface(pBack);
        pBack->Release();
        ASSERT_GE(bytes.size(), 64u * 32u * 4u);
        // The first and the last texel, 0 and 2047, show that the clear covered the whole buffer.
        for (size_t uTexel : {size_t(0), size_t(64 * 32 - 1)}) {
            uint32_t u;
            std::memcpy(&u, bytes.data() + uTexel * 4, 4);
            // The top byte is masked out, so just red, green and blue of 0xFF336699 are compared.
            EXPECT_EQ(u & 0x00FFFFFFu, 0x336699u) << GetParam() << " texel " << uTexel;
        }
    }
    // The creator holds a plain pointer to the adapter, so it is removed before the last reference
    // goes.
    Platform::D3D9::SetDirect3DCreator({});
    pD3D->Release();
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, EngineClear, ::testing::Values("recording", "gl"));

} // namespace
