/*
 * Keeps three cursor file names in one static record; a setter changes its entry, then ApplyCursor
 * passes on the winning name.
 */
#include "TOK/App/appMouseCursors.h"

#include "TOK/App/appRenderEngine.h"

namespace TOK {

namespace {

struct Cursors {
    bool bWaitOn = false;
    std::string strWait = "Common/UI/waitcursor.tga";
    std::string strUI;
    std::string strApp = "Common/UI/cursor.tga";
};

Cursors s_cursors;

// Without a render engine the choice is only stored, and a later setter call applies it.
void ApplyCursor()
{
    if (g_pRenderEngine)
        g_pRenderEngine->SetCursorFile(GetShownMouseCursor());
}

} // namespace

void SetWaitMouseCursor(bool bOn)
{
    s_cursors.bWaitOn = bOn;
    ApplyCursor();
}

void SetUIMouseCursor(const std::string& strFile)
{
    s_cursors.strUI = strFile;
    ApplyCursor();
}

void SetAppMouseCursor(const std::string& strFile)
{
    s_cursors.strApp = strFile;
    ApplyCursor();
}

const std::string& GetShownMouseCursor()
{
    if (s_cursors.bWaitOn)
        return s_cursors.strWait;
    // An empty UI name means none is set.
    return s_cursors.strUI.empty() ? s_cursors.strApp : s_cursors.strUI;
}

void ResetMouseCursors()
{
    s_cursors = Cursors();
}

} // namespace TOK
