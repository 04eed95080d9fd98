#pragma once
// A point moved in fixed time steps under gravity and air damping: it hits
// the terrain and the blockpass surfaces of the objects along its step,
// leaves them reflected with a loss of speed and comes to rest when slow.
// It does not move its object; the script places the object itself.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/D3DXMath/D3DXMath.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geMapEnum.h"

namespace TOK {

class IMap;
class IMapArea;
class Terrain;

struct BounceController {
    float gravity = 0;
    float damping = 0;
    float bounceLoss = 0;
    float timeStep = 0;
    bool bounced = false;
    D3DXVECTOR3 position;
    D3DXVECTOR3 velocity;
    // Compared only after a hit; before the first it shows only in the blob.
    D3DXVECTOR3 lastNormal;
    // Read only by GetPersistInfo; by handle, so a dead object reads as none.
    Handle object;
};

struct BounceSurface {
    D3DXVECTOR3 corners[3];
};

struct BounceStepResult {
    bool atRest = false;
    D3DXVECTOR3 position;
    // Seconds of the step used up to the hit.
    float used = 0;
};

inline constexpr size_t kBounceBlobSize = 56;
using BounceBlob = std::array<char, kBounceBlobSize>;

// One step over the terrain's heights (none without a terrain) and the
// blockpass surfaces of the main map's objects (none without a map).
BounceStepResult SimulateBounce(BounceController& controller, const Terrain* pTerrain, IMap* pMap);

BounceBlob PersistBounceController(const BounceController& controller);
// False for a blob of any other length; the object is left alone.
bool UnpersistBounceController(std::string_view blob, BounceController& controller);

// Blockpass triangles wholly inside the area, of the objects whose surfaces
// box meets it; templates and objects without an entity give none.
class EnumCollectBounceSurfaces : public IMapEnum {
public:
    EnumCollectBounceSurfaces(const IMapArea& area, std::vector<BounceSurface>& surfaces)
        : m_area(area), m_surfaces(surfaces)
    {
    }
    int OnObject(GameObject& object) override;

private:
    const IMapArea& m_area;
    std::vector<BounceSurface>& m_surfaces;
};

} // namespace TOK
