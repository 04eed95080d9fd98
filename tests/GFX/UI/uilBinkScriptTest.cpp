// "TOK.Bink" from scripts: opening through UIL.OpenBink, the methods on open
// and closed videos, argument errors, and the object let go while a command
// still names its video.
#include "GFX/UI/uilBinkScript.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BAS/Core/crTerminal.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/gfxBinkWrapper.h"
#include "GFX/UI/uilCommandList.h"
#include "GFX/UI/uilFrame.h"
#include "GFX/UI/uilLayers.h"
#include "GFX/UI/uilScriptFunctions.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaPointLib.h"
#include "tests/BAS/FakeWindowSystem.h"
#include "tests/GFX/UI/UiRect.h"
#include "tests/Platform/Video/TestClip.h"
#include "tests/TOK/ConsoleCapture.h"

namespace {

using namespace GFX::UIL;

// Runs Lua chunks against the registered UIL functions and reads the results back through globals.
// The video under test lives in the global v, which ErrorOf, Answers and TearDown all count on.
class BinkScript : public ConsoleCapture {
protected:
    void SetUp() override
    {
        ConsoleCapture::SetUp();
        BAS::Terminal::SetMode(640, 480, false);
        ResetState();
        OpenPointLib(L);
        OpenBoxLib(L);
        RegisterUilScriptFunctions(L);
        // mkdtemp writes the folder's name over the six X in place, so it needs a string that can
        // be changed.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "vl_bink_XXXXXX").string();
        ASSERT_NE(::mkdtemp(strTemplate.data()), nullptr);
        m_folder = strTemplate;
        ASSERT_TRUE(TestClip::Write((m_folder / "clip.mkv").string(), {.iWidth = 12, .iHeight = 6, .iFrames = 7}));
        // The path becomes a Lua string in single quotes, so later chunks can simply say clip.
        Run("clip = '" + (m_folder / "clip.mkv").string() + "'");
    }
    void TearDown() override
    {
        // The script object goes while the Lua state still exists. The first collection runs its
        // finalizer, the second frees the object itself.
        Run("v = nil collectgarbage() collectgarbage()");
        GFX::CloseAllVideos();
        // Closed videos are only retired, since commands may still name them; this frees them.
        GFX::FreeRetiredVideos();
        ClearRenderers();
        ResetState();
        BAS::Terminal::Done();
        ConsoleCapture::TearDown();
        std::error_code error;
        // The overload with an error code does not throw, so a leftover file cannot break the
        // teardown.
        std::filesystem::remove_all(m_folder, error);
    }
    // The error a protected run of the chunk raised, without its place;
    // empty when none.
    std::string ErrorOf(const std::string& strChunk)
    {
        // pcall keeps the error inside Lua and leaves it in the globals ok and err, overwriting
        // those of an earlier call.
        Run("ok, err = pcall(function() " + strChunk + " end)");
        if (Global("ok") == "true")
            return {};
        const std::string strError = Global("err");
        // Lua puts the chunk's name and line before the message, ending in "]:1: ". These five
        // characters and all before them are cut off; a message without them is returned whole.
        const size_t uPlace = strError.find("]:1: ");
        return uPlace == std::string::npos ? strError : strError.substr(uPlace + 5);
    }

    // What the video v says of itself.
    std::string Answers()
    {
        // Everything is joined into one string in Lua, so a single comparison covers size, frame
        // count, position and rate.
        Run("local size = v:Measure() local rate, div = v:GetFrameRate()\n"
            "answers = size:x() .. 'x' .. size:y() .. ', ' .. v:GetFrameCount() .. ' frames, at ' .. v:GetFrame() ..\n"
            "          ', ' .. rate .. '/' .. div .. ' a second'");
        return Global("answers");
    }

    std::filesystem::path m_folder;
    FakeWindowSystem m_system;
};

TEST_F(BinkScript, AnOpenVideoAnswersItsMethods)
{
    Run("v = UIL.OpenBink(clip)");
    EXPECT_EQ(Answers(), "12x6, 7 frames, at 1, 10/1 a second");
    // The volume starts at 100, and a request for 300 is held at 200.
    Run("volume = v:GetVolume() v:SetVolume(300) louder = v:GetVolume()\n"
        "v:SetLoopPoints(2, 5) from, to = v:GetLoopPoints()\n"
        "v:SetLooping(true) v:Pause(true) v:Pause(false)");
    EXPECT_EQ(Global("volume") + " " + Global("louder"), "100 200");
    EXPECT_EQ(Global("from") + " " + Global("to"), "2 5");
    EXPECT_EQ(GFX::OpenVideos().size(), 1u);
}

// Draw puts nothing on the screen; it adds a command that carries the box and a pointer to the
// video. That pointer must be one of the open videos.
TEST_F(BinkScript, DrawQueuesAVideoCommandForItsBox)
{
    Run("v = UIL.OpenBink(clip) v:Draw(box(10, 20, 110, 70))");
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].uType, uint32_t(uilVideo));
    EXPECT_EQ(Commands()[0].a, Rect(10, 20, 110, 70));
    EXPECT_TRUE(IsVideoQueued());
    EXPECT_EQ(GFX::OpenVideos().count(Commands()[0].pVideo), 1u);
}

TEST_F(BinkScript, MissingRefusedAndSafeModeOpenNil)
{
    std::ofstream(m_folder / "bad.mkv") << "words, not a video";
    const std::string strBad = "'" + (m_folder / "bad.mkv").string() + "'";
    Run("a = UIL.OpenBink('nowhere.mkv') b = UIL.OpenBink(" + strBad + ")");
    g_bSafeMode = true;
    Run("c = UIL.OpenBink(clip)");
    // Safe mode is a global, so it is switched off again before any check.
    g_bSafeMode = false;
    EXPECT_EQ(Global("a") + Global("b") + Global("c"), "nilnilnil");
    Run("UIL.OpenBink()");
    EXPECT_NE(TakeLines().size(), 0u) << "an argument error is reported";
}

// The script object outlives its video here. Its getters must still answer: no size, no frames,
// position -1, and a rate of 0/1 whose divisor is not zero. Draw queues nothing.
TEST_F(BinkScript, ClosedVideosAnswerTheirEmptyValues)
{
    Run("v = UIL.OpenBink(clip)");
    GFX::CloseAllVideos();
    EXPECT_EQ(Answers(), "0x0, 0 frames, at -1, 0/1 a second");
    Run("v:Draw(box(0, 0, 5, 5))");
    EXPECT_TRUE(Commands().empty());
}

TEST_F(BinkScript, ArgumentErrors)
{
    Run("v = UIL.OpenBink(clip)");
    EXPECT_EQ(ErrorOf("v.Measure(3)"), "bad argument #1 to 'Measure' ('bink' expected)");
    EXPECT_EQ(ErrorOf("v.GetFrame(box(0, 0, 1, 1))"), "bad argument #1 to 'GetFrame' ('bink' expected)");
    // Called with a colon on a foreign table, the method gets t as self, and Lua words the error
    // as a bad self and not as argument 1.
    EXPECT_EQ(ErrorOf("local t = {Measure = v.Measure} t:Measure()"), "calling 'Measure' on bad self ('bink' expected)");
    // Setters with a bad argument print and change nothing.
    Run("printed = {} function print(s) printed[#printed + 1] = s end\n"
        "v:SetVolume('loud') v:SetLoopPoints(1) v:Draw(3)\n"
        "volume = v:GetVolume() from, to = v:GetLoopPoints() printed = #printed");
    EXPECT_EQ(Global("printed"), "3");
    EXPECT_EQ(Global("volume") + " " + Global("from") + " " + Global("to"), "100 0 0");
    EXPECT_TRUE(Commands().empty());
    // An unreadable flag pauses, and clears looping.
    Run("v:Pause('yes') v:SetLooping(1)");
    EXPECT_EQ(ErrorOf("v:Pause() v:SetLooping()"), "");
}

// The object goes at once, its video closes, and the command that names it
// stays safe to read until the next rebuild frees it.
TEST_F(BinkScript, ACollectedVideoOutlivesTheCommandsNamingIt)
{
    Init();
    // RenderUIL is left empty so that the rebuild further down queues no new commands.
    Run("function RenderUIL() end\n"
        "v = UIL.OpenBink(clip) v:Draw(box(0, 0, 12, 6)) v = nil collectgarbage() collectgarbage()");
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_TRUE(GFX::OpenVideos().empty());
    // The command still points at the video after its object is gone: closed, but not yet freed.
    EXPECT_FALSE(Commands()[0].pVideo->IsOpen());
    // Invalidate asks for the rebuild and Update carries it out. The old commands go with it, so
    // no pointer to the retired video remains.
    Invalidate();
    Update();
    EXPECT_TRUE(Commands().empty());
    Shutdown();
}

} // namespace
