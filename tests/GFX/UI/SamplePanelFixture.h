#pragma once
// The sample's interface panel as RenderUIL in the sample's autorun.lua
// draws it: the layer on the GL back end offscreen over a square screen,
// texgen's pictures (the panel's and the editor's status pictograms) copied
// into the working folder, and the script's panel part run in a script state
// with the functions it calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilScriptFunctions.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaVarLib.h"
#include "tests/GFX/UI/UiLayerFixture.h"
#include "tests/TOK/LuaStateFixture.h"

// The panel's part of the sample's autorun.lua: from its pictures' name to
// the end of RenderUIL.
inline std::string SamplePanelScript(const std::filesystem::path& data)
{
    std::ifstream in(data / "Data" / "TOK" / "Global" / "autorun.lua");
    std::string strScript, strLine;
    bool bIn = false;
    while (std::getline(in, strLine)) {
        bIn = bIn || strLine.rfind("local panel_picture", 0) == 0;
        if (!bIn) continue;
        strScript += strLine + "\n";
        if (strLine == "end") break;
    }
    return strScript;
}

class SamplePanelFixture : public LuaStateOn<UiLayerFixture> {
protected:
    static constexpr uint32_t kSide = 256;

    void SetUp() override
    {
        LuaStateOn<UiLayerFixture>::SetUp();
        GFX::UseWinFontFaces();
        StartLayer("gl", kSide, 2048, 1024, 1024);
        if (!m_bStarted) return;
        if (!GFX::FindOrCreateFontFace("Arial, 16")) GTEST_SKIP() << "no installed face";
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        const std::filesystem::path data = std::filesystem::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data";
        for (const char* szFolder : {"sample", "editor/status"}) {
            std::filesystem::create_directories(m_root / "Common" / "ui" / szFolder);
            std::filesystem::copy(data / "Common" / "ui" / szFolder, m_root / "Common" / "ui" / szFolder,
                                  std::filesystem::copy_options::recursive);
        }
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterVarLib(L);
        GFX::UIL::RegisterUilScriptFunctions(L);
        Run("UI = {} function RGB(r, g, b) return -16777216 + r * 65536 + g * 256 + b end");
        const std::string strPanel = SamplePanelScript(data);
        ASSERT_NE(strPanel.find("function RenderUIL()"), std::string::npos);
        Run(strPanel);
    }

    void TearDown() override
    {
        LuaStateOn<UiLayerFixture>::TearDown();
        GFX::SetFontFaceMaker(nullptr);
    }

    static uint32_t At(const std::vector<uint32_t>& picture, int32_t x, int32_t y)
    {
        return picture[size_t(y) * kSide + size_t(x)] | 0xFF000000u;
    }
};
