/*
 * Copies class properties from the script tables into C++ records, so that engine code can read
 * them without a script call. A refresh walks the live class manager, and OnClass fills one record
 * per class from the three member tables and a few single members. ReloadStaticClassesAndSnapshot
 * then replaces the global class manager, which decides which classes are creatable. A refresh
 * adds and rewrites records but removes none: a class gone from the scripts keeps its record until
 * the table is cleared.
 */
#include "TOK/Script/luaStaticClassInfo.h"

#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geTerrainGrass.h"

namespace TOK {

// ClearStaticClassTable empties the map after deleting, so after a normal shutdown nothing is left
// to free here.
StaticClassTableMap::~StaticClassTableMap()
{
    for (auto& entry : *this) delete entry.second;
}

StaticClassTableMap StaticClassTable;

namespace {

// Ties a field of the record to the script member it is read from. A new property needs the field
// and one row in the matching table below.
struct FlagMember {
    bool StaticClassInfo::*pField;
    BAS::StringKey key;
};

struct IntMember {
    int32_t StaticClassInfo::*pField;
    BAS::StringKey key;
};

// For these the flag comes from the class hierarchy, not from a script member: it is true for the
// base class itself and for its descendants.
struct KindMember {
    bool StaticClassInfo::*pField;
    BAS::StringKey base;
};

const FlagMember s_flagMembers[] = {
    {&StaticClassInfo::no_luaobject, "no_luaobject"},     {&StaticClassInfo::is_bakegrass, "is_bakegrass"},
    {&StaticClassInfo::use_billboards, "use_billboards"}, {&StaticClassInfo::small_obj, "small_obj"},
    {&StaticClassInfo::no_culling, "no_culling"},         {&StaticClassInfo::place_on_bridge, "place_on_bridge"},
};

const KindMember s_kindMembers[] = {
    {&StaticClassInfo::is_Shapeshifter, "Shapeshifter"},
    {&StaticClassInfo::is_TrailObject, "TrailObject"},
    {&StaticClassInfo::is_CodeRenderableObject, "CodeRenderableObject"},
};

const IntMember s_intMembers[] = {
    {&StaticClassInfo::sort_key, "sort_key"},
    {&StaticClassInfo::enumflags, "__enumflags"},
    {&StaticClassInfo::gameflags, "__gameflags"},
    {&StaticClassInfo::scale_dev, "scale_dev"},
    {&StaticClassInfo::color_dev, "color_dev"},
    {&StaticClassInfo::minimap_size, "minimap_size"},
    {&StaticClassInfo::minimap_color, "minimap_color"},
    {&StaticClassInfo::fade_distance_min, "fade_distance_min"},
    {&StaticClassInfo::fade_distance_max, "fade_distance_max"},
    {&StaticClassInfo::fade_distance_range, "fade_distance_range"},
    {&StaticClassInfo::trail_length, "trail_length"},
    {&StaticClassInfo::pfclass, "pfclass"},
};

const BAS::StringKey s_keyEntity("entity");
const BAS::StringKey s_keyShadowBias("ShadowBias");
const BAS::StringKey s_keyParSystem("ParSystem");

} // namespace

StaticClassInfo* LookupStaticClassInfo(BAS::StringKey cls)
{
    auto it = StaticClassTable.find(cls);
    return it == StaticClassTable.end() ? nullptr : it->second;
}

const StaticClassInfo* LookupCreatableClass(BAS::StringKey cls)
{
    // The snapshot is asked first, so a class that has a record but is unknown to the snapshot
    // gives null.
    if (g_pClassManager && !g_pClassManager->ClassExists(cls)) return nullptr;
    return LookupStaticClassInfo(cls);
}

// A new record belongs to the caller until it is stored in the table; OnClass does that as its
// last step.
StaticClassInfo* GetOrCreateStaticClassInfo(BAS::StringKey cls)
{
    StaticClassInfo* pInfo = LookupStaticClassInfo(cls);
    return pInfo ? pInfo : new StaticClassInfo;
}

void TReloadStaticClassesEnum::OnClass(BAS::StringKey cls)
{
    CLuaClassManager& live = GetLiveClassManager();
    StaticClassInfo* pInfo = GetOrCreateStaticClassInfo(cls);
    // Only a value of exactly 1 sets a flag; 0 or 2 clears it. Each field is written on every
    // refresh, so no old value survives.
    for (const FlagMember& member : s_flagMembers) pInfo->*member.pField = live.GetIntMember(cls, member.key) == 1;
    for (const KindMember& member : s_kindMembers)
        pInfo->*member.pField = cls == member.base || live.IsDescendantOf(cls, member.base);
    for (const IntMember& member : s_intMembers) pInfo->*member.pField = live.GetIntMember(cls, member.key);
    const std::string strEntity = live.GetStringMember(cls, s_keyEntity);
    // An empty name skips the search and also clears a pointer left by an earlier refresh.
    pInfo->entity = strEntity.empty() ? nullptr : FindEntityByKey(BAS::StringKey(strEntity.c_str()));
    pInfo->ShadowBias = live.GetStringMember(cls, s_keyShadowBias);
    pInfo->ParSystem = live.GetStringMember(cls, s_keyParSystem);
    // For a known class this stores the same pointer again; for a new one it hands the record over
    // to the table.
    m_table[cls] = pInfo;
}

void EnumReloadStaticClasses()
{
    TReloadStaticClassesEnum reload(StaticClassTable);
    GetLiveClassManager().EnumClasses(reload);
}

void OfferGrassClasses(CGrassInfoBuilder& builder)
{
    // The walk uses the global manager, not the live one, so before that manager exists nothing is
    // offered.
    if (!g_pClassManager) return;
    class Offer : public IClassEnum {
    public:
        explicit Offer(CGrassInfoBuilder& builder) : m_builder(builder) {}
        void OnClass(BAS::StringKey cls) override
        {
            const StaticClassInfo* pInfo = LookupStaticClassInfo(cls);
            // A class without a record is still offered, with both answers false.
            m_builder.Offer(cls, pInfo && pInfo->is_bakegrass, pInfo && pInfo->entity);
        }

    private:
        CGrassInfoBuilder& m_builder;
    } offer(builder);
    g_pClassManager->EnumClasses(offer);
}

void ReloadStaticClassesAndSnapshot()
{
    // The records come first, so a class that becomes creatable through the new snapshot already
    // has its record. Before start-up has made the manager, only this step is done.
    EnumReloadStaticClasses();
    if (!g_pClassManager) return;
    delete g_pClassManager;
    SetClassManager(NewStaticClassManager());
}

void ClearStaticClassTable()
{
    for (auto& [cls, pInfo] : StaticClassTable) delete pInfo;
    // Without this the map would keep freed pointers, and its destructor would delete them a
    // second time.
    StaticClassTable.clear();
    delete g_pClassManager;
    g_pClassManager = nullptr;
}

int32_t GetCommonEnumFlags(const ClassList& classes)
{
    if (classes.empty()) return 0;
    // Starts with all bits set, so the first record's flags pass through unchanged: 6 and 3 give
    // 2. If no listed class has a record, the answer is -1, not 0.
    uint32_t uFlags = ~0u;
    for (BAS::StringKey cls : classes)
        if (const StaticClassInfo* pInfo = LookupStaticClassInfo(cls)) uFlags &= static_cast<uint32_t>(pInfo->enumflags);
    return static_cast<int32_t>(uFlags);
}

} // namespace TOK
