#pragma once
// Game objects' render objects made on demand: the bounding sphere of an
// object with everything attached to it, by which the engine decides
// whether an object is in view before it spends a render object on it.
#include "GFX/Device/gfxCameraParams.h"

namespace TOK {
class GameObject;
}

namespace GFX {

// Metres: centred on the object, holding it and all its attachments. An
// object without a radius counts 30 m.
void ComputeObjectSphere(TOK::GameObject& object, Sphere& sphere);

} // namespace GFX
