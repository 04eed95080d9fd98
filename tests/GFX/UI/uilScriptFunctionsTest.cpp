// The table "UIL" on the main script state: forms by argument count, reader
// errors, the renderers it registers and the layer order of a rebuild.
#include "GFX/UI/uilScriptFunctions.h"

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/TOK/ConsoleCapture.h"
#include "tests/GFX/UI/UiRect.h"

namespace {

using namespace GFX::UIL;


class UilScripts : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        BAS::Terminal::SetMode(1000, 800, false);
        ResetState();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterUilScriptFunctions(L);
    }
    void TearDown() override
    {
        ClearRenderers();
        ResetState();
        BAS::Terminal::Done();
        ConsoleCapture::TearDown();
    }

    // One rebuild, as a frame makes it.
    void Rebuild()
    {
        Invalidate();
        Update();
    }

    std::string Joined()
    {
        std::string strAll;
        for (const std::string& str : TakeLines())
            strAll += str + "\n";
        return strAll;
    }

    FakeWindowSystem m_system;
};

TEST_F(UilScripts, ShapesTakeTheCurrentColourUnlessGivenOne)
{
    Run("UIL.SetColor(0x11223344)\n"
        "UIL.DrawLine(point(1, 2), point(3, 4))\n"
        "UIL.DrawLine(point(1, 2), point(3, 4), 0xFF0000FF)\n"
        "UIL.DrawSolidRect(box(0, 0, 5, 5))\n"
        "UIL.DrawSolidRect(box(0, 0, 5, 5), -1)\n"
        "UIL.DrawSolidTriangle(point(0, 0), point(4, 0), point(0, 4))\n"
        "UIL.DrawSolidTriangle(point(0, 0), point(4, 0), point(0, 4), 0x7F000000)\n"
        "UIL.DrawMinimap(box(10, 10, 50, 50))\n"
        "color = UIL.GetColor()");
    const struct {
        uint32_t uType, uColor;
    } expected[] = {{uilLine, 0x11223344}, {uilLine, 0xFF0000FF},      {uilSolidRect, 0x11223344},
                    {uilSolidRect, 0xFFFFFFFF}, {uilSolidTriangle, 0x11223344}, {uilSolidTriangle, 0x7F000000},
                    {uilMinimap, 0}};
    ASSERT_EQ(Commands().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Commands()[i].uType, expected[i].uType) << i;
        EXPECT_EQ(Commands()[i].uColor, expected[i].uColor) << i;
    }
    EXPECT_EQ(Commands()[0].a, Rect(1, 2, 3, 4));
    EXPECT_EQ(Commands()[4].b.min, BAS::Point(0, 4));
    EXPECT_EQ(Global("color"), std::to_string(0x11223344));
    EXPECT_EQ(Joined(), "");
}

TEST_F(UilScripts, ReaderErrorsQueueNothing)
{
    const char* scripts[] = {
        "UIL.DrawLine(point(1, 2))",
        "UIL.DrawLine(point(1, 2), 'x', 3)",
        "UIL.DrawSolidRect()",
        "UIL.DrawSolidTriangle(point(0, 0), point(4, 0))",
        "UIL.SetClipRect(3)",
        "UIL.DrawMinimap(box(0, 0, 1, 1), 2)",
    };
    for (const char* szScript : scripts) {
        Run(szScript);
        EXPECT_TRUE(Commands().empty()) << szScript;
        EXPECT_NE(Joined(), "") << szScript << " reports";
    }
    Run("UIL.DrawSolidTriangle(point(0, 0), point(4, 0))");
    EXPECT_NE(Joined().find("Invalid number of arguments - 4 expected, got 2"), std::string::npos);
}

TEST_F(UilScripts, StateAndQueriesRoundTrip)
{
    Run("UIL.SetFont('Verdana, 10, bold')\n"
        "font = UIL.GetFont()\n"
        "UIL.SetClipRect(box(5, 6, -1, 0))\n"
        "local c = UIL.GetClipRect()\n"
        "clip = c:maxx() .. ' ' .. c:maxy()\n"
        "local s = UIL.GetSafeArea()\n"
        "safe = s:minx() .. ' ' .. s:miny() .. ' ' .. s:maxx() .. ' ' .. s:maxy()\n"
        "local w = UIL.GetScreenSize()\n"
        "screen = w:maxx() .. ' ' .. w:maxy()\n"
        "hsv = table.concat({UIL.RGBtoHSV(0, 255, 0)}, ' ')\n"
        "rgb = table.concat({UIL.HSVtoRGB(255, 255, 255)}, ' ')\n"
        "bad = table.concat({UIL.RGBtoHSV(1, 2)}, ' ')");
    EXPECT_EQ(Global("font"), "Verdana, 10, bold");
    EXPECT_EQ(Global("clip"), "10000000 10000000");
    EXPECT_EQ(Global("safe"), "50 40 900 720");
    EXPECT_EQ(Global("screen"), "1000 800");
    EXPECT_EQ(Global("hsv"), "85 255 255");
    EXPECT_EQ(Global("rgb"), "255 0 0");
    EXPECT_EQ(Global("bad"), "0");
    EXPECT_NE(Joined().find("Invalid number of arguments - 3 expected, got 2"), std::string::npos);
}

TEST_F(UilScripts, DrawHRectAndDrawSVRectDrawNothing)
{
    Run("UIL.DrawHRect(box(0, 0, 1, 1), 'Horizontal')\n"
        "UIL.DrawSVRect(box(0, 0, 1, 1), 1)\n"
        "UIL.DrawSVRect(box(0, 0, 1, 1), 1, 2)\n");
    EXPECT_EQ(Joined(), "");
    Run("printed = {} function print(s) printed[#printed + 1] = s end\n"
        "UIL.DrawHRect(box(0, 0, 1, 1), 'diagonal')\n"
        "printed = table.concat(printed, '|')");
    EXPECT_EQ(Global("printed"), "bad parameter #2 in DrawHRect: expected either \"horizontal\" or \"vertical\"");
    EXPECT_TRUE(Commands().empty());
}

// RenderUIL sits in layer -1; later layers run after it, in number order,
// and a failing renderer reports once per rebuild while the others still run.
TEST_F(UilScripts, RebuildRunsTheLayersInOrder)
{
    Run("order = ''\n"
        "function RenderUIL() order = order .. 'main ' UIL.DrawSolidRect(box(0, 0, 1, 1)) end\n"
        "function Second() order = order .. 'two ' end\n"
        "function First() order = order .. 'zero ' end\n"
        "UIL.Register('Second', 2)\n"
        "UIL.Register('First')\n"
        "UIL.Register('Late', 0)\n"
        "UIL.Register()\n");
    Rebuild();
    EXPECT_EQ(Global("order"), "main zero two ");
    EXPECT_EQ(Commands().size(), 1u);
    const std::string strErrors = Joined();
    EXPECT_NE(strErrors.find("nil"), std::string::npos) << strErrors;
    Update();
    EXPECT_EQ(Global("order"), "main zero two ") << "nothing invalidated, no script call";
    EXPECT_EQ(Joined(), "");
    Rebuild();
    EXPECT_EQ(Global("order"), "main zero two main zero two ");
    EXPECT_EQ(Commands().size(), 1u) << "the list starts empty";
}

// A renderer that invalidates asks for exactly one more rebuild.
TEST_F(UilScripts, InvalidateWhileRenderingRebuildsOnceMore)
{
    Run("n = 0 function RenderUIL() n = n + 1 if n == 1 then UIL.Invalidate() end end");
    Rebuild();
    Update();
    Update();
    EXPECT_EQ(Global("n"), "2");
}

} // namespace
