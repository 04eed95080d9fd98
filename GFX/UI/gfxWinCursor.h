#pragma once
// The system kind of cursor: the desktop draws it. Each image becomes a
// desktop cursor once and is served from the cache after, by its name in
// lower case as files are found in any case; a name that gives none shows
// no cursor until another is set.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "GFX/UI/gfxCursor.h"

namespace GFX {

class WINCursor final : public Cursor {
public:
    void Update() override;
    void Shutdown() override;
    // A cursor made elsewhere of the image joins the cache.
    void KeepCursor(const std::string& strImage, uint64_t uCursor);

private:
    std::unordered_map<std::string, uint64_t> m_cache;
    uint64_t m_uCurrent = 0;
};

} // namespace GFX
