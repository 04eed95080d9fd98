// The entity tables and their loader. Entities load one per step in name
// order, so state and spot numbers follow the names, never the disk's order;
// Finish walks the entities in that same order.
#include "TOK/World/geEntityManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "BAS/Core/crString.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityLog.h"
#include "TOK/World/geEntitySurfaceExtent.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaValuePushers.h"

namespace TOK {

EntityTables g_entityTables;

// The cursor starts at the end, so IsDone holds before files are handed over. m_files has to be
// constructed before m_cursor.
EntityTables::EntityTables() : m_cursor(m_files.end()) {}
EntityTables::~EntityTables() = default;

namespace {

EntityManagerProgressiveLoad g_loader;

// (name, index) pairs ordered by index.
std::vector<std::pair<BAS::StringKey, int32_t>> ByIndex(const std::unordered_map<BAS::StringKey, int32_t>& names)
{
    // An unordered map has no dependable order, so the pairs are sorted to export the constants in
    // numbering order.
    std::vector<std::pair<BAS::StringKey, int32_t>> entries(names.begin(), names.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return entries;
}

} // namespace

void EntityManagerProgressiveLoad::Begin() { g_entityTables.m_cursor = g_entityTables.m_files.begin(); }

// Loads a single entity per call and does nothing once the end is reached.
void EntityManagerProgressiveLoad::Step()
{
    if (IsDone()) return;
    LoadEntityOnce(g_entityTables.m_cursor->first, g_entityTables.m_cursor->second);
    ++g_entityTables.m_cursor;
}

bool EntityManagerProgressiveLoad::IsDone() { return g_entityTables.m_cursor == g_entityTables.m_files.end(); }

void EntityManagerProgressiveLoad::End()
{
    EntityTables& t = g_entityTables;
    // The error entity has to be loaded before the links are resolved; if the file table already
    // brought one, LoadEntityOnce logs that and keeps the first.
    LoadEntityOnce(BAS::StringKey("error"), kErrorEntityPath);
    t.m_pErrorEntity = FindEntityByKey(BAS::StringKey("error"));
    // Resolving looks states up in m_stateNameMap, so it must finish before that map is turned
    // into the index-ordered list and cleared.
    for (const BAS::StringKey name : t.m_entityNames) t.m_entities.at(name)->ResolveInherits();

    ExportNamesToScriptConstants(t.m_stateNameMap, "es", 0);
    t.m_stateNames.assign(static_cast<size_t>(t.m_nStates), std::string());
    for (const auto& [name, index] : t.m_stateNameMap) t.m_stateNames[static_cast<size_t>(index)] = name.c_str();
    t.m_stateNameMap.clear();

    // Unlike the state map, the spot-type map is kept, as GetSpotTypeByName still searches it.
    ExportNamesToScriptConstants(t.m_spotTypeMap, "sp", kSpotTypeBase);
    t.m_spotTypes.assign(t.m_spotTypeMap.size(), BAS::StringKey());
    for (const auto& [name, index] : t.m_spotTypeMap) t.m_spotTypes[static_cast<size_t>(index)] = name;

    t.m_files.clear();
    // Clearing the table invalidates the cursor, so it is set to the new end and IsDone stays
    // true.
    t.m_cursor = t.m_files.end();
    g_EntitySurfaceExtent = GetMaxSurfacesBox();
}

BAS::IProgressiveLoad* InitEntityManager(EntityFileTable files)
{
    EntityTables& t = g_entityTables;
    t.m_entities.clear();
    t.m_entityNames.clear();
    t.m_stateNameMap.clear();
    t.m_nStates = 0;
    t.m_files = std::move(files);
    // Must come after the move, which replaces the table the old cursor pointed into.
    t.m_cursor = t.m_files.begin();
    return &g_loader;
}

BAS::IProgressiveLoad* StartEntityLoading()
{
    EntityFileTable files;
    ScanEntityFolders(files);
    return InitEntityManager(std::move(files));
}

// Entities are destroyed here, so pointers from FindEntityByKey and GetErrorEntity are dead
// afterwards, as are strings from GetStateNameByIndex.
void ShutdownEntityManager()
{
    EntityTables& t = g_entityTables;
    t.m_entities.clear();
    t.m_entityNames.clear();
    t.m_stateNames.clear();
    t.m_stateNameMap.clear();
    t.m_nStates = 0;
    t.m_nIdleState = t.m_nWalkState = -1;
    t.m_spotTypes.clear();
    t.m_spotTypeMap.clear();
    t.m_nOriginSpotType = -1;
    t.m_nMaxEntityRadius = 0;
    t.m_maxSurfacesBox = BAS::Box();
    t.m_nMaxSurfacesRadius = 0;
    t.m_pErrorEntity = nullptr;
    t.m_files.clear();
    t.m_cursor = t.m_files.end();
}

void LoadEntityOnce(BAS::StringKey name, const std::string& strPath)
{
    EntityTables& t = g_entityTables;
    // The first entity under a name wins. An empty name skips this test.
    if (!name.IsEmpty() && t.m_entities.count(name)) {
        BAS_LOG_ERROR(g_catEntity, "Entity '%s' meet twice (%s)!", name.c_str(), strPath.c_str());
        return;
    }
    auto pEntity = std::make_unique<Entity>();
    // The result is not checked: an entity whose file and error file both failed is still listed
    // under its name.
    pEntity->Load(strPath);
    t.m_entityNames.push_back(name);
    t.m_entities[name] = std::move(pEntity);
}

int32_t RegisterStateName(BAS::StringKey name)
{
    EntityTables& t = g_entityTables;
    // A known name returns its old number. A new one takes the current count, which keeps the
    // numbers dense from 0, as End needs to use them as list positions.
    const auto [it, bNew] = t.m_stateNameMap.try_emplace(name, t.m_nStates);
    if (!bNew) return it->second;
    if (BAS::StrICmp(name.c_str(), "idle") == 0)
        t.m_nIdleState = t.m_nStates;
    else if (BAS::StrICmp(name.c_str(), "walk") == 0)
        t.m_nWalkState = t.m_nStates;
    return t.m_nStates++;
}

// The map's size before insertion is the next free number, so types are dense from 0;
// kSpotTypeBase is added only for callers outside.
int32_t RegisterSpotType(BAS::StringKey name)
{
    auto& map = g_entityTables.m_spotTypeMap;
    return map.try_emplace(name, static_cast<int32_t>(map.size())).first->second;
}

void ExportNamesToScriptConstants(const std::unordered_map<BAS::StringKey, int32_t>& names, const char* szPrefix,
                                  int32_t nBase)
{
    for (const auto& [name, index] : ByIndex(names)) {
        std::string strConst = std::string(szPrefix) + name.c_str();
        // Capitalises the letter after the prefix, so state idle becomes esIdle. For an empty name
        // this is the terminator, which stays as it is.
        char& first = strConst[std::strlen(szPrefix)];
        if (first >= 'a' && first <= 'z') first = static_cast<char>(first - ('a' - 'A'));
        // Added as unsigned because signed overflow would be undefined.
        const int32_t nValue = static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(nBase));
        if (g_LuaState) SetLuaConst(g_LuaState, strConst.c_str(), nValue);
        if (BAS::StrICmp(name.c_str(), "origin") == 0) g_entityTables.m_nOriginSpotType = nValue;
    }
}

Entity* FindEntityByKey(BAS::StringKey name)
{
    const auto it = g_entityTables.m_entities.find(name);
    return it == g_entityTables.m_entities.end() ? nullptr : it->second.get();
}

BAS::StringKey GetEntityNameByIndex(int32_t iIndex)
{
    const auto& names = g_entityTables.m_entityNames;
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= names.size()) return {};
    return names[static_cast<size_t>(iIndex)];
}

Entity* GetErrorEntity() { return g_entityTables.m_pErrorEntity; }

// A linear search with an exact, case-sensitive match; szName must not be null. The list is filled
// by End, so until then the answer is -1.
int32_t GetStateIndexByName(const char* szName)
{
    const auto& names = g_entityTables.m_stateNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == szName) return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into the name table and is valid only until that is rebuilt or cleared; an
// index out of range gives a fixed text, not null.
const char* GetStateNameByIndex(int32_t iState)
{
    const auto& names = g_entityTables.m_stateNames;
    if (iState < 0 || static_cast<size_t>(iState) >= names.size()) return "--invalid state--";
    return names[static_cast<size_t>(iState)].c_str();
}

BAS::StringKey GetSpotTypeName(int32_t idSpotType)
{
    // Subtracting in 64 bits keeps very low ids from overflowing; they come out negative and give
    // an empty key.
    const int64_t t = int64_t{idSpotType} - kSpotTypeBase;
    const auto& types = g_entityTables.m_spotTypes;
    if (t < 0 || static_cast<uint64_t>(t) >= types.size()) return {};
    return types[static_cast<size_t>(t)];
}

// The inverse of GetSpotTypeName: the id includes kSpotTypeBase, and -1 means unknown. A lookup
// never registers the name.
int32_t GetSpotTypeByName(BAS::StringKey name)
{
    const auto& map = g_entityTables.m_spotTypeMap;
    const auto it = map.find(name);
    return it == map.end() ? -1 : it->second + kSpotTypeBase;
}

} // namespace TOK
