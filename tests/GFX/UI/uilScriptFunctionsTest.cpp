// The table "UIL" on the main script state: forms by argument count, reader
// errors, the renderers it registers and the layer order of a rebuild.
#include "GFX/UI/uilScriptFunctions.h"

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxUiLock.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilLayers.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "GFX/Textures/reTextureManager.h"
#include "GFX/Textures/txDtmSlotView.h"
#include "GFX/Textures/txDtmVars.h"
#include "GFX/UI/uilImageCommands.h"
#include "GFX/UI/uilTextCache.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/Textures/DtmDefaults.h"
#include "tests/GFX/UI/FakeFontFace.h"
#include "tests/GFX/UI/ImageAtlasFixture.h"
#include "tests/GFX/UI/UiRect.h"
#include "tests/TOK/ConsoleCapture.h"

namespace {

using namespace GFX::UIL;

// Base supplies the Lua state, so the same setup serves the plain scripts and those that need
// picture files. Because the base depends on the template argument, its members have to be named
// through this->.
template <class Base>
class UilScriptsOn : public ConsoleCaptureOn<Base> {
protected:
    void SetUp() override
    {
        ConsoleCaptureOn<Base>::SetUp();
        // The screen box and the safe area that the scripts read back are derived from this 1000
        // by 800 mode.
        BAS::Terminal::SetMode(1000, 800, false);
        ResetState();
        GFX::SetFontFaceMaker(&MakeTestFace);
        // The point and box libraries are opened as well because the test scripts build their
        // arguments with point() and box().
        OpenPointLib(this->L);
        OpenBoxLib(this->L);
        RegisterUilScriptFunctions(this->L);
        // Turns a box into one string, "minx miny maxx maxy", so that a test can compare it
        // through a single global.
        this->Run("function boxtext(b) return b:minx() .. ' ' .. b:miny() .. ' ' .. b:maxx() .. ' ' .. b:maxy() end");
    }
    void TearDown() override
    {
        // The renderers, caches, face maker and list state are shared by the whole process. They
        // are emptied here, before the base's TearDown, so that no test sees what another one
        // left.
        ClearRenderers();
        ShutdownTextCache();
        ForgetCenterRectangles();
        // Only the slot view test creates a manager. Destroying it here also covers that test
        // stopping early at an ASSERT.
        if (GFX::g_pTextureManager)
            GFX::DestroyTextureManager();
        GFX::SetFontFaceMaker(nullptr);
        ResetState();
        BAS::Terminal::Done();
        ConsoleCaptureOn<Base>::TearDown();
    }

    // One rebuild, as a frame makes it.
    void Rebuild()
    {
        // Update alone runs no renderer unless something was invalidated, so the request comes
        // first.
        Invalidate();
        Update();
    }

    std::string Joined()
    {
        // Taking the lines empties the capture, so a call returns only what was reported since the
        // last one. Every line adds a newline, so an empty result means that nothing at all was
        // reported.
        std::string strAll;
        for (const std::string& str : this->TakeLines())
            strAll += str + "\n";
        return strAll;
    }

    // As a member it is constructed before SetUp sets the terminal's mode and is destroyed only
    // after TearDown has called Done.
    FakeWindowSystem m_system;
};

using UilScripts = UilScriptsOn<LuaStateFixture>;
// With pictures in a temporary folder as the engine file system.
using UilImageScripts = UilScriptsOn<LuaStateOn<ImageAtlasFixture>>;

TEST_F(UilScripts, ShapesTakeTheCurrentColourUnlessGivenOne)
{
    // The calls run straight from the script, outside a rebuild, and append to the command list in
    // call order. The colour -1 arrives as 0xFFFFFFFF, and the minimap, which takes no colour,
    // queues 0 and not the current one.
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
    // Stops the test on a wrong count, since the loop and the lines after it index the list.
    ASSERT_EQ(Commands().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Commands()[i].uType, expected[i].uType) << i;
        EXPECT_EQ(Commands()[i].uColor, expected[i].uColor) << i;
    }
    // A line keeps its two ends as the corners of box a; a triangle's third point goes into b.min.
    EXPECT_EQ(Commands()[0].a, Rect(1, 2, 3, 4));
    EXPECT_EQ(Commands()[4].b.min, BAS::Point(0, 4));
    EXPECT_EQ(Global("color"), std::to_string(0x11223344));
    EXPECT_EQ(Joined(), "");
}

TEST_F(UilScripts, ReaderErrorsQueueNothing)
{
    // Each call has a wrong number of arguments or an argument of the wrong type, and must leave
    // the list empty and report something.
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
    // The number named is that of the longest form, with the colour, although three points alone
    // are accepted too.
    EXPECT_NE(Joined().find("Invalid number of arguments - 4 expected, got 2"), std::string::npos);
}

TEST_F(UilScripts, StateAndQueriesRoundTrip)
{
    // The clip box's maxima of -1 and 0 both read back as 10000000, so a maximum that is not
    // positive stands for no limit. Wrapping a call in a table collects all its results, which
    // makes the single 0 of the failing RGBtoHSV visible.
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
    // On a 1000 by 800 screen the corner lies at a twentieth of each side, 50 and 40, and the
    // maxima are nine tenths of it, 900 and 720.
    EXPECT_EQ(Global("safe"), "50 40 900 720");
    EXPECT_EQ(Global("screen"), "1000 800");
    // Hue runs over 0 to 255 and not over degrees: green at 120 of 360 becomes 255 / 3 = 85. A hue
    // of 255 is the full circle, which is why the conversion back gives pure red.
    EXPECT_EQ(Global("hsv"), "85 255 255");
    EXPECT_EQ(Global("rgb"), "255 0 0");
    EXPECT_EQ(Global("bad"), "0");
    EXPECT_NE(Joined().find("Invalid number of arguments - 3 expected, got 2"), std::string::npos);
}

TEST_F(UilScripts, DrawHRectAndDrawSVRectDrawNothing)
{
    // The capital H passes without a report, so the direction is matched without regard to case.
    Run("UIL.DrawHRect(box(0, 0, 1, 1), 'Horizontal')\n"
        "UIL.DrawSVRect(box(0, 0, 1, 1), 1)\n"
        "UIL.DrawSVRect(box(0, 0, 1, 1), 1, 2)\n");
    EXPECT_EQ(Joined(), "");
    // This report goes through the script's global print, which is replaced here to collect it;
    // the variable is then reused for the joined text.
    Run("printed = {} function print(s) printed[#printed + 1] = s end\n"
        "UIL.DrawHRect(box(0, 0, 1, 1), 'diagonal')\n"
        "printed = table.concat(printed, '|')");
    EXPECT_EQ(Global("printed"), "bad parameter #2 in DrawHRect: expected either \"horizontal\" or \"vertical\"");
    EXPECT_TRUE(Commands().empty());
}

// The current font and colour unless given; every text form queues the runs of its font.
TEST_F(UilScripts, TextFunctionsTakeTheirFormsByCount)
{
    // The current colour that every case sets first; where it is expected, the call gave no text
    // colour of its own.
    constexpr uint32_t C = 0x11111111;
    // An outline or a shadow queues its effect run first and the plain text last, hence the
    // separate first and last colours. With one colour given it is the effect's; with two, the
    // text's comes first: (0x22, 0x33) queues 0x33 and then 0x22.
    const struct {
        const char* szCall;
        size_t uRuns;
        int32_t firstEffect;
        uint32_t uFirstColor, uLastColor;
        const char* szFont;
    } cases[] = {
        {"UIL.DrawText('ab', point(10, 20))", 1, kEffectNone, C, C, "fake, 5"},
        {"UIL.DrawText('ab', point(10, 20), 'fake, 3')", 1, kEffectNone, C, C, "fake, 3"},
        {"UIL.DrawText('ab', point(10, 20), 'fake, 3', 0x22)", 1, kEffectNone, 0x22, 0x22, "fake, 3"},
        {"UIL.StretchText('ab', box(0, 0, 40, 10))", 1, kEffectNone, C, C, "fake, 5"},
        {"UIL.StretchText('ab', box(0, 0, 40, 10), 'fake, 3')", 1, kEffectNone, C, C, "fake, 3"},
        {"UIL.StretchText('a b', box(0, 0, 40, 10), 'fake, 3', 0x22)", 3, kEffectNone, 0x22, 0x22, "fake, 3"},
        {"UIL.StretchTextOutline('ab', box(0, 0, 0, 0), 0x33, 2)", 2, kEffectOutline, 0x33, C, "fake, 5"},
        {"UIL.StretchTextOutline('ab', box(0, 0, 0, 0), 'fake, 3', 0x33, 2)", 2, kEffectOutline, 0x33, C, "fake, 3"},
        {"UIL.StretchTextOutline('ab', box(0, 0, 0, 0), 'fake, 3', 0x22, 0x33, 2)", 2, kEffectOutline, 0x33, 0x22,
         "fake, 3"},
        {"UIL.StretchTextShadow('ab', box(0, 0, 0, 0), 0x33, 2, point(1, 1))", 2, kEffectShadow, 0x33, C, "fake, 5"},
        {"UIL.StretchTextShadow('ab', box(0, 0, 0, 0), 'fake, 3', 0x33, 2, point(1, 1))", 2, kEffectShadow, 0x33, C,
         "fake, 3"},
        {"UIL.StretchTextShadow('ab', box(0, 0, 0, 0), 'fake, 3', 0x22, 0x33, 2, point(1, 1))", 2, kEffectShadow, 0x33,
         0x22, "fake, 3"},
    };
    for (const auto& c : cases) {
        // The calls append, so without this the counts would include the runs of the earlier
        // cases.
        ClearCommands();
        Run(std::string("UIL.SetFont('fake, 5') UIL.SetColor(0x11111111) ") + c.szCall);
        EXPECT_EQ(Joined(), "") << c.szCall;
        ASSERT_EQ(Commands().size(), c.uRuns) << c.szCall;
        // A text command carries only an index; its text, font and effect are looked up in the
        // text cache.
        const TextCacheEntry& first = GetTextEntry(Commands().front().iIndex);
        EXPECT_EQ(first.effect, c.firstEffect) << c.szCall;
        EXPECT_EQ(Commands().front().uColor, c.uFirstColor) << c.szCall;
        EXPECT_EQ(Commands().back().uColor, c.uLastColor) << c.szCall;
        EXPECT_EQ(GetTextEntry(Commands().back().iIndex).font, c.szFont) << c.szCall;
    }
    ClearCommands();
    // Two letters of 5 measure 10, so a box 44 wide stretches by 4.4. The run itself is 11 wide,
    // and 11 * 4.4 = 48.4 ends at 48.
    Run("UIL.SetFont('fake, 5') UIL.StretchText('ab', box(0, 0, 44, 10))");
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].a.max.x, 48) << "11 wide, stretched by 44 / 10";
}

TEST_F(UilScripts, TextReaderErrorsQueueNothing)
{
    // The count in a report is mostly that of the longest form: DrawText accepts two to four
    // arguments and names 4. MeasureText is the exception, naming 1 although it also accepts a
    // font.
    const struct {
        const char* szCall;
        const char* szReport;
    } cases[] = {
        {"UIL.StretchTextOutline('ab', box(0, 0, 1, 1), 3)", "Invalid number of arguments - 6 expected, got 3"},
        {"UIL.StretchTextShadow('ab', box(0, 0, 1, 1), 3, 2, 1)", ""},
        {"UIL.DrawText('ab')", "Invalid number of arguments - 4 expected, got 1"},
        {"UIL.DrawText('ab', box(0, 0, 1, 1))", ""},
        {"UIL.StretchText('ab', point(0, 0))", ""},
        {"UIL.DrawImage('a.png')", "Invalid number of arguments - 4 expected, got 1"},
        {"UIL.DrawFrame('a.png', box(0, 0, 1, 1), box(0, 0, 1, 1), true)", "5 expected, got 4"},
        {"UIL.MeasureText('a', 'fake, 5', 3)", "1 expected, got 3"},
        {"UIL.MeasureImage()", ""},
        {"UIL.GetCenterRectangle(box(0, 0, 1, 1))", ""},
        {"UIL.l_dbgDrawSlots(3)", ""},
        {"UIL.l_dbgLoad('slot', 'file')", ""},
    };
    for (const auto& c : cases) {
        Run(c.szCall);
        EXPECT_TRUE(Commands().empty()) << c.szCall;
        // Kept in a variable because reading the report empties it and two checks need it.
        const std::string strReport = Joined();
        EXPECT_NE(strReport, "") << c.szCall << " reports";
        EXPECT_NE(strReport.find(c.szReport), std::string::npos) << strReport;
    }
}

TEST_F(UilScripts, MeasuringTextAndTheCachesUsage)
{
    // The test face is as wide per letter as the number in its font name, so 'abc' measures 3 * 5
    // = 15 and 3 * 2 = 6, both 10 high. A font without a face measures as an empty box instead of
    // raising an error.
    Run("UIL.SetFont('fake, 5')\n"
        "current = boxtext(UIL.MeasureText('abc'))\n"
        "given = boxtext(UIL.MeasureText('abc', 'fake, 2'))\n"
        "faceless = boxtext(UIL.MeasureText('abc', 'Arial'))\n"
        "images, texts = UIL.GetImageCacheUsage(), UIL.GetTextCacheUsage()\n"
        "count = select('#', UIL.l_dbgSlotCount())\n"
        "UIL.l_dbgListUsedSlots(1, 2) UIL.l_dbgSlotDesc(1) UIL.l_dbgDraw(1, box(0, 0, 1, 1))\n"
        "UIL.l_dbgSetDebugTextures(1) UIL.l_dbgDrawSlots(box(0, 0, 100, 100), 256)\n");
    EXPECT_EQ(Global("current"), "0 0 15 10");
    EXPECT_EQ(Global("given"), "0 0 6 10");
    EXPECT_EQ(Global("faceless"), "0 0 0 0");
    EXPECT_EQ(Global("images"), "0");
    EXPECT_EQ(Global("texts"), "0");
    // select('#', ...) counts results, so this shows that the call returns none at all, which a
    // nil would not.
    EXPECT_EQ(Global("count"), "0");
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(Commands().empty()) << "no texture manager, no slot view";
}

TEST_F(UilImageScripts, ImageFunctionsTakeTheirFormsByCount)
{
    // A source box left out becomes the whole picture, 20 by 10 here, so the first image command
    // is expected to read Rect(0, 0, 20, 10).
    MakeFile("pic.png", PatternPng(20, 10, 1));
    Run("UIL.SetColor(0x11111111)\n"
        "UIL.DrawImage('pic.png', box(0, 0, 40, 20))\n"
        "UIL.DrawImage('pic.png', box(0, 0, 40, 20), box(2, 2, 6, 6))\n"
        "UIL.DrawImage('pic.png', box(0, 0, 40, 20), box(2, 2, 6, 6), 0x22)\n"
        "UIL.DrawFrame('pic.png', box(0, 0, 40, 20), box(5, 3, 15, 7), true, true)\n"
        "size = boxtext(UIL.MeasureImage('pic.png'))\n"
        "missing = boxtext(UIL.MeasureImage('none.png'))\n"
        "centre = boxtext(UIL.GetCenterRectangle('pic.png'))\n"
        "nocentre = boxtext(UIL.GetCenterRectangle('none.png'))\n");
    EXPECT_EQ(Joined(), "");
    // A frame cuts the picture into nine parts around its inner box; the hollow one leaves out the
    // middle and queues eight, 11 commands in total with the three images.
    ASSERT_EQ(Commands().size(), 3u + 8u) << "three images and a hollow frame";
    const struct {
        BAS::Box source;
        uint32_t uColor;
    } expected[] = {{Rect(0, 0, 20, 10), 0x11111111}, {Rect(2, 2, 6, 6), 0x11111111}, {Rect(2, 2, 6, 6), 0x22}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Commands()[i].uType, uilImageSlice);
        EXPECT_EQ(Commands()[i].b, expected[i].source) << i;
        EXPECT_EQ(Commands()[i].uColor, expected[i].uColor) << i;
    }
    EXPECT_EQ(Commands().back().uColor, 0x11111111u) << "a frame in the current colour";
    EXPECT_EQ(Global("size"), "0 0 20 10");
    // A missing picture still measures 1 by 1, while its centre rectangle below is empty.
    EXPECT_EQ(Global("missing"), "0 0 1 1");
    // The pattern lights every pixel: the first two of the top row and of the left column.
    EXPECT_EQ(Global("centre"), "0 0 1 1");
    EXPECT_EQ(Global("nocentre"), "0 0 0 0");
}

// The debug view of the texture slots draws its cells into the list.
TEST_F(UilImageScripts, TheSlotViewQueuesItsCells)
{
    using namespace GFX;
    RestoreDtmDefaults();
    g_bDtmUseAsyncReader.store(false);
    MakeFile("AppData/options.ini", "[Device]\nVideoMem=64\n");
    // Every size is set to no slots and the range is narrowed to 256 alone, so the three forced
    // DXT1 slots are the only ones and the view has exactly three cells.
    for (int32_t i = 0; i < kDtmSizeCount; ++i) g_varDtmNum[i].Set(0);
    g_varDtmMinSize.Set(256);
    g_varDtmMaxSize.Set(256);
    g_varDtmForcedDxt1[DtmSizeIndex(256)].Set(3);
    // Replaces the maker from SetUp with one that ignores the font's name, so the labels in
    // kDtmSlotFont are sure to get a face.
    GFX::SetFontFaceMaker([](const char*) -> std::unique_ptr<IFontFace> { return std::make_unique<FakeFace>(6, 12); });
    CreateTextureManager(true);
    g_pTextureManager->GetLowLevel().SetDevice(m_device.Get());
    CDynamicTextureManager& dtm = g_pTextureManager->GetDtm();
    dtm.Rebuild();
    // The layout takes an origin and a size while the script's box takes corners: 10, 20, 200, 100
    // is the same area as box(10, 20, 210, 120).
    const std::vector<DtmSlotCell> cells = LayoutDtmSlots(dtm, 10, 20, 200, 100, 256);
    ASSERT_EQ(cells.size(), 3u);

    Run("UIL.l_dbgSetDebugTextures(7) UIL.l_dbgDrawSlots(box(10, 20, 210, 120), 256)");
    EXPECT_EQ(Joined(), "");
    EXPECT_TRUE(dtm.GetDebugTextures());
    // The backing, then for each cell its fill, its priority and its texture id.
    ASSERT_EQ(Commands().size(), 1 + 3 * cells.size());
    EXPECT_EQ(Commands()[0].uColor, 0xBF000000u);
    EXPECT_EQ(Commands()[0].a, Rect(10, 20, 210, 120));
    for (size_t i = 0; i < cells.size(); ++i) {
        // Command 0 is the backing, so cell i starts at 1 + 3 * i: the third cell owns commands 7,
        // 8 and 9.
        const Command* p = &Commands()[1 + 3 * i];
        const DtmSlotCell& cell = cells[i];
        EXPECT_EQ(p[0].uType, uilSolidRect);
        EXPECT_EQ(p[0].a, Rect(cell.iX, cell.iY, cell.iX + cell.iEdge, cell.iY + cell.iEdge)) << i;
        EXPECT_EQ(p[0].uColor, cell.uFill);
        EXPECT_EQ(GetTextEntry(p[1].iIndex).text, cell.strPriority);
        EXPECT_EQ(GetTextEntry(p[1].iIndex).font, kDtmSlotFont);
        EXPECT_EQ(p[1].uColor, cell.uPriorityColour);
        // The priority label is placed at the lower left corner of its cell, one edge length below
        // the cell's top.
        EXPECT_EQ(p[1].a.min, BAS::Point(cell.iX, cell.iY + cell.iEdge));
        EXPECT_EQ(GetTextEntry(p[2].iIndex).text, cell.strTextureId);
        EXPECT_EQ(p[2].uColor, 0xFFFFFFFFu);
    }
    Run("UIL.l_dbgSetDebugTextures(0)");
    EXPECT_FALSE(dtm.GetDebugTextures());
    // The manager still exists but is switched off, and then even the backing is not queued.
    g_pTextureManager->EnableDtm(false);
    ClearCommands();
    Run("UIL.l_dbgDrawSlots(box(10, 20, 210, 120), 256)");
    EXPECT_TRUE(Commands().empty()) << "nothing while the manager is off";
    RestoreDtmDefaults();
}

// RenderUIL sits in layer -1; later layers run after it, in number order,
// and a failing renderer reports once per rebuild while the others still run.
TEST_F(UilScripts, RebuildRunsTheLayersInOrder)
{
    // Second is registered before First but has the higher layer number, so it runs later; First
    // gives no number and runs in layer 0. No function named Late exists, so calling it fails, and
    // "two" in the order shows that the layers after it still run.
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
    // The report was taken just above, so an empty one here shows that the failing renderer was
    // not called again either.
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
    // The renderer invalidates only on its first run, in the middle of a rebuild.
    Run("n = 0 function RenderUIL() n = n + 1 if n == 1 then UIL.Invalidate() end end");
    Rebuild();
    // The first Update carries out the request made during the rebuild and brings n to 2; the
    // second finds nothing pending. If the request were cleared after the renderers had run, n
    // would stay at 1.
    Update();
    Update();
    EXPECT_EQ(Global("n"), "2");
}

} // namespace
