#pragma once
// The renderer's lights: every game object flagged as a point light has a
// record here from its render object's construction to its destruction.
// Each frame the records are refreshed; objects, terrain patches and grass
// then ask for the few strongest lights that reach them. Ids only grow. The
// lookups share one scratch list, so they run on one thread at a time.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "GFX/Scene/gfxPointLight.h"
#include "Platform/D3DXMath/D3DXMath.h"

namespace GFX {

class PointLightTable {
public:
    // Registers the record's owner; the record reads its properties at once.
    int32_t Add(const PointLight& record);
    // Nothing for an owner that is not registered.
    void Remove(IRenderObj* pOwner);
    void Update(int32_t tGame, int32_t tReal);
    // The ids of up to nMax of the strongest lights reaching the sphere
    // (world units), strongest first, equal weights in record order.
    void CollectNearest(const BAS::Point& point, int32_t nMax, int32_t iRadius, std::vector<int32_t>& ids);
    void CollectForBox(const BAS::Box& box, int32_t nMax, std::vector<int32_t>& ids);
    // (metres, inner radius) and (current colour, inverse width); (0, 0, 0, 1)
    // and (0, 0, 0, 2) for an id that is not registered.
    void GetParams(int32_t iId, D3DXVECTOR4& position, D3DXVECTOR4& parameters) const;

    const std::vector<PointLight>& Records() const { return m_records; }

private:
    std::vector<PointLight> m_records;
    std::unordered_map<int32_t, IRenderObj*> m_owners;
    std::unordered_map<IRenderObj*, int32_t> m_ids;
    int32_t m_iNextId = 0;
    std::vector<std::pair<float, uint32_t>> m_scratch;
};

// The process's table: renewed, with the flicker table, at render-engine start.
void InitPointLights();
PointLightTable& GetPointLights();
int32_t AddPointLight(IRenderObj& owner, TOK::GameObject& object);
void RemovePointLight(IRenderObj& owner);
void UpdatePointLights(int32_t tGame, int32_t tReal);
void CollectNearestLights(const BAS::Point& point, int32_t nMax, int32_t iRadius, std::vector<int32_t>& ids);
void CollectPointLightsForBox(const BAS::Box& box, int32_t nMax, std::vector<int32_t>& ids);
void GetPointLightParams(int32_t iId, D3DXVECTOR4& position, D3DXVECTOR4& parameters);

} // namespace GFX
