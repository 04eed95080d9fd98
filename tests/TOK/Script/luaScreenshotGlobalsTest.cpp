// Screenshots from scripts through a recording engine: the first free
// numbered name among the pictures already there, a named file, bad
// arguments, and whether the request has been written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TOK/Script/ViewFixture.h"
#include "TOK/App/appScreenshots.h"

namespace {

// Base fixture for the screenshot tests: it adds the MyDocuments folder that MakePictures writes
// into, since std::ofstream creates no folders.
class ScreenshotGlobals : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        std::filesystem::create_directory("MyDocuments");
    }

    // Fills the half-open range from iFrom up to but not including iTo, so MakePictures(0, 2)
    // leaves shot0000.jpg and shot0001.jpg.
    static void MakePictures(int iFrom, int iTo)
    {
        // A four-digit name such as MyDocuments/shot0002.jpg takes 24 characters and the
        // terminator, which fits the 32 bytes.
        char szName[32];
        for (int n = iFrom; n < iTo; ++n) {
            std::snprintf(szName, sizeof szName, "MyDocuments/shot%04d.jpg", n);
            std::ofstream(szName) << "x";
        }
    }
};

TEST_F(ScreenshotGlobals, WithoutANameTheFirstFreeNumberIsRequested)
{
    // The folder is still empty, so the first request gets 0000. The pictures then made are 0, 1
    // and 3, which leaves 0002 as the first gap. The last two requests both get it, because the
    // recording engine notes a name without creating the file.
    Run("WriteScreenshot()");
    MakePictures(0, 2);
    MakePictures(3, 4);
    Run("WriteScreenshot()");
    Run("WriteScreenshot()");
    EXPECT_EQ(m_engine.m_screenshots,
              (std::vector<std::string>{"MyDocuments/shot0000.jpg", "MyDocuments/shot0002.jpg",
                                        "MyDocuments/shot0002.jpg"}));
}

TEST_F(ScreenshotGlobals, WithEveryNumberTakenNothingIsRequested)
{
    // Numbers 0 to 8999 are all taken here. Removing the last picture frees exactly that name,
    // which shows that 8999 is still within the range searched.
    MakePictures(0, 9000);
    EXPECT_EQ(TOK::FirstFreeScreenshotName(), "");
    Run("WriteScreenshot()");
    EXPECT_TRUE(m_engine.m_screenshots.empty());
    std::filesystem::remove("MyDocuments/shot8999.jpg");
    EXPECT_EQ(TOK::FirstFreeScreenshotName(), "MyDocuments/shot8999.jpg");
}

TEST_F(ScreenshotGlobals, ANamedFileIsRequestedAndWrittenOnceTheEngineSaysSo)
{
    // With no request made yet the answer is already true. A request leaves the pending flag set,
    // and the test clears it in place of an engine that has finished writing.
    EXPECT_EQ(Eval("ScreenshotWritten()"), "true");
    Run("WriteScreenshot('AppData/view.png')");
    EXPECT_EQ(m_engine.m_screenshots, std::vector<std::string>{"AppData/view.png"});
    EXPECT_EQ(Eval("ScreenshotWritten()"), "false");
    m_engine.m_bScreenshotPending = false;
    EXPECT_EQ(Eval("ScreenshotWritten()"), "true");
    m_engine.m_bInterfaceInScreenshot = true;
    EXPECT_TRUE(TOK::RequestScreenshot("a.jpg"));
}

TEST_F(ScreenshotGlobals, BadArgumentsAreReportedAndRequestNothing)
{
    Run("WriteScreenshot(12, 'b')");
    Run("WriteScreenshot({})");
    EXPECT_TRUE(m_engine.m_screenshots.empty());
    EXPECT_NE(Reported().find("'string' expected"), std::string::npos);
}

TEST_F(ScreenshotGlobals, WithoutARenderEngineNothingIsRequestedOrWritten)
{
    // The engine is reached through this global pointer, so the test clears it and later puts
    // m_engine back. Without an engine ScreenshotWritten answers false, unlike an idle engine,
    // which answers true.
    g_pRenderEngine = nullptr;
    Run("WriteScreenshot('a.jpg')");
    Run("WriteScreenshot()");
    EXPECT_EQ(Eval("ScreenshotWritten()"), "false");
    EXPECT_FALSE(TOK::RequestScreenshot("a.jpg"));
    g_pRenderEngine = &m_engine;
    EXPECT_TRUE(m_engine.m_screenshots.empty());
}

} // namespace
