#pragma once
// Per-class records of the class properties that engine code reads every
// frame, copied from the class tables of game.g_Classes by the refresh that
// scripts ask for (game.ReloadStaticClasses). A refresh rewrites records in
// place, so class peers keep valid pointers until the table is cleared.
#include <cstdint>
#include <map>
#include <string>

#include "BAS/Core/crStringKey.h"
#include "TOK/World/geEntityScan.h"
#include "TOK/Script/luaClassManager.h"

namespace TOK {

class Entity;

struct StaticClassInfo {
    bool no_luaobject = false;
    bool is_bakegrass = false;
    bool use_billboards = false;
    bool small_obj = false;
    bool no_culling = false;
    bool place_on_bridge = false;
    bool is_Shapeshifter = false;
    bool is_TrailObject = false;
    bool is_CodeRenderableObject = false;
    int32_t sort_key = -1;
    int32_t enumflags = -1;
    int32_t gameflags = -1;
    int32_t scale_dev = -1;
    int32_t color_dev = -1;
    int32_t minimap_size = -1;
    int32_t minimap_color = -1;
    int32_t fade_distance_min = -1;
    int32_t fade_distance_max = -1;
    int32_t fade_distance_range = -1;
    int32_t trail_length = -1;
    int32_t pfclass = -1;
    Entity* entity = nullptr;
    std::string ShadowBias;
    std::string ParSystem;
};

// Owns its records: a run that ends on a fatal error, past the shutdown
// that clears the table, frees them with the table.
struct StaticClassTableMap : std::map<BAS::StringKey, StaticClassInfo*, EntityNameLess> {
    StaticClassTableMap() = default;
    StaticClassTableMap(const StaticClassTableMap&) = delete;
    StaticClassTableMap& operator=(const StaticClassTableMap&) = delete;
    ~StaticClassTableMap();
};
extern StaticClassTableMap StaticClassTable;

StaticClassInfo* LookupStaticClassInfo(BAS::StringKey cls);
// The record of a class objects can be made of: one the global class
// manager knows (until start-up made it, any class with a record). A class
// defined after the snapshot makes no object before game.ReloadStaticClasses.
const StaticClassInfo* LookupCreatableClass(BAS::StringKey cls);
// The existing record, or a new empty one not yet in the table.
StaticClassInfo* GetOrCreateStaticClassInfo(BAS::StringKey cls);

// Fills the record of one class through the live manager.
class TReloadStaticClassesEnum : public IClassEnum {
public:
    explicit TReloadStaticClassesEnum(StaticClassTableMap& table) : m_table(table) {}
    void OnClass(BAS::StringKey cls) override;

private:
    StaticClassTableMap& m_table;
};

// Refreshes the record of every class of g_Classes.
void EnumReloadStaticClasses();
// The script function game.ReloadStaticClasses: the records, and once start-up
// made it, a new snapshot for the global class manager.
void ReloadStaticClassesAndSnapshot();
// Frees every record and the global class manager (shutdown).
void ClearStaticClassTable();

class CGrassInfoBuilder;
// Offers every class of the class system, in its order, to the grass class
// list: grass baking and whether the class has an entity.
void OfferGrassClasses(CGrassInfoBuilder& builder);

// The AND of the listed classes' enum flags; 0 for an empty list. A class
// without a record adds nothing.
int32_t GetCommonEnumFlags(const ClassList& classes);

} // namespace TOK
