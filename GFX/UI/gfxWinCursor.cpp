/*
 * Turns a pending image name into a desktop cursor, cached or newly made, and hands the current
 * one to the window system at every update, whether or not a name was pending.
 */
#include "GFX/UI/gfxWinCursor.h"

#include "BAS/Core/crString.h"
#include "GFX/UI/gfxSystemCursorImage.h"
#include "Platform/Window/WindowSystem.h"

namespace GFX {

void WINCursor::Update()
{
    if (std::optional<std::string> name = TakePendingImage()) {
        const auto it = m_cache.find(BAS::ToLower(*name));
        if (it != m_cache.end()) {
            m_uCurrent = it->second;
        } else {
            m_uCurrent = CreateWindowsCursorFromFile(*name);
            KeepCursor(*name, m_uCurrent);
        }
    }
    Platform::GetWindowSystem().SetColorCursor(m_uCurrent);
}

void WINCursor::KeepCursor(const std::string& strImage, uint64_t uCursor)
{
    // A failed image stays out of the cache, so naming it again tries its file again.
    if (uCursor != Platform::kNoCursor)
        m_cache[BAS::ToLower(strImage)] = uCursor;
}

// The handles are the window system's; a later start may have another.
void WINCursor::Shutdown()
{
    ForgetPendingImage();
    m_cache.clear();
    m_uCurrent = Platform::kNoCursor;
}

} // namespace GFX
