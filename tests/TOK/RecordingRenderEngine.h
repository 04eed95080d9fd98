#pragma once
// A render engine that draws nothing and records what it is asked: the
// frames by their game time (-1 without a realm), every map and terrain
// file call as a line, and the particle calls with whether the clock ran
// outside GameLock; for the view, the picks, textures and projection
// offsets asked for, answered from a camera and picks the test sets; the
// developer reload's releases as lines; the screenshots asked for, pending
// until the test serves them.
#include <map>
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BAS/Core/crProgressiveLoad.h"
#include "BAS/Core/crString.h"
#include "TOK/App/appGameLock.h"
#include "TOK/App/appRenderEngine.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geEntity.h"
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

// A loading step of one Step that notes its calls under its name.
class NamedLoadStep : public BAS::IProgressiveLoad {
public:
    NamedLoadStep(std::vector<std::string>& calls, std::string strName) : m_calls(calls), m_strName(std::move(strName)) {}
    ~NamedLoadStep() override { m_calls.push_back(m_strName + " deleted"); }
    void Begin() override { m_calls.push_back(m_strName + " Begin"); }
    void Step() override
    {
        m_calls.push_back(m_strName + " Step");
        m_bDone = true;
    }
    bool IsDone() override { return m_bDone; }
    void End() override { m_calls.push_back(m_strName + " End"); }

private:
    std::vector<std::string>& m_calls;
    std::string m_strName;
    bool m_bDone = false;
};

class RecordingRenderEngine : public TOK::IRenderEngine {
public:
    bool Init(const TOK::RenderSettings&) override { return m_bInitSucceeds; }
    bool TestDevice() override { return true; }
    float GetFrameTime() const override { return 0.016f; }
    bool IsPauseRequested() const override { return m_bPause; }
    bool IsFrameWaitingForRenderThread() const override { return false; }
    void ApplyRenderVariables() override { m_passSteps.push_back("variables"); }
    void ServeDynamicTextureRequests() override { m_passSteps.push_back("dynamic textures"); }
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
    void RenderFrame(int32_t iGameTime) override
    {
        m_frames.push_back(iGameTime);
        m_passSteps.push_back("frame");
    }
    void RenderFrameWithoutRealm() override
    {
        m_frames.push_back(-1);
        m_passSteps.push_back("frame");
    }
    void SetCursorFile(const std::string& s) override { m_strCursor = s; }
    // True for as many questions as passes are set, each noted among the particle calls.
    bool IsVideoQueued() const override
    {
        if (m_iVideoQueuedPasses == 0)
            return false;
        --m_iVideoQueuedPasses;
        m_particleCalls.push_back("video queued");
        return true;
    }
    bool RequestScreenshot(const std::string& s) override
    {
        m_screenshots.push_back(s);
        m_bScreenshotPending = true;
        return m_bInterfaceInScreenshot;
    }
    bool IsScreenshotWritten() const override { return !m_bScreenshotPending; }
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
    // The precache steps note into the particle calls, so their order shows.
    BAS::IProgressiveLoad* GetPrecacheCacheStep() override { return &m_precacheCache; }
    std::unique_ptr<BAS::IProgressiveLoad> CreatePrecacheListStep() override
    {
        return std::make_unique<NamedLoadStep>(m_particleCalls, "list");
    }

    struct Pick {
        int32_t iX, iY;
        TOK::PickFilter filter;
    };
    uint32_t GetFrameNumber() const override { return static_cast<uint32_t>(m_frames.size()); }
    bool GetLastFrameCamera(TOK::FrameCamera& camera) const override
    {
        if (m_camera)
            camera = *m_camera;
        return m_camera.has_value();
    }
    void SetCameraProjectionOffset(float fX, float fY) override { m_offsets.emplace_back(fX, fY); }
    // The terrain point of a screen position is ten times it, at height 5.
    BAS::Point PickTerrainPoint(int32_t iX, int32_t iY) const override { return BAS::Point(iX * 10, iY * 10, 5); }
    TOK::PickResult PickAtScreenPos(int32_t iX, int32_t iY, TOK::PickFilter filter) override
    {
        m_picks.push_back({iX, iY, filter});
        TOK::PickResult result = m_pick;
        result.terrainPoint = PickTerrainPoint(iX, iY);
        return result;
    }
    int32_t FindOrAddTexture(const std::string& strName) override
    {
        m_textures.push_back(strName);
        return strName.empty() ? -1 : static_cast<int32_t>(m_textures.size()) + 99;
    }
    std::string GetSkyName() const override { return m_strSky; }
    // "NAME FADE" a call.
    void SetSky(const std::string& strName, int32_t iFadeMs) override
    {
        m_skyCalls.push_back(strName + " " + std::to_string(iFadeMs));
    }
    void SetWaterTexture(const std::string& strName, int32_t iFadeMs) override
    {
        m_waterCalls.push_back(strName + " " + std::to_string(iFadeMs));
    }
    // The developer reload: each call a line, the textures and UI images the
    // test names answered from its sets.
    // "Reload NAME STATE meshes materials", the flags only where set.
    void ReloadEntityRenderData(TOK::Entity& entity, int32_t iState, bool bMeshes, bool bMaterials) override
    {
        Note(std::string("Reload ") + entity.m_name.c_str() + " " + std::to_string(iState) +
             (bMeshes ? " meshes" : "") + (bMaterials ? " materials" : ""));
    }
    void CollectAll() override { Note("CollectAll"); }
    bool IsImageLoaded(const std::string& s) const override { return m_images.count(BAS::ToLower(s)) != 0; }
    void InvalidateImages() override { Note("InvalidateImages"); }
    int32_t FindTextureId(const std::string& s) const override
    {
        const auto it = m_textureIds.find(s);
        return it == m_textureIds.end() ? -1 : it->second;
    }
    void UnloadTexture(int32_t iTexture) override { Note("UnloadTexture " + std::to_string(iTexture)); }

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
    // The render steps of the main loop's passes, in order.
    std::vector<std::string> m_passSteps;
    // The camera state's x position as each pass handed it over.
    std::vector<float> m_cameraPositionsX;
    std::optional<TOK::RendererSceneValues> m_sceneDefaults;
    std::vector<std::string> m_skyCalls;
    std::vector<std::string> m_waterCalls;
    std::vector<std::string> m_calls;
    // The video questions note here too, so their place among the steps shows.
    mutable std::vector<std::string> m_particleCalls;
    mutable int m_iVideoQueuedPasses = 0;
    NamedLoadStep m_precacheCache{m_particleCalls, "cache"};
    std::optional<TOK::FrameCamera> m_camera;
    std::vector<std::pair<float, float>> m_offsets;
    std::vector<Pick> m_picks;
    TOK::PickResult m_pick;
    std::vector<std::string> m_textures;
    std::string m_strSky;
    std::set<std::string> m_images;
    std::map<std::string, int32_t> m_textureIds;
    std::string m_strCursor;
    std::vector<std::string> m_screenshots;
    bool m_bScreenshotPending = false;
    bool m_bInterfaceInScreenshot = false;
};
