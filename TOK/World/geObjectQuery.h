#pragma once
// Object queries of the scripts: a query table names classes, enum-flag
// conditions, an area and optional filter and ranking functions. The class
// list is folded into the any-flags mask, so the maps pass over most
// objects of other classes before any per-object work. A pass that calls a
// script function collects its candidates before the first call, so a
// filter that moves or destroys objects cannot disturb a map's walk; one
// that calls none takes the map's entries, whose flags spare asking each
// object for its own.
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/World/geMapEnum.h"

struct lua_State;

namespace TOK {

class GameObject;
class IMap;
struct MapEntry;

enum class QueryArea : int32_t { eDefault, eDetached, eBox, eCircle, eLine, eRealm };

inline constexpr int32_t kNoQueryValue = 1000000000;

class CLuaQuery : public IMapEnum {
public:
    int OnObject(GameObject& object) override;
    uint32_t GetRequiredFlags() override { return m_allFlags; }
    uint32_t GetAnyFlags() override { return m_anyFlags; }
    // The route without a filter pass, and FilterObjects.
    void Accepts(GameObject& object);
    // The route without any script function, over the entries of a map's
    // walk: the entry's flags stand for its object's while that object's own
    // map is the one walked.
    void AcceptsEntry(const MapEntry& entry, const IMap& map);
    bool RunsNoScript() const { return !m_hasFilter && !m_hasEval && !m_rankByDistance; }

    std::vector<GameObject*> m_results;
    int32_t m_bestValue = kNoQueryValue;
    int32_t m_count = 0;
    int32_t m_accepted = 0;
    GameObject* m_pBest = nullptr;
    bool m_hasEval = false;
    bool m_hasFilter = false;
    bool m_countOnly = false;
    bool m_includeTemplates = false;
    bool m_luaObjectsOnly = false;
    uint32_t m_allFlags = 0;
    uint32_t m_anyFlags = kAnyEnumFlags;
    ClassList m_classes;
    lua_State* m_L = nullptr;
    std::string m_lastEvalError;
    std::string m_lastFilterError;
    QueryArea m_areaKind = QueryArea::eDefault;
    BAS::Box m_areaBox{BAS::Point(0, 0, BAS::Point::kNoZ), BAS::Point(0, 0, BAS::Point::kNoZ)};
    BAS::Point m_areaCentre{0, 0, BAS::Point::kNoZ};
    int32_t m_areaRadius = 0;
    BAS::Point m_areaPoint1{0, 0, BAS::Point::kNoZ};
    BAS::Point m_areaPoint2{0, 0, BAS::Point::kNoZ};
    // Stack slots of the filter and ranking functions, set by BuildLuaQuery.
    int m_iFilter = 0;
    int m_iEval = 0;
    // Set for FindNearest: the ranking is the distance to the point.
    bool m_rankByDistance = false;
    BAS::Point m_nearestTo;

    // Set while no script can run between two candidates: class answers
    // of a manager whose answers are fixed are then asked once per class.
    void RememberClassAnswers(bool bRemember);

private:
    // The class answers of this run so far; past its size, asked each time.
    struct ClassAnswers {
        static constexpr size_t kSize = 8;
        BAS::StringKey classes[kSize];
        bool answers[kSize] = {};
        size_t nKept = 0;
    };

    // enumFlags() answers the object's enum flags, asked only when needed.
    template <class EnumFlags>
    bool PassesSharedTests(GameObject& object, EnumFlags enumFlags);
    bool IsWantedClass(BAS::StringKey cls);
    void Rank(GameObject& object);
    void Keep(GameObject& object)
    {
        if (m_countOnly)
            ++m_count;
        else
            m_results.push_back(&object);
        ++m_accepted;
    }

    bool m_rememberClasses = false;
    ClassAnswers m_classAnswers;
};

// Reads the table at argument 1 and leaves the filter and ranking values on
// the stack; false, reported, when it is no table.
bool BuildLuaQuery(CLuaQuery& query, lua_State* L);
// Over the main map, then the small-object map; nothing without a main map.
void RunLuaQuery(IMap* pMain, IMap* pSmall, CLuaQuery& query);
// The area test of the list's box, circle and line queries, then Accepts;
// null entries are passed over.
void FilterLuaQueryList(CLuaQuery& query, const std::vector<GameObject*>& objects);
// 1, or kEnumStop after "break"; accept says whether the object passed.
int CallLuaQueryFilter(CLuaQuery& query, GameObject& object, bool& accept);
int32_t CallLuaQueryEval(CLuaQuery& query, GameObject& object);

} // namespace TOK
