// What the engine answers for the interface's images, lines, videos, fonts and cursor.
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/gfxCursor.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "GFX/UI/uilCommandList.h"
#include "TOK/App/appMouseCursors.h"

namespace GFX {

bool Engine::IsImageLoaded(const std::string& strPath) const { return UIL::IsImageLoaded(strPath); }

void Engine::InvalidateImages() { UIL::InvalidateImages(); }

void Engine::DrawUILine(int32_t iX0, int32_t iY0, int32_t iX1, int32_t iY1, uint32_t uColour)
{
    UIL::DrawLine(uColour, BAS::Point(iX0, iY0), BAS::Point(iX1, iY1));
}

bool Engine::IsVideoQueued() const { return UIL::IsVideoQueued(); }

// Faces are made from the system's fonts and the private ones from here on.
void Engine::LoadPrivateFonts()
{
    UseWinFontFaces();
    GFX::LoadPrivateFonts();
}

void Engine::UnloadPrivateFonts() { GFX::UnloadPrivateFonts(); }

void Engine::SetCursorFile(const std::string& strFile)
{
    if (m_pCursor) m_pCursor->SetImage(strFile);
}

// The frame updates it after the interface. It starts with the image the
// game shows now, so a name set before it existed is not lost.
void Engine::CreateCursor()
{
    m_pCursor = &GFX::CreateCursor();
    m_pCursor->SetImage(TOK::GetShownMouseCursor());
    GetFrameSubsystems().pfnDrawCursor = [] {
        if (g_pEngine && g_pEngine->GetCursor()) g_pEngine->GetCursor()->Update();
    };
}

void Engine::ShutdownCursorStep()
{
    GetFrameSubsystems().pfnDrawCursor = nullptr;
    if (m_pCursor) m_pCursor->Shutdown();
    m_pCursor = nullptr;
}

} // namespace GFX
