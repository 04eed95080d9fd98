// What the engine answers for the interface's images, fonts and cursor.
#include "GFX/Engine/reEngine.h"
#include "GFX/Scene/gfxFrameSubsystems.h"
#include "GFX/UI/gfxCursor.h"
#include "GFX/UI/gfxUIImages.h"
#include "GFX/UI/gfxWinFontFace.h"
#include "TOK/App/appMouseCursors.h"

namespace GFX {

bool Engine::IsImageLoaded(const std::string& strPath) const { return UIL::IsImageLoaded(strPath); }

void Engine::InvalidateImages() { UIL::InvalidateImages(); }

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
