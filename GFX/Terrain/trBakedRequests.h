#pragma once
// The scripts' calls on the baked texture: loading it from a realm's pack,
// saving it at the next bake, writing the bake target as an image. They
// touch the device, so a call made off the device thread waits here for the
// next pre-render instead of the device.
#include <string>

namespace GFX {

struct MapRenderData;

enum class BakedFileRequest { eLoad, eSave, eSaveTarget };

// Carried out at once; the name is the realm folder, or the image file.
void ServeBakedFileRequest(MapRenderData& data, BakedFileRequest kind, const std::string& strName);
void QueueBakedFileRequest(BakedFileRequest kind, const std::string& strName);
// The queued requests in their order, on the device thread.
void ServeBakedFileRequests(MapRenderData& data);

} // namespace GFX
