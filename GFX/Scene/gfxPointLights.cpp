/*
 * Keeps the registered point lights and answers which of them matter most to a sphere or box. A
 * light lives in three containers that Add and Remove change together: its record, its owner by id
 * and its id by owner. Update must run before the current colours are useful, since Add reads the
 * properties without animating them. The collecting calls hand out ids rather than indices,
 * because records move on removal; GetParams turns an id back into values.
 */
#include "GFX/Scene/gfxPointLights.h"

#include <algorithm>
#include <cmath>

#include "GFX/Render/gfxRenderObj.h"

namespace GFX {

namespace {

constexpr float kLeastWeight = 0.01f;

PointLightTable s_table;

// Corners anywhere in 32 bits: each square fits 64 unsigned bits, their sum
// needs more.
using Wide = unsigned __int128;

uint64_t IntegerSqrt(Wide v)
{
    // The floating-point root is an estimate that rounding may put off; the two loops settle it on
    // the largest r with r * r <= v, so 24 gives 4 and 25 gives 5.
    auto r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(v)));
    while (Wide(r) * r > v) --r;
    while (Wide(r + 1) * (r + 1) <= v) ++r;
    return r;
}

Wide Square(int64_t d)
{
    const uint64_t m = d < 0 ? uint64_t(-d) : uint64_t(d);
    return Wide(m) * m;
}

} // namespace

int32_t PointLightTable::Add(const PointLight& record)
{
    const int32_t iId = m_iNextId++;
    m_owners[iId] = record.pOwner;
    // There is one id per owner, so an owner must be removed before it is added again.
    m_ids[record.pOwner] = iId;
    m_records.push_back(record);
    // Read into the stored copy, so the light has its radii and brightness for a collection before
    // the first Update.
    m_records.back().ReadProperties();
    return iId;
}

void PointLightTable::Remove(IRenderObj* pOwner)
{
    const auto it = m_ids.find(pOwner);
    if (it == m_ids.end()) return;
    m_owners.erase(it->second);
    m_ids.erase(it);
    const auto record = std::find_if(m_records.begin(), m_records.end(),
                                     [&](const PointLight& r) { return r.pOwner == pOwner; });
    // The last record fills the gap, which avoids shifting but changes the record order that
    // breaks ties.
    if (record == m_records.end()) return;
    *record = m_records.back();
    m_records.pop_back();
}

void PointLightTable::Update(int32_t tGame, int32_t tReal)
{
    for (PointLight& record : m_records) {
        // Reading comes first, since Animate uses the window and the colour difference it
        // prepares.
        record.ReadProperties();
        record.Animate(tGame, tReal);
    }
}

void PointLightTable::CollectNearest(const BAS::Point& point, int32_t nMax, int32_t iRadius, std::vector<int32_t>& ids)
{
    const float px = static_cast<float>(point.x) * 0.01f, py = static_cast<float>(point.y) * 0.01f,
                pz = static_cast<float>(point.z) * 0.01f, R = static_cast<float>(iRadius) * 0.01f;
    m_scratch.clear();
    for (uint32_t i = 0; i < m_records.size(); ++i) {
        const PointLight& r = m_records[i];
        const float dx = px - r.positionMetres[0], dy = py - r.positionMetres[1], dz = pz - r.positionMetres[2];
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d > r.fOuterRadius + R) continue;
        // Beyond the inner radius the weight falls linearly to zero at the outer radius plus R.
        // With radii 2 and 6, R = 1, brightness 0.8 and d = 5 it is (6 + 1 - 5) * 0.8 * 0.25 =
        // 0.4.
        const float w =
            d <= r.fInnerRadius ? r.fBrightness : (r.fOuterRadius + R - d) * r.fBrightness * r.fInverseWidth;
        // Only weights above the threshold can be collected; the test also
        // keeps a NaN of radii too large to part in single precision away
        // from the sort.
        if (w > kLeastWeight) m_scratch.emplace_back(w, i);
    }
    ids.clear();
    const size_t n = std::min(static_cast<size_t>(std::max(nMax, 0)), m_scratch.size());
    // Record order breaks ties, so equal lights always come in one order.
    const auto heavier = [](const auto& a, const auto& b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    };
    std::partial_sort(m_scratch.begin(), m_scratch.begin() + static_cast<std::ptrdiff_t>(n), m_scratch.end(), heavier);
    for (size_t k = 0; k < n; ++k)
        ids.push_back(m_ids.at(m_records[m_scratch[k].second].pOwner));
}

void PointLightTable::CollectForBox(const BAS::Box& box, int32_t nMax, std::vector<int32_t>& ids)
{
    const BAS::Point& a = box.min;
    const BAS::Point& b = box.max;
    const bool bZ = a.HasZ() && b.HasZ();
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y, dz = bZ ? int64_t(b.z) - a.z : 0;
    const auto middle = [](int32_t u, int32_t v) { return static_cast<int32_t>((int64_t(u) + v) / 2); };
    const BAS::Point centre(middle(a.x, b.x), middle(a.y, b.y), bZ ? middle(a.z, b.z) : BAS::Point::kNoZ);
    // Half the diagonal: sides of 300 and 400 with no height give 500 / 2 = 250. For the largest
    // boxes it exceeds INT32_MAX and is capped below.
    const uint64_t uRadius = IntegerSqrt(Square(dx) + Square(dy) + Square(dz)) / 2;
    CollectNearest(centre, nMax, static_cast<int32_t>(std::min<uint64_t>(uRadius, INT32_MAX)), ids);
}

void PointLightTable::GetParams(int32_t iId, D3DXVECTOR4& position, D3DXVECTOR4& parameters) const
{
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    parameters = {0.0f, 0.0f, 0.0f, 2.0f};
    const auto owner = m_owners.find(iId);
    if (owner == m_owners.end()) return;
    const auto record = std::find_if(m_records.begin(), m_records.end(),
                                     [&](const PointLight& r) { return r.pOwner == owner->second; });
    if (record == m_records.end()) return;
    // The position comes from the owner's transform at this moment, not from the one the record
    // read earlier.
    const Transform& t = owner->second->GetTransform();
    position = {t.P.x, t.P.y, t.P.z, record->fInnerRadius};
    parameters = {record->current[0], record->current[1], record->current[2],
                  1.0f / (record->fOuterRadius - record->fInnerRadius)};
}

void InitPointLights()
{
    // Ids start at 0 again, so those handed out before are void.
    s_table = PointLightTable();
    BuildFlickerTable();
}

PointLightTable& GetPointLights() { return s_table; }

// The table keeps both pointers and reads through them at each Update, so both must outlive the
// entry.
int32_t AddPointLight(IRenderObj& owner, TOK::GameObject& object)
{
    PointLight record;
    record.pOwner = &owner;
    record.pObject = &object;
    return s_table.Add(record);
}

void RemovePointLight(IRenderObj& owner) { s_table.Remove(&owner); }
void UpdatePointLights(int32_t tGame, int32_t tReal) { s_table.Update(tGame, tReal); }

void CollectNearestLights(const BAS::Point& point, int32_t nMax, int32_t iRadius, std::vector<int32_t>& ids)
{
    s_table.CollectNearest(point, nMax, iRadius, ids);
}

void CollectPointLightsForBox(const BAS::Box& box, int32_t nMax, std::vector<int32_t>& ids)
{
    s_table.CollectForBox(box, nMax, ids);
}

void GetPointLightParams(int32_t iId, D3DXVECTOR4& position, D3DXVECTOR4& parameters)
{
    s_table.GetParams(iId, position, parameters);
}

} // namespace GFX
