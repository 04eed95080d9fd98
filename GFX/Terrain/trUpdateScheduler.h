#pragma once
// Once a frame, before anything is drawn, the terrain's dirty boxes become
// work on the render side: patch geometry and water of height edits, splats
// of type edits, the passability overlay, the per-tile normal texture, the
// minimap and the baked texture. Whole-map minimap redraws and whole-map
// bakes come from request flags and from targets that lost their picture,
// each at most once a second and never within 500 ms of the other, on the
// session's real tick (differences taken modulo 2^32). The frame runs it
// as TerrainRenderer::ScheduleUpdates.
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace GFX {

struct MapRenderData;

// The steps the scheduler hands its boxes to; each takes the box as the
// terrain marked it. The decals' entry stays empty until terrain decals
// install theirs.
struct TerrainUpdateSteps {
    void (*pfnUpdateRegion)(MapRenderData& data, const BAS::Box& box);
    void (*pfnUpdateSplats)(MapRenderData& data, const BAS::Box& box);
    void (*pfnUpdatePassability)(MapRenderData& data, const BAS::Box& box);
    void (*pfnUpdateNormals)(MapRenderData& data, const BAS::Box& box);
    void (*pfnDrawMinimap)(MapRenderData& data, const BAS::Box& box);
    void (*pfnBake)(MapRenderData& data, const BAS::Box& box);
    void (*pfnUpdateDecals)(MapRenderData& data, const BAS::Box& box);
};

// The process's table, filled with the steps below.
TerrainUpdateSteps& GetTerrainUpdateSteps();
// Back to the steps below, and both refresh times to 0.
void ResetTerrainUpdateScheduler();

// The region updates; each clips a copy of the box to the map first.
void UpdateTerrainRegion(MapRenderData& data, const BAS::Box& box);
void UpdateTerrainSplats(MapRenderData& data, const BAS::Box& box);
void UpdatePassabilityRegion(MapRenderData& data, const BAS::Box& box);
void UpdateTerrainNormalTexture(MapRenderData& data, const BAS::Box& box);
// The baked texture under the box, with the map's terrain and renderer.
void BakeMapTerrain(MapRenderData& data, const BAS::Box& box);

} // namespace GFX
