#include "TOK/World/geObjectQuery.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>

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
const std::array<int, kQueryKeyCount>& QueryKeySlots()
{
    static const std::array<int, kQueryKeyCount> s_slots = [] {
        std::array<int, kQueryKeyCount> slots{};
        for (size_t i = 0; i < slots.size(); ++i) slots[i] = LuaKeySlot(BAS::StringKey(kQueryKeyNames[i]));
        return slots;
    }();
    return s_slots;
}

// The field of the query table, pushed. A raw read answers as the table's
// own read does unless it finds nil on a table with a metatable, which is
// then asked as before.
void GetQueryField(lua_State* L, QueryKey key)
{
    if (PushLuaRawField(L, kQueryTable, QueryKeySlots()[key]) != LUA_TNIL || !lua_getmetatable(L, kQueryTable))
        return;
    lua_pop(L, 2);
    lua_getfield(L, kQueryTable, kQueryKeyNames[key]);
}

// The fields of the query table. Those of a table without a metatable are
// read all at once, raw, while no script can run between the reads and
// their use; from the first step that may run one (a report, a read from a
// classes table, a number turned into text) each field is read when it is
// wanted, as before, so no read misses what a script changed.
class QueryFields {
public:
    explicit QueryFields(lua_State* L) : m_L(L)
    {
        if (!ClassAnswersAreFixed()) return; // other managers may run scripts
        // The batch stands on the stack for the whole query: the caller keeps
        // the room the script core promises it.
        if (!lua_checkstack(L, kQueryKeyCount + LUA_MINSTACK)) return;
        if (lua_getmetatable(L, kQueryTable)) {
            lua_pop(L, 1);
            return;
        }
        m_iFirst = lua_gettop(L) + 1;
        PushLuaRawFields(L, kQueryTable, QueryKeySlots());
    }
    QueryFields(const QueryFields&) = delete;
    QueryFields& operator=(const QueryFields&) = delete;

    lua_State* State() const { return m_L; }
    // A field's value and where it is: pushed, or in the batch.
    struct Field {
        int iIndex;
        bool bPushed;
    };
    // A script error raised meanwhile leaves the field where it is: a pop
    // while unwinding would cut the error value off the stack.
    Field Get(QueryKey key)
    {
        if (m_iFirst) return {m_iFirst + key, false};
        GetQueryField(m_L, key);
        return {lua_gettop(m_L), true};
    }
    void Done(const Field& field)
    {
        if (field.bPushed) lua_pop(m_L, 1);
    }
    // After a step that may have run a script.
    void Forget() { m_iFirst = 0; }
    void Report(const std::string& strMessage)
    {
        ReportLuaError(m_L, strMessage);
        Forget();
    }
    // The text of the value at i, converting a number in place as the
    // script core does; a conversion may run a collection step.
    const char* ToString(int i)
    {
        if (lua_type(m_L, i) != LUA_TSTRING) Forget();
        return lua_tostring(m_L, i);
    }

private:
    lua_State* m_L;
    int m_iFirst = 0; // of the batch, 0 once fields are read one by one
};

void ReadClasses(CLuaQuery& query, QueryFields& fields)
{
    lua_State* L = fields.State();
    const QueryFields::Field field = fields.Get(kClassesKey);
    const int iClasses = field.iIndex;
    std::string strUnknown;
    if (lua_isstring(L, iClasses)) {
        SplitKnownClassNames(fields.ToString(iClasses), query.m_classes, strUnknown);
    } else if (lua_istable(L, iClasses)) {
        fields.Forget();
        query.m_classes.clear();
        const int n = static_cast<int>(lua_objlen(L, iClasses));
        for (int i = 1; i <= n; ++i) {
            lua_pushinteger(L, i);
            lua_gettable(L, iClasses);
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
    fields.Done(field);
    if (!strUnknown.empty()) fields.Report("invalid class names given to query : " + strUnknown);
}

// A number or numeric string; the fallback otherwise.
int32_t ReadNumberField(QueryFields& fields, QueryKey key, int32_t iFallback, bool& bRead)
{
    lua_State* L = fields.State();
    const QueryFields::Field field = fields.Get(key);
    bRead = lua_isnumber(L, field.iIndex) != 0;
    const int32_t i = bRead ? static_cast<int32_t>(lua_tointeger(L, field.iIndex)) : iFallback;
    fields.Done(field);
    return i;
}

int32_t ReadNumberField(QueryFields& fields, QueryKey key, int32_t iFallback)
{
    bool bRead = false;
    return ReadNumberField(fields, key, iFallback, bRead);
}

bool ReadBoolField(QueryFields& fields, QueryKey key)
{
    const QueryFields::Field field = fields.Get(key);
    const bool b = lua_toboolean(fields.State(), field.iIndex) != 0;
    fields.Done(field);
    return b;
}

void ReadRadius(CLuaQuery& query, QueryFields& fields)
{
    bool bRead = false;
    query.m_areaRadius = ReadNumberField(fields, kAreaRadiusKey, kDefaultAreaRadius, bRead);
    if (!bRead) fields.Report("expected number in 'arearadius' field");
}

const BAS::Point* PointField(QueryFields& fields, QueryKey key)
{
    const QueryFields::Field field = fields.Get(key);
    const auto* p = static_cast<const BAS::Point*>(CheckLuaUserdataTag(fields.State(), field.iIndex, kLuaPointTag));
    fields.Done(field);
    return p;
}

void ReadLine(CLuaQuery& query, QueryFields& fields)
{
    const BAS::Point* p1 = PointField(fields, kAreaPoint1Key);
    const BAS::Point* p2 = PointField(fields, kAreaPoint2Key);
    if (!p1 || !p2) {
        fields.Report("expected points in 'areapoint1' and 'areapoint2' fields");
        query.m_areaKind = QueryArea::eRealm;
        return;
    }
    query.m_areaKind = QueryArea::eLine;
    query.m_areaPoint1 = *p1;
    query.m_areaPoint2 = *p2;
    ReadRadius(query, fields);
}

void ReadArea(CLuaQuery& query, QueryFields& fields)
{
    lua_State* L = fields.State();
    const QueryFields::Field field = fields.Get(kAreaKey);
    const int iArea = field.iIndex;
    if (const auto* pPoint = static_cast<const BAS::Point*>(CheckLuaUserdataTag(L, iArea, kLuaPointTag))) {
        query.m_areaKind = QueryArea::eCircle;
        query.m_areaCentre = *pPoint;
        ReadRadius(query, fields);
    } else if (const auto* pBox = static_cast<const BAS::Box*>(CheckLuaUserdataTag(L, iArea, kLuaBoxTag))) {
        query.m_areaKind = QueryArea::eBox;
        query.m_areaBox = *pBox;
    } else if (lua_isstring(L, iArea)) {
        const char* sz = fields.ToString(iArea);
        if (std::strcmp(sz, "detached") == 0) {
            query.m_areaKind = QueryArea::eDetached;
        } else if (std::strcmp(sz, "realm") == 0) {
            query.m_areaKind = QueryArea::eRealm;
        } else if (std::strcmp(sz, "line") == 0) {
            ReadLine(query, fields);
        } else {
            fields.Report("invalid string in 'area' field");
            query.m_areaKind = QueryArea::eRealm;
        }
    } else if (!lua_isnil(L, iArea)) {
        fields.Report("invalid area given to query; using default");
        query.m_areaKind = QueryArea::eDefault;
    }
    fields.Done(field);
}

// The query's area as a map walk takes it; none for the whole map.
class WalkArea {
public:
    explicit WalkArea(const CLuaQuery& q)
    {
        if (q.m_areaKind == QueryArea::eBox)
            m_pArea = &m_area.emplace<CMapAreaBox>(q.m_areaBox);
        else if (q.m_areaKind == QueryArea::eCircle)
            m_pArea = &m_area.emplace<CMapAreaCircle>(q.m_areaCentre, q.m_areaRadius);
        else if (q.m_areaKind == QueryArea::eLine)
            m_pArea = &m_area.emplace<CMapAreaLine>(q.m_areaPoint1, q.m_areaPoint2, q.m_areaRadius);
    }
    WalkArea(const WalkArea&) = delete;
    WalkArea& operator=(const WalkArea&) = delete;

    const IMapArea* Get() const { return m_pArea; }

private:
    std::variant<std::monostate, CMapAreaBox, CMapAreaCircle, CMapAreaLine> m_area;
    const IMapArea* m_pArea = nullptr;
};

// A walk of the map's own objects, over the query's area or the whole map,
// or of the objects detached from it.
enum class Pass { eWalk, eDetached };

// The candidates go to the script functions only once the map's walk is
// over. One that a function handed to its map for destruction meanwhile is
// passed over, as a walk made then would not have met it; one already
// waiting when the walk met it stays a candidate.
void VisitCandidates(CLuaQuery& query, const MapObjectList& candidates, std::vector<uint8_t>& waiting)
{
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

// What one pass over one map needs besides the query, kept across passes.
struct PassState {
    const WalkArea& area;
    MapObjectList candidates;
    MapEntryList entries;
    std::vector<uint8_t> waiting;
};

void CollectCandidates(IMap& map, Pass pass, const CLuaQuery& query, PassState& state)
{
    state.candidates.clear();
    if (pass == Pass::eDetached)
        map.CollectDetached(state.candidates, query.m_allFlags, query.m_anyFlags);
    else
        map.Collect(state.area.Get(), state.candidates, query.m_allFlags, query.m_anyFlags);
}

void RunPass(IMap& map, Pass pass, CLuaQuery& query, PassState& state)
{
    if (!query.RunsNoScript()) {
        CollectCandidates(map, pass, query, state);
        VisitCandidates(query, state.candidates, state.waiting);
        return;
    }
    query.RememberClassAnswers(true);
    if (pass == Pass::eWalk) {
        state.entries.clear();
        map.CollectEntries(state.area.Get(), state.entries, query.m_allFlags, query.m_anyFlags);
        for (const MapEntry& entry : state.entries) query.AcceptsEntry(entry, map);
    } else {
        CollectCandidates(map, pass, query, state);
        for (GameObject* pObject : state.candidates) query.Accepts(*pObject);
    }
    query.RememberClassAnswers(false);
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

template <class EnumFlags>
bool CLuaQuery::PassesSharedTests(GameObject& object, EnumFlags enumFlags)
{
    if (object.m_gofFlags & gofEditorCursorObj) return false;
    if (!m_includeTemplates && (enumFlags() & efTemplate)) return false;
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

int CLuaQuery::OnObject(GameObject& object)
{
    if (!PassesSharedTests(object, [&] { return object.GetEnumFlags(); })) return 1;
    bool bAccept = true;
    const int iAnswer = m_hasFilter ? CallLuaQueryFilter(*this, object, bAccept) : 1;
    if (!bAccept) return 1;
    Rank(object);
    Keep(object);
    return iAnswer;
}

void CLuaQuery::Accepts(GameObject& object)
{
    if (!PassesSharedTests(object, [&] { return object.GetEnumFlags(); })) return;
    bool bAccept = true;
    if (m_hasFilter) CallLuaQueryFilter(*this, object, bAccept);
    if (!bAccept) return;
    Rank(object);
    Keep(object);
}

void CLuaQuery::AcceptsEntry(const MapEntry& entry, const IMap& map)
{
    GameObject& object = *entry.pObject;
    if (PassesSharedTests(object, [&] { return object.GetMap() == &map ? entry.uFlags : object.GetEnumFlags(); }))
        Keep(object);
}

bool BuildLuaQuery(CLuaQuery& query, lua_State* L)
{
    query.m_L = L;
    if (!lua_istable(L, kQueryTable)) {
        ReportLuaError(L, LuaTypeErrorText(L, kQueryTable, "table"));
        return false;
    }
    QueryFields fields(L);
    ReadClasses(query, fields);
    const int32_t iFlags = ReadNumberField(fields, kFlagsKey, 0);
    query.m_anyFlags = static_cast<uint32_t>(GetCommonEnumFlags(query.m_classes)) | static_cast<uint32_t>(iFlags);
    if (query.m_anyFlags == 0) query.m_anyFlags = kAnyEnumFlags;
    query.m_allFlags = static_cast<uint32_t>(ReadNumberField(fields, kAllFlagsKey, 0));
    query.m_includeTemplates = ReadBoolField(fields, kIncludeTemplatesKey);
    query.m_luaObjectsOnly = ReadBoolField(fields, kLuaObjectsOnlyKey);
    ReadArea(query, fields);
    // Both stay on the stack for the run.
    query.m_iFilter = fields.Get(kFilterKey).iIndex;
    query.m_hasFilter = lua_isfunction(L, query.m_iFilter);
    query.m_iEval = fields.Get(kEvalKey).iIndex;
    query.m_hasEval = lua_isfunction(L, query.m_iEval);
    return true;
}

void RunLuaQuery(IMap* pMain, IMap* pSmall, CLuaQuery& query)
{
    if (!pMain) return;
    if (!query.m_countOnly) query.m_results.reserve(kResultsReserve);
    query.m_count = 0;
    Pass passes[2] = {Pass::eWalk, Pass::eWalk};
    size_t nPasses = 1;
    if (query.m_areaKind == QueryArea::eDetached) {
        passes[0] = Pass::eDetached;
    } else if (query.m_areaKind == QueryArea::eRealm) {
        passes[0] = Pass::eDetached;
        nPasses = 2;
    }
    const WalkArea area(query);
    PassState state{area, {}, {}, {}};
    // Most areas hold a few dozen objects: one allocation, not one per doubling.
    if (query.RunsNoScript())
        state.entries.reserve(kCandidatesReserve);
    else
        state.candidates.reserve(kCandidatesReserve);
    for (size_t i = 0; i < nPasses; ++i)
        for (IMap* pMap : {pMain, pSmall})
            if (pMap) RunPass(*pMap, passes[i], query, state);
}

void FilterLuaQueryList(CLuaQuery& query, const std::vector<GameObject*>& objects)
{
    const WalkArea area(query);
    for (GameObject* pObject : objects) {
        if (!pObject) continue;
        if (area.Get() && !area.Get()->Contains(pObject->m_ptPos)) continue;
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
