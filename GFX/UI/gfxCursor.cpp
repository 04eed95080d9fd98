/*
 * Passes the cursor image's name from the game to the frame and picks the kind of cursor at
 * start-up. SetImage stores a name under the lock and a kind's Update takes it out, so of several
 * names set between two updates only the last counts.
 */
#include "GFX/UI/gfxCursor.h"

#include <utility>

#include "BAS/Data/dtIni.h"
#include "GFX/UI/gfxDXCursor.h"
#include "GFX/UI/gfxSystemCursorImage.h"
#include "GFX/UI/gfxWinCursor.h"
#include "Platform/Window/WindowSystem.h"
#include "TOK/App/appGlobals.h"
#include "TOK/App/appStartupIni.h"

namespace GFX {

void Cursor::SetImage(const std::string& strFile)
{
    std::lock_guard lock(m_lock);
    m_pending = strFile;
}

std::optional<std::string> Cursor::TakePendingImage()
{
    std::lock_guard lock(m_lock);
    // The exchange leaves nullopt behind, so a name is handed out once.
    return std::exchange(m_pending, std::nullopt);
}

void Cursor::ForgetPendingImage() { TakePendingImage(); }

Cursor& CreateCursor()
{
    static WINCursor s_system;
    static DXCursor s_device;
    // Without a configuration the system kind is tried first.
    const bool bDevice = g_Config && IsIniTrue(g_Config->Get("System", "UseDXCursor"));
    if (!bDevice) {
        // The trial's cursor serves the first update: the file is read once.
        const uint64_t uTrial = CreateWindowsCursorFromFile(kDefaultCursorImage);
        if (uTrial != Platform::kNoCursor) {
            // Hands the trial's handle over under the image's name, before that name is made
            // pending.
            s_system.KeepCursor(kDefaultCursorImage, uTrial);
            s_system.SetImage(kDefaultCursorImage);
            return s_system;
        }
    }
    Platform::GetWindowSystem().SetColorCursor(Platform::kNoCursor);
    s_device.SetImage(kDefaultCursorImage);
    return s_device;
}

} // namespace GFX
