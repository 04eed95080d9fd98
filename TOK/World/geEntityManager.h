#pragma once
// The process-wide entity tables: every entity by name, the global state
// and spot-type numbering, the maxima the renderer and the map widen their
// queries by, and the loader that fills them at start-up one entity per step.
// Filled on the loading thread, read-only afterwards; no lock.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crProgressiveLoad.h"
#include "BAS/Core/crStringKey.h"
#include "TOK/World/geEntityScan.h"

namespace TOK {

class Entity;

inline constexpr char kErrorEntityPath[] = "Common/ui/system/erroranimatedmesh/error.ent.xml";

struct EntityTables {
    std::unordered_map<BAS::StringKey, std::unique_ptr<Entity>> m_entities;
    // In load order.
    std::vector<BAS::StringKey> m_entityNames;
    // By global state index, once loading has finished.
    std::vector<std::string> m_stateNames;
    int32_t m_nStates = 0;
    int32_t m_nIdleState = -1;
    int32_t m_nWalkState = -1;
    // By spot-type index.
    std::vector<BAS::StringKey> m_spotTypes;
    int32_t m_nOriginSpotType = -1;
    int32_t m_nMaxEntityRadius = 0;
    BAS::Box m_maxSurfacesBox;
    int32_t m_nMaxSurfacesRadius = 0;
    Entity* m_pErrorEntity = nullptr;
    // While loading; the spot-type map stays.
    std::unordered_map<BAS::StringKey, int32_t> m_stateNameMap;
    std::unordered_map<BAS::StringKey, int32_t> m_spotTypeMap;
    EntityFileTable m_files;
    EntityFileTable::const_iterator m_cursor;

    EntityTables();
    ~EntityTables();
};

extern EntityTables g_entityTables;

// One entity per Step, in name order; End finishes: the error entity,
// inheritance, the numbering and the script constants.
class EntityManagerProgressiveLoad : public BAS::IProgressiveLoad {
public:
    void Begin() override;
    void Step() override;
    bool IsDone() override;
    void End() override;
};

// Resets the tables and keeps the file table; answers the loader.
BAS::IProgressiveLoad* InitEntityManager(EntityFileTable files);
// Scans the entity folders and answers the loader over what was found.
BAS::IProgressiveLoad* StartEntityLoading();
void ShutdownEntityManager();

// Creates and enters one entity unless the name is taken.
void LoadEntityOnce(BAS::StringKey name, const std::string& strPath);

// The index of a state name, entered with the next index when new; the idle
// and walk indices are noted on the way.
int32_t RegisterStateName(BAS::StringKey name);
// The spot-type index of a spot name, entered when new.
int32_t RegisterSpotType(BAS::StringKey name);

// Stores prefix + name (first letter upper-cased) = index + base in the
// main script state's table "const", in index order (none without a state);
// "origin" in any case also becomes the origin spot type.
void ExportNamesToScriptConstants(const std::unordered_map<BAS::StringKey, int32_t>& names, const char* szPrefix,
                                  int32_t nBase);

Entity* FindEntityByKey(BAS::StringKey name);
BAS::StringKey GetEntityNameByIndex(int32_t iIndex);
Entity* GetErrorEntity();
// Exact comparison; -1 when unknown.
int32_t GetStateIndexByName(const char* szName);
// "--invalid state--" out of range.
const char* GetStateNameByIndex(int32_t iState);
BAS::StringKey GetSpotTypeName(int32_t idSpotType);
// The spot-type id of a name, -1 when unknown.
int32_t GetSpotTypeByName(BAS::StringKey name);
inline int32_t GetIdleStateIndex() { return g_entityTables.m_nIdleState; }
inline int32_t GetWalkStateIndex() { return g_entityTables.m_nWalkState; }
inline int32_t GetOriginSpotType() { return g_entityTables.m_nOriginSpotType; }
inline int32_t GetMaxEntityRadius() { return g_entityTables.m_nMaxEntityRadius; }
inline int32_t GetMaxSurfacesRadius() { return g_entityTables.m_nMaxSurfacesRadius; }
inline const BAS::Box& GetMaxSurfacesBox() { return g_entityTables.m_maxSurfacesBox; }

} // namespace TOK
