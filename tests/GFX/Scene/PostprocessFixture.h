#pragma once
// Post-processing on the engine's render device with the main script state
// open: scripts are written into the working folder and loaded from there,
// and the chain is released after every test.
#include <string>

#include "BAS/Data/dtIni.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Device/reLogCategories.h"
#include "GFX/Scene/gfxEnginePostproc.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaState.h"
#include "tests/GFX/SceneDeviceFixture.h"

class PostprocessFixture : public SceneDeviceFixture {
protected:
    void StartPost(const std::string& strBackend)
    {
        StartScene(strBackend);
        if (IsSkipped() || HasFatalFailure()) return;
        g_Config = BAS::CreateIni();
        g_Config->SetInt("Engine", "LuaMemory", 8);
        g_LuaState = OpenLua();
        GFX::g_varEnablePostprocess.Set(1);
        GFX::g_varRenderPath.Set("GPU_DX9");
        GFX::g_catRender.m_bEnabled = true;
    }

    void TearDown() override
    {
        GFX::ReleasePostprocess();
        if (g_LuaState) DoneLua();
        g_Config = nullptr;
        GFX::g_varEnablePostprocess.Set(0);
        GFX::g_varWireframe.Set(0);
        GFX::g_varRenderPath.Set("");
        GFX::g_varPostprocess.Set("");
        GFX::g_varPostprocess.ClearTouched();
        SceneDeviceFixture::TearDown();
    }

    void Load(const std::string& strScript)
    {
        MakeFile("post.lua", strScript);
        GFX::LoadPostprocess("post.lua");
    }

    void ReleasePostprocessAndLoad(const std::string& strScript)
    {
        GFX::ReleasePostprocess();
        Load(strScript);
    }

    static const GFX::PostprocessChain& Chain() { return GFX::GetPostprocessChain(); }
};
