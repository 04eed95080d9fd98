#pragma once
// Decals as the inner render objects of game objects: their making and
// rebuilding for the game render objects while a map is loaded, and their
// refresh when the ground under them changes.
#include "BAS/Core/crPoint.h"

namespace GFX {

struct MapRenderData;

// While map render data exists: the decal entries of the object render hooks.
void InstallTerrainDecalHooks();
void UninstallTerrainDecalHooks();

// The box (world units) of the height edits the update scheduler took: every
// decal object within 1000 units of it loses its render object, so the
// object render update makes one on the new heights. An empty box does nothing.
void UpdateTerrainDecals(MapRenderData& data, const BAS::Box& heightBox);

} // namespace GFX
