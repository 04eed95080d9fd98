/*
 * Keeps one process-wide sprite list behind s_lock and works out how a sprite looks at a given
 * game time. Readers take a copy of the whole list, so they can evaluate its sprites without
 * holding the lock. Evaluation reads just the sprite passed in: the time becomes a fraction of the
 * span, and that one fraction blends both the rectangle and the colour.
 */
#include "TOK/World/geSkySprites.h"

#include <algorithm>
#include <mutex>

namespace TOK {

namespace {

std::mutex s_lock;
std::vector<SkySprite> s_sprites;
uint32_t s_uNextId = 0;

float Mix(float fFrom, float fTo, float f)
{
    return fFrom + (fTo - fFrom) * f;
}

float Channel(uint32_t uArgb, int iShift)
{
    return static_cast<float>(uArgb >> iShift & 0xFF) / 255.0f;
}

} // namespace

int32_t AddSkySprite(SkySprite sprite)
{
    std::lock_guard lock(s_lock);
    // Set on the by-value copy, so an id filled in by the caller is overwritten.
    sprite.iId = static_cast<int32_t>(s_uNextId++);
    s_sprites.push_back(sprite);
    return sprite.iId;
}

void RemoveSkySprite(int32_t iId)
{
    std::lock_guard lock(s_lock);
    auto it = std::find_if(s_sprites.begin(), s_sprites.end(), [iId](const SkySprite& s) { return s.iId == iId; });
    if (it != s_sprites.end())
        s_sprites.erase(it);
}

void ClearSkySprites()
{
    std::lock_guard lock(s_lock);
    s_sprites.clear();
}

std::vector<SkySprite> CopySkySprites()
{
    std::lock_guard lock(s_lock);
    return s_sprites;
}

float SkySpriteFraction(const SkySprite& sprite, int32_t tGame)
{
    if (sprite.tStart == sprite.tEnd)
        return tGame < sprite.tStart ? 0.0f : 1.0f;
    // 64-bit, because the distance between two 32-bit times can exceed 32 bits. The clamp sorts
    // its bounds, so a span that runs backwards works too: from 100 to 50, time 75 gives -25 / -50
    // = 0.5.
    const int64_t tStart = sprite.tStart, tEnd = sprite.tEnd;
    const int64_t t = std::clamp<int64_t>(tGame, std::min(tStart, tEnd), std::max(tStart, tEnd));
    return static_cast<float>(t - tStart) / static_cast<float>(tEnd - tStart);
}

SkySpriteFrame SkySpriteAt(const SkySprite& sprite, int32_t tGame)
{
    const float f = SkySpriteFraction(sprite, tGame);
    SkySpriteFrame frame{};
    frame.fMinX = Mix(static_cast<float>(sprite.from.min.x), static_cast<float>(sprite.to.min.x), f);
    frame.fMinY = Mix(static_cast<float>(sprite.from.min.y), static_cast<float>(sprite.to.min.y), f);
    frame.fMaxX = Mix(static_cast<float>(sprite.from.max.x), static_cast<float>(sprite.to.max.x), f);
    frame.fMaxY = Mix(static_cast<float>(sprite.from.max.y), static_cast<float>(sprite.to.max.y), f);
    // Shifts into the packed ARGB value in the order of afColour, with alpha, the top byte, last.
    const int aiShifts[4] = {16, 8, 0, 24};
    for (int i = 0; i < 4; ++i)
        frame.afColour[i] = Mix(Channel(sprite.uColourFrom, aiShifts[i]), Channel(sprite.uColourTo, aiShifts[i]), f);
    return frame;
}

void ResetSkySprites()
{
    std::lock_guard lock(s_lock);
    s_sprites.clear();
    s_uNextId = 0;
}

} // namespace TOK
