// The sample's interface panel as its RenderUIL in the sample's autorun.lua
// draws it, from texgen's pictures, in the installed face that "Arial, 16"
// resolves to, by the GL back end offscreen at 256 × 256 against a golden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "GFX/Scene/gfxFontFace.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilScriptFunctions.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "tests/GFX/GoldenPicture.h"
#include "tests/GFX/UI/UiLayerFixture.h"
#include "tests/TOK/LuaStateFixture.h"

namespace {

constexpr uint32_t kSide = 256;

// The panel's part of the sample's autorun.lua: from its pictures' name to
// the end of RenderUIL.
std::string SamplePanelScript(const std::filesystem::path& data)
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

class SamplePanelGL : public LuaStateOn<UiLayerFixture> {
protected:
    void SetUp() override
    {
        LuaStateOn<UiLayerFixture>::SetUp();
        GFX::UseWinFontFaces();
        StartLayer("gl", kSide, 2048, 1024, 1024);
        if (!m_bStarted) return;
        if (!GFX::FindOrCreateFontFace("Arial, 16")) GTEST_SKIP() << "no installed face";
        m_pDevice->SetRenderState(D3DRS_ZENABLE, 0);
        const std::filesystem::path data = std::filesystem::path(std::getenv("VL_TEST_DATA")) / ".." / ".." / "data";
        std::filesystem::create_directories(m_root / "Common" / "ui");
        std::filesystem::copy(data / "Common" / "ui" / "sample", m_root / "Common" / "ui" / "sample",
                              std::filesystem::copy_options::recursive);
        OpenPointLib(L);
        OpenBoxLib(L);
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
    uint32_t At(const std::vector<uint32_t>& picture, int32_t x, int32_t y) const
    {
        return picture[size_t(y) * kSide + size_t(x)] | 0xFF000000u;
    }
};

TEST_F(SamplePanelGL, ThePanelOverTheScene)
{
    GFX::UIL::Invalidate();
    const std::vector<uint32_t> picture = FrameOverBlack(kSide);
    EXPECT_EQ(At(picture, 12, 60), 0xFFC8A046u) << "the frame's border, stretched down the left edge";
    EXPECT_TRUE(At(picture, 100, 79) == 0xFFC8A046u || At(picture, 100, 80) == 0xFFC8A046u) << "the rule at y 80";
    EXPECT_EQ(At(picture, 226, 92), 0xFFC8A046u) << "the pointer";
    EXPECT_EQ(At(picture, 12, 170), 0xFFC8A046u) << "the minimap's frame; with no map the minimap draws nothing";
    EXPECT_EQ(At(picture, 5, 200), 0xFF000000u) << "nothing outside the panel";
    ExpectPictureMatchesGolden(picture, "GFX/Scene/ui-sample-panel.argb", 2, kSide);
}

} // namespace
