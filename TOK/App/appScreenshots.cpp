/*
 * Tests numbered names from 0 upwards against the file system and passes the first free one to the
 * render engine, so a gap left by a deleted picture is filled first.
 */
#include "TOK/App/appScreenshots.h"

#include <cstdio>

#include "BAS/Files/fsGlobal.h"
#include "TOK/App/appRenderEngine.h"

namespace TOK {

namespace {

constexpr int kScreenshotNumbers = 9000;

} // namespace

bool RequestScreenshot(const std::string& strFile)
{
    return g_pRenderEngine && g_pRenderEngine->RequestScreenshot(strFile);
}

std::string FirstFreeScreenshotName()
{
    char szName[64];
    for (int n = 0; n < kScreenshotNumbers; ++n) {
        // The name takes 24 characters, well within the buffer.
        std::snprintf(szName, sizeof szName, "%sshot%04d.jpg", "MyDocuments/", n);
        if (!BAS::FSExists(szName))
            return szName;
    }
    return std::string();
}

void MakeScreenshotFileName()
{
    const std::string strName = FirstFreeScreenshotName();
    if (!strName.empty())
        RequestScreenshot(strName);
}

} // namespace TOK
