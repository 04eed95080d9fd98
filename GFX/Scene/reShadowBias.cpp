/*
 * Keeps the list of named shadow bias sets and lets entities refer to them by index. Init collects
 * the set names from the script table, puts the default set at 0 and terrain at 1, then has each
 * enumerated class store its set's index in its entity. Read fills in the numbers and faces,
 * ApplyProjection adapts the cull modes to the context, and Get returns a record. Records and
 * faces are parallel lists, and their order must stay fixed once the classes hold indices.
 */
#include "GFX/Scene/reShadowBias.h"

#include <strings.h>

#include <cstdio>
#include <utility>

#include "BAS/Core/crDebug.h"
#include "GFX/Device/reRenderContext.h"
#include "TOK/Script/luaEval.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaState.h"
#include "TOK/World/geEntity.h"
#include "lua.h"

namespace GFX {

namespace {

// Ignores case, so table keys that differ only in case count as one name, and FindLast picks the
// later record.
bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The last record of that name, -1 when none has it.
int32_t FindLast(const std::vector<ShadowBiasRecord>& records, const char* szName)
{
    for (size_t i = records.size(); i-- > 0;)
        if (SameName(records[i].name, szName)) return int32_t(i);
    return -1;
}

// A set's name as a quoted script string: names come from data, and must
// index the table rather than become part of the expression.
std::string QuotedName(const std::string& strName)
{
    std::string strQuoted = "\"";
    // Read as unsigned so that bytes from 0x80 up are copied as they are instead of passing for
    // negative control codes.
    for (const unsigned char c : strName) {
        if (c == '"' || c == '\\') {
            strQuoted += '\\';
            strQuoted += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            char sz[8];
            // Script escapes are decimal with up to three digits. Padding keeps a following digit
            // out of the escape: a newline and then 5 gives \0105, read as \010 and 5.
            std::snprintf(sz, sizeof sz, "\\%03u", c);
            strQuoted += sz;
        } else {
            strQuoted += char(c);
        }
    }
    return strQuoted + '"';
}

int32_t FacesOf(const std::string& strFaces)
{
    if (SameName(strFaces, "back")) return kShadowCullClockwise;
    if (SameName(strFaces, "front")) return kShadowCullCounterClockwise;
    return kShadowCullNone; // "all" and anything else
}

} // namespace

void ShadowBias::SetDefaults()
{
    m_records.assign(2, ShadowBiasRecord());
    m_records[0].name = "Default";
    m_records[0].cull = kShadowCullCounterClockwise;
    m_records[1].name = "Terrain";
    m_records[1].ssdb = 0.75f;
    m_records[1].ssrb = 0.01f;
    m_records[1].cull = kShadowCullClockwise;
    m_faces = {m_records[0].cull, m_records[1].cull};
    // Makes Read return at once, so these built-in values are not replaced from the script table.
    m_bDefaults = true;
}

// Swaps in both lists so that a record keeps its faces. From terrain, rocks, default, the two
// calls in Init give default, rocks, terrain and then default, terrain, rocks.
bool ShadowBias::MoveNamed(const char* szName, size_t uTo)
{
    const int32_t i = FindLast(m_records, szName);
    if (i < 0) return false;
    std::swap(m_records[size_t(i)], m_records[uTo]);
    std::swap(m_faces[size_t(i)], m_faces[uTo]);
    return true;
}

void ShadowBias::Init()
{
    m_records.clear();
    m_faces.clear();
    m_bDefaults = false;
    if (lua_State* L = g_LuaState) {
        const int iTop = lua_gettop(L);
        lua_getglobal(L, "ShadowBias");
        if (lua_istable(L, -1)) {
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                // Only text names can be looked up again by Read.
                if (lua_type(L, -2) == LUA_TSTRING) {
                    ShadowBiasRecord record;
                    // The type test matters to the traversal as well: lua_tostring changes a
                    // number key into a string in place, which confuses lua_next.
                    record.name = lua_tostring(L, -2);
                    m_records.push_back(std::move(record));
                    m_faces.push_back(kShadowCullNone);
                }
                // Drops the value and leaves the key, which lua_next needs to find the next entry.
                lua_pop(L, 1);
            }
        }
        lua_settop(L, iTop);
    }
    if (m_records.empty()) {
        BAS_LOG(BAS::g_catDebug,
                "ShadowBias::Init() failed to initialize - using default settings! See reShadowBias for more info!");
        SetDefaults();
        return;
    }
    if (!MoveNamed("default", 0) || !MoveNamed("terrain", 1)) {
        m_records.clear();
        m_faces.clear();
        SetDefaults();
    }
    if (TOK::g_pClassManager) {
        // Runs after the reordering, since OnClass stores positions in this list.
        SB_ClassEnum classes(m_records);
        TOK::g_pClassManager->EnumClasses(classes);
    }
}

void ShadowBias::Read()
{
    if (m_bDefaults) return;
    for (size_t i = 0; i < m_records.size(); ++i) {
        ShadowBiasRecord& r = m_records[i];
        // The field name is joined on by the format: for a set called rocks, "%sssdb" gives return
        // ShadowBias["rocks"].ssdb.
        const std::string strSet = "return ShadowBias[" + QuotedName(r.name) + "].";
        r.ssdb = LuaEvalFloat(0.0f, "%sssdb", strSet.c_str());
        r.sssb = LuaEvalFloat(0.0f, "%ssssb", strSet.c_str());
        r.ssrb = LuaEvalFloat(0.0f, "%sssrb", strSet.c_str());
        r.tsdb = LuaEvalFloat(0.0f, "%stsdb", strSet.c_str());
        r.tssb = LuaEvalFloat(0.0f, "%stssb", strSet.c_str());
        r.tsrb = LuaEvalFloat(0.0f, "%stsrb", strSet.c_str());
        m_faces[i] = FacesOf(LuaEvalString("", "%sfaces", strSet.c_str()));
        r.cull = m_faces[i];
    }
}

// Works from the stored faces, not from the current cull value, so repeated calls do not flip it
// back and forth. In the mirrored case clockwise becomes counter-clockwise and the reverse;
// terrain and sets that cull nothing keep their value.
void ShadowBias::ApplyProjection(const RenderContext& context)
{
    const bool bMirrored = context.GetShadowCullMode() == uint32_t(kShadowCullCounterClockwise);
    for (size_t i = 0; i < m_records.size(); ++i) {
        const int32_t f = m_faces[i];
        if (i == 1 || f == kShadowCullNone) continue;
        if (bMirrored)
            m_records[i].cull = f == kShadowCullClockwise ? kShadowCullCounterClockwise : kShadowCullClockwise;
        else
            m_records[i].cull = f;
    }
}

// An index out of range falls back to the default set; null is returned only when there are no
// records. The pointer goes stale when Init rebuilds the list.
const ShadowBiasRecord* ShadowBias::Get(int32_t iIndex)
{
    if (m_records.empty()) return nullptr;
    if (iIndex < 0 || size_t(iIndex) >= m_records.size()) iIndex = 0;
    return &m_records[size_t(iIndex)];
}

void SB_ClassEnum::OnClass(BAS::StringKey cls)
{
    const TOK::StaticClassInfo* pInfo = TOK::LookupStaticClassInfo(cls);
    if (!pInfo || !pInfo->entity) return;
    TOK::Entity& entity = *pInfo->entity;
    // Set first, so a class that names no set, or an unknown one, leaves its entity on the
    // default.
    entity.m_iShadowBias = 0;
    if (pInfo->ShadowBias.empty()) return;
    const int32_t i = FindLast(m_records, pInfo->ShadowBias.c_str());
    if (i >= 0)
        entity.m_iShadowBias = i;
    else
        BAS_LOG(BAS::g_catDebug, "ShadowBias::Init() - class '%s' refered to not specified shadow bias '%s'!",
                cls.c_str(), pInfo->ShadowBias.c_str());
}

std::unique_ptr<IShadowBias> CreateShadowBias()
{
    return std::make_unique<ShadowBias>();
}

} // namespace GFX
