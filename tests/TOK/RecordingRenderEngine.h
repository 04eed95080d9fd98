#pragma once
// A render engine that draws nothing and records what it is asked: the
// frames by their game time (-1 without a realm), every map and terrain
// file call as a line, and the particle calls with whether the clock ran
// outside GameLock.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Core/crProgressiveLoad.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geSceneParams.h"
#include "lua.h"

// A particle loading step that notes whether the class script ran before it.
class RecordingParticleLoad : public BAS::IProgressiveLoad {
public:
    explicit RecordingParticleLoad(std::vector<std::string>& calls) : m_calls(calls) {}
    ~RecordingParticleLoad() override { m_calls.push_back("deleted"); }
    void Begin() override { m_calls.push_back("Begin"); }
    void Step() override
    {
        lua_pushstring(g_LuaState, "classScriptRan");
        lua_rawget(g_LuaState, LUA_GLOBALSINDEX);
        m_calls.push_back(lua_isnil(g_LuaState, -1) ? "Step" : "Step after class script");
        lua_pop(g_LuaState, 1);
        m_bDone = true;
    }
    bool IsDone() override { return m_bDone; }
    void End() override { m_calls.push_back("End"); }

private:
    std::vector<std::string>& m_calls;
    bool m_bDone = false;
};

class RecordingRenderEngine : public TOK::IRenderEngine {
public:
    bool Init(const TOK::RenderSettings&) override { return m_bInitSucceeds; }
    bool TestDevice() override { return true; }
    float GetFrameTime() const override { return 0.016f; }
    bool IsPauseRequested() const override { return m_bPause; }
    bool IsFrameWaitingForRenderThread() const override { return false; }
    void ApplyRenderVariables() override {}
    void ApplyPendingVideoMode() override {}
    int32_t GetVideoModeState() const override { return 0; }
    void RequestVideoMode(int32_t, int32_t, int32_t, int32_t, int32_t, bool) override {}
    void InitScene() override {}
    void InitMap(TOK::IMap* pMain, TOK::IMap* pSmall) override { Note(pMain && pSmall ? "InitMap" : "InitMap without maps"); }
    void ReleaseMapRenderData() override {}
    void MarkTerrainTypesChanged() override { Note("TypesChanged"); }
    void RequestBakedTextureSave(const std::string& s) override { Note("RequestBakedTextureSave " + s); }
    void LoadTerrainVertexCaches(const std::string& s) override { Note("LoadTerrainVertexCaches " + s); }
    void SaveTerrainVertexCaches(const std::string& s) override { Note("SaveTerrainVertexCaches " + s); }
    void LoadSplatTextures(const std::string& s) override { Note("LoadSplatTextures " + s); }
    void SaveSplatTextures(const std::string& s) override { Note("SaveSplatTextures " + s); }
    void LoadBakedTerrainTexture(const std::string& s) override { Note("LoadBakedTerrainTexture " + s); }
    void SaveBakedTerrainToFile(const std::string& s) override { Note("SaveBakedTerrainToFile " + s); }
    void RenderFrame(int32_t iGameTime) override { m_frames.push_back(iGameTime); }
    void RenderFrameWithoutRealm() override { m_frames.push_back(-1); }
    void SetCursorFile(const std::string&) override {}
    void UpdateCamera(const std::array<float, 13>& state) override { m_cameraPositionsX.push_back(state[9]); }
    bool GetSceneDefaults(TOK::RendererSceneValues& values) const override
    {
        if (m_sceneDefaults)
            values = *m_sceneDefaults;
        return m_sceneDefaults.has_value();
    }
    std::unique_ptr<BAS::IProgressiveLoad> CreateParticleLoadStep() override
    {
        return std::make_unique<RecordingParticleLoad>(m_particleCalls);
    }
    void UpdateParticles() override { m_particleCalls.push_back(IsGameLockFree() ? "update" : "update under GameLock"); }
    void DeleteLiveParticles() override { m_particleCalls.push_back("delete live"); }

    // GameLock is re-entrant, so only another thread can tell whether it is held.
    static bool IsGameLockFree()
    {
        bool bFree = false;
        std::thread probe([&] {
            bFree = GameLock.TryEnter();
            if (bFree)
                GameLock.Leave();
        });
        probe.join();
        return bFree;
    }

    void Note(const std::string& s) { m_calls.push_back(s); }

    bool m_bInitSucceeds = true;
    bool m_bPause = false;
    std::vector<int32_t> m_frames;
    // The camera state's x position as each pass handed it over.
    std::vector<float> m_cameraPositionsX;
    std::optional<TOK::RendererSceneValues> m_sceneDefaults;
    std::vector<std::string> m_calls;
    std::vector<std::string> m_particleCalls;
};
