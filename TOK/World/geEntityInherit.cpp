// Inheritance between entities, resolved once all are loaded: slots are
// linked by name, the state map numbers own and inherited states, sounds are
// found per state and the spot-type tables built. Resolution recurses into
// the inherited entity first; a link back to an entity still being resolved
// closes a cycle and is cut, so no lookup can circle.
#include <algorithm>
#include <cstdlib>

#include "BAS/Core/crIntWrap.h"
#include "BAS/Core/crMath.h"
#include "BAS/Core/crString.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityLog.h"

namespace TOK {

namespace {

// A state with no triangles keeps an inverted box; it covers nothing.
bool CoversSomething(const BAS::Box& box) { return !box.IsEmpty() && box.min.x <= box.max.x && box.min.y <= box.max.y; }

// Gives a state quick access from spot type to its spots. A single spot is stored directly, a
// state with none gets nothing, and two or more get a table indexed by type.
void BuildSpotTypeTable(EntityState& state, const EntitySpot* pSpots)
{
    const int32_t nSpots = state.m_nSpotsEnd - state.m_nSpotsBegin;
    if (nSpots == 1) {
        state.m_nSingleSpotIndex = state.m_nSpotsBegin;
        state.m_nSingleSpotType = RegisterSpotType(pSpots[state.m_nSpotsBegin].m_name);
        return;
    }
    if (nSpots < 2) return;
    state.m_nSpotTypeRanges = static_cast<int32_t>(g_entityTables.m_spotTypeMap.size());
    state.m_pSpotTypeRanges = std::make_unique<SpotTypeRange[]>(static_cast<size_t>(state.m_nSpotTypeRanges));
    // Walks runs of equal names, relying on the sort in BuildSpots. Hand, Hand, Origin at indices
    // 10 to 12 give the half-open ranges 10 to 13 split at 12.
    for (uint16_t i = state.m_nSpotsBegin; i < state.m_nSpotsEnd;) {
        uint16_t j = i;
        while (j < state.m_nSpotsEnd && pSpots[j].m_name == pSpots[i].m_name) ++j;
        state.m_pSpotTypeRanges[RegisterSpotType(pSpots[i].m_name)] = {i, j};
        i = j;
    }
}

// Widened first because the magnitude of INT32_MIN, 2147483648, does not fit in 32 bits.
uint64_t AbsWide(int32_t v) { return static_cast<uint64_t>(std::llabs(static_cast<int64_t>(v))); }

} // namespace

void Entity::ResolveInherits()
{
    if (m_bResolved) return;
    // Both flags are set before any recursion: m_bResolved makes later calls return at once, and
    // m_bResolving marks the entities on the current chain.
    m_bResolved = true;
    m_bResolving = true;
    m_nValidStates = m_nStates;
    const int32_t nIdle = GetIdleStateIndex();

    bool bInheritedSingle = true;
    for (EntityInherit& inherit : m_inherits) {
        // Slots are filled from the front, so the first empty name ends the list.
        if (inherit.m_inheritName.empty()) break;
        inherit.m_pEntity = FindEntityByKey(BAS::StringKey(inherit.m_inheritName.c_str()));
        if (!inherit.m_pEntity) {
            BAS_LOG(g_catEntity, "Could not load inherit entity: %s\n", inherit.m_inheritName.c_str());
            continue;
        }
        // Also catches an entity that names itself, as its own flag is already set.
        if (inherit.m_pEntity->m_bResolving) {
            BAS_LOG_ERROR(g_catEntity, "Entity '%s' inherits '%s', which inherits it back: the link is cut",
                          m_name.c_str(), inherit.m_inheritName.c_str());
            inherit.m_pEntity = nullptr;
            continue;
        }
        // The inherited entity must be complete first, since its count of valid states and its
        // state map are read right below.
        inherit.m_pEntity->ResolveInherits();
        inherit.m_inheritName.clear();
        const Entity& other = *inherit.m_pEntity;
        const bool bSingle = other.m_nValidStates == 1 && nIdle >= 0 &&
                             (!other.m_pStateMap || (nIdle < other.m_nStateMapSize && other.m_pStateMap[nIdle] != 0));
        bInheritedSingle = bInheritedSingle && bSingle;
    }

    // No map is built when this entity and all it links to have just one valid state and idle has
    // a number. Otherwise the map has an entry per global state: 0 for none, i + 1 for own state
    // i, -k for inherit slot k.
    if (!(m_nValidStates == 1 && nIdle >= 0 && bInheritedSingle)) {
        m_nStateMapSize = g_entityTables.m_nStates;
        m_pStateMap = std::make_unique<int32_t[]>(static_cast<size_t>(m_nStateMapSize));
        for (int32_t i = 0; i < m_nStates; ++i) {
            const auto it = g_entityTables.m_stateNameMap.find(m_pStates[i].m_name);
            if (it != g_entityTables.m_stateNameMap.end()) m_pStateMap[it->second] = i + 1;
        }
        MergeInheritedStates();
    }

    LoadSounds();

    BuildSpotTypeTable(*m_pDefaultState, m_pSpots.get());
    for (int32_t i = 0; i < m_nStates; ++i) BuildSpotTypeTable(m_pStates[i], m_pSpots.get());

    for (int32_t i = 0; i < m_nStates; ++i)
        if (CoversSomething(m_pStates[i].m_boxSurfaces)) m_boxSurfaces.AddBox(m_pStates[i].m_boxSurfaces);
    BAS::Box& maxBox = g_entityTables.m_maxSurfacesBox;
    maxBox.AddBox(m_boxSurfaces);
    // The squares are at most 2^62 each, so their sum fits in 64 unsigned bits, but the root can
    // exceed INT32_MAX and is clamped. Reaches of 300 and 400 give a radius of 500.
    const uint64_t x = std::max(AbsWide(maxBox.min.x), AbsWide(maxBox.max.x));
    const uint64_t y = std::max(AbsWide(maxBox.min.y), AbsWide(maxBox.max.y));
    const auto nRadius = static_cast<int32_t>(std::min<uint64_t>(BAS::ISqrt64(x * x + y * y), INT32_MAX));
    g_entityTables.m_nMaxSurfacesRadius = std::max(g_entityTables.m_nMaxSurfacesRadius, nRadius);
    m_bResolving = false;
}

void Entity::MergeInheritedStates()
{
    std::vector<int32_t> states;
    for (int32_t k = 1; k <= kMaxInherits; ++k) {
        const Entity* pInherited = m_inherits[k - 1].m_pEntity;
        if (!pInherited) break;
        pInherited->EnumValidStates(states);
        for (const int32_t iState : states) {
            // A filled entry is left alone, so own states beat inherited ones and an earlier slot
            // beats a later one. A state first found in the second slot is stored as -2.
            if (iState < 0 || iState >= m_nStateMapSize || m_pStateMap[iState] != 0) continue;
            m_pStateMap[iState] = -k;
            ++m_nValidStates;
        }
    }
}

void Entity::LoadSounds()
{
    if (!m_pStateMap) return;
    m_inheritedSoundKeys.clear();
    for (int32_t i = 0; i < m_nStateMapSize; ++i) {
        if (m_pStateMap[i] == 0) continue;
        EntityState* pState = GetState(i, false);
        if (!pState) continue;
        const char* szState = pState->m_name.c_str();
        if (!FileExists(BAS::FormatString("%s/%s_%s.xml", "Data/Sounds/Entities", m_name.c_str(), szState))) continue;
        const BAS::StringKey key(BAS::FormatString("%s_%s", m_name.c_str(), szState).c_str());
        // The file is named after this entity even for an inherited state. That state record
        // belongs to the other entity, so the key goes into this entity's own table and leaves the
        // record untouched.
        if (m_pStateMap[i] > 0)
            pState->m_soundKey = key;
        else
            m_inheritedSoundKeys[i] = key;
    }
}

} // namespace TOK
