#pragma once
// What the editor draws on the terrain for its brushes: a lattice of marks
// over the area a stroke touches, lines that hug the ground, the wire of a
// height grid and the cursor sphere. World units in, metres (x 0.01) to the
// immediate renderer; nothing is kept between frames.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {
class Terrain;
}

namespace EDIT {

struct FootprintStyle {
    uint32_t uColour;
    bool bStem;
    bool bCross;
    // Stem height per unit of weight.
    float fStemScale;
    // Height of the X per unit of weight, as a fraction of the stem scale.
    float fCrossHeight;
    // The X's half-size is this times 0.2 metres.
    float fCrossSize;
};

inline constexpr FootprintStyle kTerrainTypeFootprint{0xFF00FF00u, true, true, 1.0f, 0.0f, 1.0f};
inline constexpr FootprintStyle kSetHeightFootprint{0xFFFFFFFFu, true, true, 1.0f, 1.0f, 5.0f};
inline constexpr FootprintStyle kChangeHeightFootprint{0xFFFFFFFFu, true, true, 3.0f, 1.0f, 3.0f};
inline constexpr FootprintStyle kSmoothFootprint{0xFFFFFFFFu, false, true, 1.0f, 0.3f, 10.0f};
inline constexpr FootprintStyle kDeleteFootprint{0xFFFF0000u, false, true, 1.0f, 0.3f, 1.0f};
inline constexpr FootprintStyle kPlaceFootprint{0xFFFFFFFFu, false, true, 1.0f, 0.3f, 1.0f};

// A lattice over the map part of the circle of radius R; a mark weighs 300
// inside the inner radius and falls to 0 at the rim. A step of 0 counts as
// 1; a brush too large for its step is drawn with a coarser one, so that a
// frame never holds more than kMaxFootprintMarks marks a side.
inline constexpr int64_t kMaxFootprintMarks = 256;
void DrawBrushFootprint(const TOK::Terrain& terrain, const BAS::Point& centre, int32_t iRadius,
                        int32_t iInnerRadius, int32_t iStep, const FootprintStyle& style);

// A line strip 80 units above the ground, a vertex about every 200 units.
void DrawTerrainLine(const TOK::Terrain& terrain, const BAS::Point& from, const BAS::Point& to, uint32_t uColour);
// White outlines: c0-c1-c2-c3-c0, and a box's four corners.
void DrawTerrainQuad(const TOK::Terrain& terrain, const BAS::Point& c0, const BAS::Point& c1, const BAS::Point& c2,
                     const BAS::Point& c3);
void DrawTerrainBox(const TOK::Terrain& terrain, const BAS::Box& box);

// The grid of W x H nodes turned by the angle (degrees) round the centre, a
// node every 200 x scale units, each at ground + offset + height x factor
// (at least 0); grey and shown through the terrain.
struct HeightGridWire {
    BAS::Point centre;
    int32_t iWidth;
    int32_t iHeight;
    float fAngle;
    float fScale;
    const uint16_t* pHeights;
    float fFactor;
    float fOffset;
};
void DrawHeightGridWire(const TOK::Terrain& terrain, const HeightGridWire& wire);

// A white sphere of 0.15 metres on the surface at the point.
void DrawCursorSphere(const TOK::Terrain& terrain, const BAS::Point& point);

} // namespace EDIT
