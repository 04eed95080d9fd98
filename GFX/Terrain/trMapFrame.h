#pragma once
// While map render data exists the frame culls its quadtree, collects its
// views' objects, draws the terrain renderer's passes and water, picks the
// height the reflection mirrors, and render objects filed on the map move and leave
// through its quadtree; water-reflecting objects take its water textures and
// bump frames. One map's data is installed at a time.
namespace GFX {

struct MapRenderData;

void InstallMapRenderData(MapRenderData& data);
void UninstallMapRenderData();

} // namespace GFX
