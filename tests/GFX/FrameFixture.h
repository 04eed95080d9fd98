#pragma once
// A render engine on a 64 by 32 window of the recording device (or GL), set
// up for the game, whose frame steps write what they do into one list: the
// subsystem entries of the frame, each with the view it was given, and the
// render points of a hook. Variables and switches a test sets are restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/Scene/gfxRenderSettings.h"
#include "Platform/D3D9/D3D9Device.h"
#include "TOK/Path/pfNavDebug.h"
#include "tests/BAS/DiskFolderFS.h"
#include "tests/Platform/D3D9/DeviceFixture.h"
#include "tests/TOK/LogCapture.h"

namespace FrameTest {

// What the frame did, in order, from any thread.
inline std::mutex g_stepsLock;
inline std::vector<std::string> g_steps;

inline void Note(const std::string& strStep)
{
    std::lock_guard lock(g_stepsLock);
    g_steps.push_back(strStep);
}

inline std::vector<std::string> TakeSteps()
{
    std::lock_guard lock(g_stepsLock);
    return std::exchange(g_steps, {});
}

inline std::string ViewName(const GFX::RenderView& view)
{
    return view.Is(GFX::kViewIsReflection) ? "reflection" : "main";
}

// A variable's value for the life of the scope.
template <class Var, class Value>
class Override {
public:
    Override(Var& var, Value value) : m_var(var), m_old(var.Get()) { var.Set(value); }
    ~Override() { m_var.Set(m_old); }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    Var& m_var;
    Value m_old;
};

class PointRecorder : public TOK::IRenderHook {
public:
    void OnRender(int32_t iPoint) override { Note("point " + std::to_string(iPoint)); }
};

// The map render data the terrain entries are handed; never read.
inline GFX::MapRenderData* FakeMapData()
{
    static int s_iStandIn = 0;
    return reinterpret_cast<GFX::MapRenderData*>(&s_iStandIn);
}

// Every terrain entry noting itself with its view; the water level given.
inline float g_fWaterLevel = 0.0f;

inline void RecordTerrain(GFX::FrameSubsystems& s)
{
    using GFX::MapRenderData;
    using GFX::RenderView;
    s.pMapData = FakeMapData();
    s.pfnCullTerrain = [](MapRenderData&, RenderView& v) { Note("cull " + ViewName(v)); };
    s.pfnCollectVisible = [](MapRenderData&, RenderView& v) { Note("collect " + ViewName(v)); };
    s.pfnPickReflectionWaterLevel = [](MapRenderData&, RenderView&) { return g_fWaterLevel; };
    s.pfnRenderPatchPasses = [](MapRenderData&, RenderView& v) { Note("patches " + ViewName(v)); };
    s.pfnRenderWater = [](MapRenderData&, RenderView& v) { Note("water " + ViewName(v)); };
}

class FrameFixture : public DiskFolderFS {
protected:
    void TearDown() override
    {
        if (m_pEngine) m_pEngine->RemoveHook(&m_points);
        m_pEngine.reset();
        GFX::GetFrameSubsystems() = {};
        GFX::GetRenderSettingsState().switches = {};
        TOK::ResetNavDebug();
        g_fWaterLevel = 0.0f;
        TakeSteps();
        Platform::D3D9::SetDirect3DCreator({});
        if (m_pD3D) m_pD3D->Release();
        DiskFolderFS::TearDown();
    }

    // False, with the reason, when the back end has no context here.
    bool Start(const std::string& strBackend, std::string& strWhy, uint32_t uWidth = 64, uint32_t uHeight = 32)
    {
        m_pD3D = strBackend == "recording" ? Platform::D3D9::CreateRecordingDirect3D(m_config)
                                           : DeviceTest::MakeAdapter(strBackend, strWhy);
        if (!m_pD3D) return false;
        Platform::D3D9::SetDirect3DCreator([this] {
            m_pD3D->AddRef();
            return m_pD3D;
        });
        TOK::RenderSettings settings;
        settings.iWidth = static_cast<int32_t>(uWidth);
        settings.iHeight = static_cast<int32_t>(uHeight);
        settings.uDeviceFlags = TOK::kDeviceFlagDepth24;
        settings.strCaption = "frame test";
        m_pEngine = std::make_unique<GFX::Engine>();
        m_pEngine->Init(settings);
        m_pEngine->InitScene();
        m_pEngine->AddHook(&m_points);
        // At (0, -20, 15) looking along y.
        m_pEngine->UpdateCamera({1, 0, 0, 0, 0, 1, 0, 1, 0, 0, -20, 15, 1});
        return true;
    }

    GFX::Engine& Start()
    {
        std::string strWhy;
        Start("recording", strWhy);
        return *m_pEngine;
    }

    // The effects of the immediate renderer, from the program's data.
    void CopyShaders()
    {
        const char* szTestData = std::getenv("VL_TEST_DATA");
        ASSERT_NE(szTestData, nullptr);
        std::filesystem::copy(std::filesystem::path(szTestData) / ".." / ".." / "data" / "shaders", m_root / "shaders",
                              std::filesystem::copy_options::recursive);
    }

    Platform::D3D9::AdapterConfig m_config = Platform::D3D9::DefaultAdapterConfig();
    Platform::D3D9::CDirect3D9* m_pD3D = nullptr;
    std::unique_ptr<GFX::Engine> m_pEngine;
    PointRecorder m_points;
    LogCapture m_log;
};

} // namespace FrameTest
