#pragma once
// The device step's walk of one view's visible patches: render objects for
// the objects the maps hold pending, then, patch by patch, the grass of its
// cells (never in the reflection view), the objects of
// the main map (those of far patches only when their flags allow it), the
// small objects of near patches, and the render objects filed in the
// quadtree, all into the queues of the device-step view. The frame calls it
// once per view with the engine's object pass set for that view.
#include <cstdint>

#include "TOK/World/geMap.h"

namespace GFX {

struct MapRenderData;
struct RenderView;
struct VisiblePatch;

// Map flags an object must carry to be collected.
inline constexpr uint32_t kCollectVisible = 0x8;
inline constexpr uint32_t kCollectReflected = 0x1000;
inline constexpr uint32_t kCollectFar = 0x2;

void CollectVisible(MapRenderData& data, RenderView& view);

// Each object handed over by the map that has no render object gets one.
void CreatePendingRenderObjects(TOK::IMap& map);
void CollectPatchObjects(MapRenderData& data, const VisiblePatch& record, bool bNear);
void CollectPatchSmallObjects(MapRenderData& data, const VisiblePatch& record);
// The top-level objects of the list: attachments follow their parents.
void UpdateObjectList(const TOK::MapObjectList& objects, float fDistance);

} // namespace GFX
