// Lookups on one entity. None throws; a missing state answers each
// accessor's default, an invalid spot index is reported once per entity.
#include "TOK/World/geEntity.h"

#include <cstring>
#include <set>

#include "TOK/World/geEntityLog.h"

namespace TOK {

namespace {

// Its identity matrix is what GetSpotMatrix hands out for an invalid index.
const EntitySpot kDefaultSpot;

} // namespace

EntityState::EntityState() = default;
EntityState::~EntityState() = default;

Entity::Entity() = default;
Entity::~Entity() = default;

// Follows a state up the inheritance chain. The same global index is looked up in each entity's
// own map until one owns the state or has none. The loop has no bound of its own, so it relies on
// the links being free of cycles.
EntityState* Entity::FindState(int32_t iState, bool bGeometry) const
{
    if (iState == -1) return m_pDefaultState.get();
    const Entity* pEntity = this;
    for (;;) {
        // An entity without a map has only its first record, and that one answers to the idle
        // index alone.
        if (!pEntity->m_pStateMap)
            return iState == GetIdleStateIndex() && pEntity->m_nStates > 0 ? &pEntity->m_pStates[0] : nullptr;
        if (iState < 0 || iState >= pEntity->m_nStateMapSize) return nullptr;
        const int32_t v = pEntity->m_pStateMap[iState];
        if (v > 0) return &pEntity->m_pStates[v - 1];
        if (v == 0) return nullptr;
        // Slots are stored negated and counted from 1: -2 leads to m_inherits[1].
        const EntityInherit& inherit = pEntity->m_inherits[static_cast<size_t>(-v - 1)];
        // Geometry never climbs further: the override state of the first slot met decides, and a
        // null one means no geometry even though the logical values exist higher up.
        if (bGeometry) return inherit.m_pOverrideState;
        pEntity = inherit.m_pEntity;
    }
}

// Inherited states count as present, and -1 does not, although GetState accepts it for the default
// record.
bool Entity::HasState(int32_t iState) const
{
    if (!m_pStateMap) return iState == GetIdleStateIndex();
    return iState >= 0 && iState < m_nStateMapSize && m_pStateMap[iState] != 0;
}

int32_t Entity::GetNextState(int32_t iState) const
{
    // Without a map the idle state is the whole sequence: -1 gives idle, and idle gives -1.
    if (!m_pStateMap) return iState < GetIdleStateIndex() ? GetIdleStateIndex() : -1;
    // Checked against the global table, not this entity's map: an index valid elsewhere but past
    // this map skips the loop and ends the sequence.
    if (iState != -1 && (iState < 0 || iState >= g_entityTables.m_nStates)) return -1;
    for (int32_t i = iState + 1; i < m_nStateMapSize; ++i)
        if (m_pStateMap[i] != 0) return i;
    return -1;
}

void Entity::EnumValidStates(std::vector<int32_t>& states) const
{
    states.clear();
    if (!m_pStateMap) {
        states.push_back(GetIdleStateIndex());
        return;
    }
    for (int32_t i = 0; i < m_nStateMapSize; ++i)
        if (m_pStateMap[i] != 0) states.push_back(i);
}

const EntitySpot* Entity::GetSpot(int32_t iSpot) const
{
    if (iSpot >= 0 && iSpot < m_nSpots) return &m_pSpots[iSpot];
    if (iSpot >= kInheritSpotStride) {
        // Index 4005 splits into k = 2 and j = 5, which is spot 5 of m_inherits[1]. k is at least
        // 1 here, so k - 1 is a valid slot once the upper limit holds.
        const int32_t k = iSpot / kInheritSpotStride;
        const int32_t j = iSpot % kInheritSpotStride;
        if (k <= kMaxInherits) {
            // Reaches one level only: j must be one of the inherited entity's own spots.
            const Entity* pInherited = m_inherits[k - 1].m_pEntity;
            if (pInherited && j < pInherited->m_nSpots) return &pInherited->m_pSpots[j];
        }
    }
    // -1 stands for no spot and passes silently; other failures are reported, also when they come
    // through the GetSpot... accessors below.
    if (iSpot != -1) ReportInvalidSpot();
    return nullptr;
}

BAS::StringKey Entity::GetSpotName(int32_t iSpot) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    return pSpot ? pSpot->m_name : BAS::StringKey();
}

BAS::StringKey Entity::GetSpotBone(int32_t iSpot) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    return pSpot ? pSpot->m_bone : BAS::StringKey();
}

BAS::Point Entity::GetSpotPos(int32_t iSpot) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    return pSpot ? pSpot->m_ptPos : BAS::Point(0, 0, 0);
}

int32_t Entity::GetSpotAngle(int32_t iSpot) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    return pSpot ? pSpot->m_nAngle : 0;
}

int32_t Entity::GetSpotScale(int32_t iSpot) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    return pSpot ? pSpot->m_nScale : 100;
}

void Entity::GetSpotMatrix(int32_t iSpot, float (&matrix)[16]) const
{
    const EntitySpot* pSpot = GetSpot(iSpot);
    // The parameter is a reference to the array, so sizeof covers all 16 floats and not a pointer.
    std::memcpy(matrix, (pSpot ? pSpot : &kDefaultSpot)->m_matrix, sizeof matrix);
}

SpotRange Entity::FindSpotRange(int32_t iState, int32_t idSpotType) const
{
    const EntityState* pState = GetState(iState, false);
    if (!pState) return {};
    const SpotRange range = RangeOfType(*pState, idSpotType);
    // A type that is not there must keep its (-1, -1): shifted by slot 1 it would become 1999,
    // which looks like a real index. A missing state gives (0, 0) instead, so callers can tell the
    // two apart.
    return range.m_nBegin < 0 ? range : OffsetInherited(iState, range);
}

SpotRange Entity::GetAllSpotsRange(int32_t iState) const
{
    const EntityState* pState = GetState(iState, false);
    if (!pState) return {};
    // The stored range counts within the entity that owns the state. Spots 3 to 7 inherited
    // through slot 2 come back as 4003 to 4007.
    return OffsetInherited(iState, {pState->m_nSpotsBegin, pState->m_nSpotsEnd});
}

bool Entity::GetSurface(int32_t iState, int32_t iKind, int32_t n, SurfaceTriangle& triangle) const
{
    const EntityState* pState = GetState(iState, true);
    if (pState && iKind >= 0 && iKind < kSurfaceKindCount) {
        const std::vector<SurfaceTriangle>& list = pState->m_surfaces[static_cast<size_t>(iKind)];
        if (n >= 0 && static_cast<size_t>(n) < list.size()) {
            triangle = list[static_cast<size_t>(n)];
            return true;
        }
    }
    // Overwritten on failure too, so a caller's earlier triangle does not survive a miss.
    triangle = SurfaceTriangle();
    return false;
}

int32_t Entity::GetSurfaceCount(int32_t iState, int32_t iKind) const
{
    const EntityState* pState = GetState(iState, true);
    if (!pState || iKind < 0 || iKind >= kSurfaceKindCount) return 0;
    return static_cast<int32_t>(pState->m_surfaces[static_cast<size_t>(iKind)].size());
}

void Entity::GetStateSurfaceBox(int32_t iState, BAS::Box& box) const
{
    if (const EntityState* pState = GetState(iState, true)) box = pState->m_boxSurfaces;
}

void Entity::GetBoundingBox(int32_t iState, BAS::Point& ptMin, BAS::Point& ptMax) const
{
    // Bounding volumes are logical values: an inherited state takes them from the ancestor, while
    // its surface box comes from the override state.
    const EntityState* pState = GetState(iState, false);
    ptMin = pState ? pState->m_ptBoxMin : BAS::Point(0, 0, 0);
    ptMax = pState ? pState->m_ptBoxMax : BAS::Point(0, 0, 0);
}

void Entity::GetBoundingSphere(int32_t iState, BAS::Point& ptCentre, int32_t& nRadius) const
{
    const EntityState* pState = GetState(iState, false);
    ptCentre = pState ? pState->m_ptBSphereCentre : BAS::Point(0, 0, 0);
    nRadius = pState ? pState->m_nBSphereRadius : 0;
}

BAS::Point Entity::GetStepVector(int32_t iState) const
{
    const EntityState* pState = GetState(iState, false);
    return pState ? pState->m_ptStepVector : BAS::Point(-1, -1, -1);
}

BAS::StringKey Entity::GetStateSoundKey(int32_t iState) const
{
    // A key stored here for an inherited state wins over the ancestor's; without one, the lookup
    // falls through to the ancestor's record.
    if (iState >= 0 && IsInheritedState(iState)) {
        const auto it = m_inheritedSoundKeys.find(iState);
        if (it != m_inheritedSoundKeys.end()) return it->second;
    }
    const EntityState* pState = GetState(iState, false);
    return pState ? pState->m_soundKey : BAS::StringKey();
}

const char* Entity::GetStateMeshName(int32_t iState, int32_t n) const
{
    const EntityState* pState = GetState(iState, true);
    if (!pState || n < 0 || n >= pState->m_nMeshes) return nullptr;
    // The pointer refers to the string inside the record and is good only as long as that stays
    // unchanged.
    return pState->m_pMeshes[n].m_file.c_str();
}

const char* Entity::GetStateName(int32_t iState) const
{
    const EntityState* pState = GetState(iState, false);
    if (!pState) return nullptr;
    return pState->m_name.IsEmpty() ? "default" : pState->m_name.c_str();
}

void Entity::SetStateRenderData(int32_t iState, bool bGeometry, std::unique_ptr<StateRenderData> pRenderData)
{
    // The record may be shared: with geometry an inherited state writes to the override state of
    // its slot, without it to the ancestor's own record. If there is no state, the data is
    // destroyed with the parameter.
    if (EntityState* pState = GetState(iState, bGeometry)) pState->m_pRenderData = std::move(pRenderData);
}

void Entity::ReportInvalidSpot() const
{
    // Remembered even while the category is off, so switching it on later
    // does not bring back old names.
    static std::set<std::string> s_reported;
    // insert reports whether the name was new, so entities that share a name share one report for
    // the life of the process.
    if (!s_reported.insert(m_name.c_str()).second) return;
    BAS_LOG(g_catEntity, "Invalid spot accessed for entity %s", m_name.c_str());
}

} // namespace TOK
