// Entities with spots entered by hand: each state an own state of the same
// global index, its spots in type order, spot types named in the tables.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"

struct SpotDef {
    int32_t iType;  // index into kSpotTypeNames
    BAS::Point pos;
    int32_t iAngle = 0;
    int32_t iScale = 100;
    const char* szBone = "";
};

inline constexpr const char* kSpotTypeNames[] = {"origin", "Door", "Flag", "Carry"};
inline constexpr int32_t kSpotTypeCount = 4;

inline int32_t SpotTypeId(int32_t iType) { return TOK::kSpotTypeBase + iType; }

// Names the spot types process-wide, "origin" first.
inline void RegisterSpotTypes()
{
    TOK::EntityTables& t = TOK::g_entityTables;
    t.m_spotTypes.clear();
    t.m_spotTypeMap.clear();
    for (int32_t i = 0; i < kSpotTypeCount; ++i) {
        t.m_spotTypes.emplace_back(kSpotTypeNames[i]);
        t.m_spotTypeMap[BAS::StringKey(kSpotTypeNames[i])] = i;
    }
    t.m_nOriginSpotType = SpotTypeId(0);
}

// Fills the entity's states; spots of one type must follow each other.
inline void FillSpotStates(TOK::Entity& entity, const std::vector<std::vector<SpotDef>>& states)
{
    const int32_t nStates = static_cast<int32_t>(states.size());
    entity.m_nStates = nStates;
    entity.m_pStates = std::make_unique<TOK::EntityState[]>(size_t(nStates));
    entity.m_nStateMapSize = nStates;
    entity.m_pStateMap = std::make_unique<int32_t[]>(size_t(nStates));
    size_t nSpots = 0;
    for (const auto& spots : states) nSpots += spots.size();
    entity.m_nSpots = static_cast<int32_t>(nSpots);
    entity.m_pSpots = std::make_unique<TOK::EntitySpot[]>(nSpots);
    uint16_t k = 0;
    for (int32_t s = 0; s < nStates; ++s) {
        entity.m_pStateMap[size_t(s)] = s + 1;
        TOK::EntityState& state = entity.m_pStates[size_t(s)];
        state.m_nSpotsBegin = k;
        state.m_nSpotTypeRanges = kSpotTypeCount;
        state.m_pSpotTypeRanges = std::make_unique<TOK::SpotTypeRange[]>(kSpotTypeCount);
        for (const SpotDef& d : states[size_t(s)]) {
            TOK::EntitySpot& spot = entity.m_pSpots[k];
            spot.m_name = BAS::StringKey(kSpotTypeNames[d.iType]);
            spot.m_bone = BAS::StringKey(d.szBone);
            spot.m_ptPos = d.pos;
            spot.m_nAngle = d.iAngle;
            spot.m_nScale = d.iScale;
            TOK::SpotTypeRange& range = state.m_pSpotTypeRanges[size_t(d.iType)];
            if (range.m_nBegin == range.m_nEnd) range.m_nBegin = k;
            range.m_nEnd = ++k;
        }
        state.m_nSpotsEnd = k;
    }
}
