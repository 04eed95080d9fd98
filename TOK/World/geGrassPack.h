#pragma once
// Grass objects packed into 32-bit instances of their grass cell and back:
// x and y in 1/256 of the cell (bits 31..16), the class index (15..11), the
// size (10..6: scale (size + 1) * 200 / 32 percent), upright (5) and the
// heading in 32 steps (4..0). Packing keeps an object only when its packed
// form is close enough to it; 0 is no instance.
#include <cstdint>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/Script/luaVar.h"
#include "TOK/World/geTerrain.h"

namespace TOK {

// Read by packing, kept by the grass renderer.
extern LuaInt g_varGrassPackUnderWater;
extern LuaInt g_varGrassHeightQuantizationLimit;
extern LuaInt g_varGrassAxisQuantizationLimit;

// A plant as an object: packing reads the world position, class key, scale,
// axis (4.12) and heading in whole degrees; unpacking gives the offset in
// its cell, the ground height, the class and the orientation.
struct GrassRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    BAS::StringKey classKey;
    int32_t iClass = 0;
    int32_t iScale = 100;
    BAS::Point axis{0, 0, 4096};
    int32_t iHeading = 0;
};

// 0, with the cell still set, when the class is not a grass class.
uint32_t PackGrassInstance(const GrassRecord& record, const Terrain& terrain, int32_t& cellX, int32_t& cellY);
GrassRecord UnpackGrassInstance(uint32_t uPacked, int32_t cellX, int32_t cellY, const Terrain& terrain);
// Not under water (unless allowed), height and axis within the limits.
bool GrassInstanceMatches(int32_t cellX, int32_t cellY, uint32_t uPacked, const GrassRecord& record,
                          const Terrain& terrain);
// One instance per position, the first; ordered by position. Each dropped
// one logs "duplicate".
void DedupeGrassCell(GrassCell& cell);

// The visible grass-class objects of the current realm's main map in the
// box, snapped to whole grass cells, become instances and are destroyed at
// the end of the frame; objects that do not pack stay.
void PackGrassInBox(const BAS::Box& box, Terrain& terrain);
// The instances of the cells under the box become permanent objects again
// and leave their cells.
void UnpackGrassToObjects(const BAS::Box& box, Terrain& terrain);

} // namespace TOK
