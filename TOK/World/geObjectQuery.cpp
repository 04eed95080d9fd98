#include "TOK/World/geObjectQuery.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "BAS/Core/crMath.h"
#include "TOK/Script/luaArgumentReader.h"
#include "TOK/Script/luaClassNames.h"
#include "TOK/Script/luaKeySlots.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaValueReaders.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geMapArea.h"
#include "TOK/World/geObjectFlags.h"
#include "lua.h"

namespace TOK {
namespace {

constexpr int32_t kDefaultAreaRadius = 100;
constexpr int kQueryTable = 1;
constexpr size_t kResultsReserve = 512;
constexpr size_t kCandidatesReserve = 64;

// A run of equal messages within one query is reported once.
void ReportOnce(lua_State* L, std::string& strLast, const std::string& strMessage)
{
    if (strMessage == strLast) return;
    ReportLuaError(L, strMessage);
    strLast = strMessage;
}

std::string ErrorText(lua_State* L)
{
    const char* sz = lua_tostring(L, -1);
    return sz ? sz : "";
}

enum QueryKey : uint8_t {
    kClassesKey,
    kFlagsKey,
    kAllFlagsKey,
    kIncludeTemplatesKey,
    kLuaObjectsOnlyKey,
    kAreaKey,
    kAreaRadiusKey,
    kAreaPoint1Key,
    kAreaPoint2Key,
    kFilterKey,
    kEvalKey,
    kQueryKeyCount
};

constexpr const char* kQueryKeyNames[kQueryKeyCount] = {
    "classes", "flags", "allflags", "includetemplates", "luaobjectsonly", "area",
    "arearadius", "areapoint1", "areapoint2", "filter", "eval"};

// Every query reads these names: each is read through its registry slot,
// without hashing its text again.
int QueryKeySlot(QueryKey key)
{
    static const std::array<int, kQueryKeyCount> s_slots = [] {
        std::array<int, kQueryKeyCount> slots{};
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = LuaKeySlot(BAS::StringKey(kQueryKeyNames[i]));
        return slots;
    }();
    return s_slots[key];
}

// The field of the query table, pushed. A raw read answers as the table's
// own read does unless it finds nil on a table with a metatable, which is
// then asked as before.
void GetQueryField(lua_State* L, QueryKey key)
{
    if (PushLuaRawField(L, kQueryTable, QueryKeySlot(key)) != LUA_TNIL || !lua_getmetatable(L, kQueryTable)) return;
    lua_pop(L, 2);
    lua_getfield(L, kQueryTable, kQueryKeyNames[key]);
}

void ReadClasses(CLuaQuery& query, lua_State* L)
{
    GetQueryField(L, kClassesKey);
    std::string strUnknown;
    if (lua_isstring(L, -1)) {
        SplitKnownClassNames(lua_tostring(L, -1), query.m_classes, strUnknown);
    } else if (lua_istable(L, -1)) {
        query.m_classes.clear();
        const int n = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_pushinteger(L, i);
            lua_gettable(L, -2);
            if (!lua_isstring(L, -1)) {
                ReportLuaError(L, "non string class given to query at index " + std::to_string(i));
            } else if (const BAS::StringKey cls(lua_tostring(L, -1)); ClassExists(cls)) {
                query.m_classes.push_back(cls);
            } else {
                if (!strUnknown.empty()) strUnknown += ", ";
                strUnknown += lua_tostring(L, -1);
            }
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    if (!strUnknown.empty()) ReportLuaError(L, "invalid class names given to query : " + strUnknown);
}

// A number or numeric string; the fallback otherwise.
int32_t ReadNumberField(lua_State* L, QueryKey key, int32_t iFallback, bool& bRead)
{
    GetQueryField(L, key);
    bRead = lua_isnumber(L, -1) != 0;
    const int32_t i = bRead ? static_cast<int32_t>(lua_tointeger(L, -1)) : iFallback;
    lua_pop(L, 1);
    return i;
}

int32_t ReadNumberField(lua_State* L, QueryKey key, int32_t iFallback)
{
    bool bRead = false;
    return ReadNumberField(L, key, iFallback, bRead);
}

bool ReadBoolField(lua_State* L, QueryKey key)
{
    GetQueryField(L, key);
    const bool b = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return b;
}

void ReadRadius(CLuaQuery& query, lua_State* L)
{
    bool bRead = false;
    query.m_areaRadius = ReadNumberField(L, kAreaRadiusKey, kDefaultAreaRadius, bRead);
    if (!bRead) ReportLuaError(L, "expected number in 'arearadius' field");
}

const BAS::Point* PointField(lua_State* L, QueryKey key)
{
    GetQueryField(L, key);
    const auto* p = static_cast<const BAS::Point*>(CheckLuaUserdataTag(L, -1, kLuaPointTag));
    lua_pop(L, 1);
    return p;
}

void ReadLine(CLuaQuery& query, lua_State* L)
{
    const BAS::Point* p1 = PointField(L, kAreaPoint1Key);
    const BAS::Point* p2 = PointField(L, kAreaPoint2Key);
    if (!p1 || !p2) {
        ReportLuaError(L, "expected points in 'areapoint1' and 'areapoint2' fields");
        query.m_areaKind = QueryArea::eRealm;
        return;
    }
    query.m_areaKind = QueryArea::eLine;
    query.m_areaPoint1 = *p1;
    query.m_areaPoint2 = *p2;
    ReadRadius(query, L);
}

void ReadArea(CLuaQuery& query, lua_State* L)
{
    GetQueryField(L, kAreaKey);
    const int iArea = lua_gettop(L);
    if (const auto* pPoint = static_cast<const BAS::Point*>(CheckLuaUserdataTag(L, iArea, kLuaPointTag))) {
        query.m_areaKind = QueryArea::eCircle;
        query.m_areaCentre = *pPoint;
        ReadRadius(query, L);
    } else if (const auto* pBox = static_cast<const BAS::Box*>(CheckLuaUserdataTag(L, iArea, kLuaBoxTag))) {
        query.m_areaKind = QueryArea::eBox;
        query.m_areaBox = *pBox;
    } else if (lua_isstring(L, iArea)) {
        const char* sz = lua_tostring(L, iArea);
        if (std::strcmp(sz, "detached") == 0) {
            query.m_areaKind = QueryArea::eDetached;
        } else if (std::strcmp(sz, "realm") == 0) {
            query.m_areaKind = QueryArea::eRealm;
        } else if (std::strcmp(sz, "line") == 0) {
            ReadLine(query, L);
        } else {
            ReportLuaError(L, "invalid string in 'area' field");
            query.m_areaKind = QueryArea::eRealm;
        }
    } else if (!lua_isnil(L, iArea)) {
        ReportLuaError(L, "invalid area given to query; using default");
        query.m_areaKind = QueryArea::eDefault;
    }
    lua_pop(L, 1);
}

enum class Pass { eAll, eDetached, eArea };

void CollectPass(IMap& map, Pass pass, const CLuaQuery& q, MapObjectList& out)
{
    out.clear();
    switch (pass) {
    case Pass::eAll: map.CollectAll(out, q.m_allFlags, q.m_anyFlags); break;
    case Pass::eDetached: map.CollectDetached(out, q.m_allFlags, q.m_anyFlags); break;
    case Pass::eArea:
        if (q.m_areaKind == QueryArea::eBox)
            map.CollectBox(q.m_areaBox, out, q.m_allFlags, q.m_anyFlags);
        else if (q.m_areaKind == QueryArea::eCircle)
            map.CollectCircle(q.m_areaCentre, q.m_areaRadius, out, q.m_allFlags, q.m_anyFlags);
        else
            map.CollectLine(q.m_areaPoint1, q.m_areaPoint2, q.m_areaRadius, out, q.m_allFlags, q.m_anyFlags);
        break;
    }
}

// The candidates go to the script functions only once the map's walk is
// over. One that a function handed to its map for destruction meanwhile is
// passed over, as a walk made then would not have met it; one already
// waiting when the walk met it stays a candidate.
void VisitPass(CLuaQuery& query, const MapObjectList& candidates, std::vector<uint8_t>& waiting)
{
    if (!query.m_hasFilter && !query.m_hasEval && !query.m_rankByDistance) {
        query.RememberClassAnswers(true);
        for (GameObject* pObject : candidates) query.Accepts(*pObject);
        query.RememberClassAnswers(false);
        return;
    }
    waiting.resize(candidates.size());
    for (size_t i = 0; i < candidates.size(); ++i) waiting[i] = (candidates[i]->m_gofFlags & gofWaitingGC) != 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        GameObject& object = *candidates[i];
        if ((object.m_gofFlags & gofWaitingGC) && !waiting[i]) continue;
        if (!query.m_hasFilter)
            query.Accepts(object);
        else if (query.OnObject(object) == kEnumStop)
            break;
    }
}

} // namespace

void CLuaQuery::RememberClassAnswers(bool bRemember)
{
    // A manager that reads the script tables could see them change even here.
    m_rememberClasses = bRemember && ClassAnswersAreFixed();
    m_classAnswers.nKept = 0;
}

bool CLuaQuery::IsWantedClass(BAS::StringKey cls)
{
    if (!m_rememberClasses) return IsKindOfAny(cls, m_classes);
    ClassAnswers& kept = m_classAnswers;
    for (size_t i = 0; i < kept.nKept; ++i)
        if (kept.classes[i] == cls) return kept.answers[i];
    const bool bWanted = IsKindOfAny(cls, m_classes);
    if (kept.nKept < ClassAnswers::kSize) {
        kept.classes[kept.nKept] = cls;
        kept.answers[kept.nKept++] = bWanted;
    }
    return bWanted;
}

bool CLuaQuery::PassesSharedTests(GameObject& object)
{
    if (object.m_gofFlags & gofEditorCursorObj) return false;
    if (!m_includeTemplates && (object.GetEnumFlags() & efTemplate)) return false;
    if (m_luaObjectsOnly) {
        const StaticClassInfo* pInfo = object.GetStaticClassInfo();
        if (pInfo && pInfo->no_luaobject) return false;
    }
    return m_classes.empty() || IsWantedClass(object.GetClass());
}

void CLuaQuery::Rank(GameObject& object)
{
    if (!m_hasEval) return;
    const int32_t v = CallLuaQueryEval(*this, object);
    if (v < m_bestValue) {
        m_bestValue = v;
        m_pBest = &object;
    }
}

void CLuaQuery::Keep(GameObject& object)
{
    if (m_countOnly)
        ++m_count;
    else
        m_results.push_back(&object);
    ++m_accepted;
}

int CLuaQuery::OnObject(GameObject& object)
{
    if (!PassesSharedTests(object)) return 1;
    bool bAccept = true;
    const int iAnswer = m_hasFilter ? CallLuaQueryFilter(*this, object, bAccept) : 1;
    if (!bAccept) return 1;
    Rank(object);
    Keep(object);
    return iAnswer;
}

void CLuaQuery::Accepts(GameObject& object)
{
    if (!PassesSharedTests(object)) return;
    bool bAccept = true;
    if (m_hasFilter) CallLuaQueryFilter(*this, object, bAccept);
    if (!bAccept) return;
    Rank(object);
    Keep(object);
}

bool BuildLuaQuery(CLuaQuery& query, lua_State* L)
{
    query.m_L = L;
    if (!lua_istable(L, kQueryTable)) {
        ReportLuaError(L, LuaTypeErrorText(L, kQueryTable, "table"));
        return false;
    }
    ReadClasses(query, L);
    bool bFlags = false;
    const int32_t iFlags = ReadNumberField(L, kFlagsKey, 0, bFlags);
    query.m_anyFlags = static_cast<uint32_t>(GetCommonEnumFlags(query.m_classes)) | static_cast<uint32_t>(iFlags);
    if (query.m_anyFlags == 0) query.m_anyFlags = kAnyEnumFlags;
    query.m_allFlags = static_cast<uint32_t>(ReadNumberField(L, kAllFlagsKey, 0));
    query.m_includeTemplates = ReadBoolField(L, kIncludeTemplatesKey);
    query.m_luaObjectsOnly = ReadBoolField(L, kLuaObjectsOnlyKey);
    ReadArea(query, L);
    GetQueryField(L, kFilterKey);
    query.m_iFilter = lua_gettop(L);
    query.m_hasFilter = lua_isfunction(L, -1);
    GetQueryField(L, kEvalKey);
    query.m_iEval = lua_gettop(L);
    query.m_hasEval = lua_isfunction(L, -1);
    return true;
}

void RunLuaQuery(IMap* pMain, IMap* pSmall, CLuaQuery& query)
{
    if (!pMain) return;
    if (!query.m_countOnly) query.m_results.reserve(kResultsReserve);
    query.m_count = 0;
    Pass passes[2] = {Pass::eAll, Pass::eAll};
    size_t nPasses = 1;
    switch (query.m_areaKind) {
    case QueryArea::eDefault: break;
    case QueryArea::eDetached: passes[0] = Pass::eDetached; break;
    case QueryArea::eRealm:
        passes[0] = Pass::eDetached;
        nPasses = 2;
        break;
    default: passes[0] = Pass::eArea; break;
    }
    // Most areas hold a few dozen objects: one allocation, not one per doubling.
    MapObjectList candidates;
    candidates.reserve(kCandidatesReserve);
    std::vector<uint8_t> waiting;
    for (size_t i = 0; i < nPasses; ++i)
        for (IMap* pMap : {pMain, pSmall}) {
            if (!pMap) continue;
            CollectPass(*pMap, passes[i], query, candidates);
            VisitPass(query, candidates, waiting);
        }
}

void FilterLuaQueryList(CLuaQuery& query, const std::vector<GameObject*>& objects)
{
    std::unique_ptr<IMapArea> pArea;
    if (query.m_areaKind == QueryArea::eBox)
        pArea = std::make_unique<CMapAreaBox>(query.m_areaBox);
    else if (query.m_areaKind == QueryArea::eCircle)
        pArea = std::make_unique<CMapAreaCircle>(query.m_areaCentre, query.m_areaRadius);
    else if (query.m_areaKind == QueryArea::eLine)
        pArea = std::make_unique<CMapAreaLine>(query.m_areaPoint1, query.m_areaPoint2, query.m_areaRadius);
    for (GameObject* pObject : objects) {
        if (!pObject) continue;
        if (pArea && !pArea->Contains(pObject->m_ptPos)) continue;
        query.Accepts(*pObject);
    }
}

int CallLuaQueryFilter(CLuaQuery& query, GameObject& object, bool& accept)
{
    lua_State* L = query.m_L;
    lua_pushvalue(L, query.m_iFilter);
    PushLuaGameObject(L, &object);
    accept = true;
    if (lua_pcall(L, 1, 1, 0) != 0) {
        ReportOnce(L, query.m_lastFilterError, "error in filter function during query : " + ErrorText(L));
        lua_pop(L, 1);
        return 1;
    }
    int iAnswer = 1;
    const int iType = lua_type(L, -1);
    if (iType == LUA_TSTRING && std::strcmp(lua_tostring(L, -1), "break") == 0)
        iAnswer = kEnumStop;
    else if (iType == LUA_TBOOLEAN)
        accept = lua_toboolean(L, -1) != 0;
    else if (iType == LUA_TNIL)
        accept = false;
    else
        ReportOnce(L, query.m_lastFilterError, "unrecognized return type in filter function during query");
    lua_pop(L, 1);
    return iAnswer;
}

int32_t CallLuaQueryEval(CLuaQuery& query, GameObject& object)
{
    if (query.m_rankByDistance) {
        const uint64_t d = BAS::ISqrt64(static_cast<uint64_t>(BAS::Point::Dist2(object.m_ptPos, query.m_nearestTo)));
        return static_cast<int32_t>(std::min<uint64_t>(d, INT32_MAX));
    }
    lua_State* L = query.m_L;
    lua_pushvalue(L, query.m_iEval);
    PushLuaGameObject(L, &object);
    int32_t v = 0;
    if (lua_pcall(L, 1, 1, 0) != 0)
        ReportOnce(L, query.m_lastEvalError, "error in evaluation function during query: " + ErrorText(L));
    else if (lua_isnumber(L, -1))
        v = static_cast<int32_t>(lua_tointeger(L, -1));
    else
        ReportOnce(L, query.m_lastEvalError, "unrecognized return type in evaluation function during query");
    lua_pop(L, 1);
    return v;
}

} // namespace TOK
