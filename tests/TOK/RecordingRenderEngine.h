#pragma once
// A render engine that draws nothing and records what it is asked: the
// frames by their game time (-1 without a realm) and every map and terrain
// file call as a line.
#include <string>
#include <vector>

#include "TOK/App/appRenderEngine.h"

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
    void RequestVideoMode(int32_t, int32_t, bool) override {}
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

    void Note(const std::string& s) { m_calls.push_back(s); }

    bool m_bInitSucceeds = true;
    bool m_bPause = false;
    std::vector<int32_t> m_frames;
    std::vector<std::string> m_calls;
};
