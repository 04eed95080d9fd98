#pragma once
// The textured rectangles the sky pass draws into the sky, in list order,
// each moving from one rectangle and colour to another while the game time
// runs through its span. Scripts change the list under the game lock and the
// sky pass reads it outside, so the list keeps a lock of its own.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"

namespace TOK {

// How a sprite blends into the sky: ordinary transparency, added light,
// premultiplied alpha; another mode leaves the blend states as they were.
inline constexpr int32_t kSkySpriteBlendMul = 0;
inline constexpr int32_t kSkySpriteBlendAdd = 1;
inline constexpr int32_t kSkySpriteBlendPremul = 2;

struct SkySprite {
    int32_t iTexture = -1;
    BAS::Box from;
    BAS::Box to;
    uint32_t uColourFrom = 0;
    uint32_t uColourTo = 0;
    int32_t tStart = 0;
    int32_t tEnd = 0;
    int32_t iBlend = kSkySpriteBlendMul;
    int32_t iId = 0;
};

// A sprite as drawn at one game time.
struct SkySpriteFrame {
    float fMinX, fMinY, fMaxX, fMaxY;
    // Red, green, blue, alpha from 0 to 1.
    float afColour[4];
};

// Appends the sprite with the next id of the process (ids go on counting
// across ClearSkySprites) and answers that id.
int32_t AddSkySprite(SkySprite sprite);
// The first sprite of the id; an unknown id changes nothing.
void RemoveSkySprite(int32_t iId);
void ClearSkySprites();
std::vector<SkySprite> CopySkySprites();
// The fraction of its span the game time has run through, clamped to 0..1;
// with no span the sprite is at its start before it and at its end from then on.
float SkySpriteFraction(const SkySprite& sprite, int32_t tGame);
SkySpriteFrame SkySpriteAt(const SkySprite& sprite, int32_t tGame);
// An empty list and ids from 0 again (tests).
void ResetSkySprites();

} // namespace TOK
