#pragma once
// One billboard quad's four vertices, packed into 16-bit fields so that a
// vertex is 28 bytes: the position relative to its billboard patch, the
// atlas cell and the heading's cosine and sine, the colour, and the vector
// from the bottom or top edge of the object's bounding sphere with the
// quad's half width. Vertices 0 and 1 are the bottom edge, 2 and 3 the top;
// 0 and 2 the cell's left side.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace GFX {

struct BillboardVertex {
    int16_t position[4];   // x, y, z in world units; w: fade_distance_min² / 1024
    int16_t texcoord0[4];  // cell corner in 1/8192 of the atlas; cos, sin of the heading x 8192
    uint32_t uColor;       // 0xAARRGGBB
    int16_t texcoord1[4];  // edge vector x, y, z; w: +-half width
};
static_assert(sizeof(BillboardVertex) == 28);

inline constexpr int32_t kBillboardSlots = 64;

// What a quad is made of, all of it read from the object at its own time.
struct BillboardSource {
    BAS::Point position;     // drawn, world units
    int32_t iHeadingMinutes; // drawn heading in minutes of arc
    BAS::Point axis;         // drawn rotation axis
    int32_t iScale;          // world scale in percent
    BAS::Point sphereCentre; // the entity state's bounding sphere
    int32_t iSphereRadius;
    int32_t iSlot;           // atlas slot 0..63
    int32_t iFadeDistanceMin;
    uint32_t uColor;         // the object's colour word: bytes 0, 1, 2 in percent
};

// patchOrigin: the billboard patch's corner in world units.
void MakeBillboardQuad(const BillboardSource& source, const BAS::Point& patchOrigin, BillboardVertex (&out)[4]);

} // namespace GFX
