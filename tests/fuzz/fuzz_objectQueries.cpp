// Query tables made from the input over a small realm with both maps: the
// first byte counts the objects (classes, places and flags from three bytes
// each; a pebble goes to the small-object map), then each byte picks the next part of the query (classes as text
// or table, flags, areas with their points, boxes and radii, templates,
// filter and ranking functions that answer oddly, raise or destroy objects)
// and the function that runs it. No query may crash, walk a map that a
// script function changed, or leave the stack other than it found it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "tests/fuzz/FuzzBytes.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaStaticClassManager.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectFlags.h"
#include "TOK/World/geObjectQueryLib.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/World/geRealm.h"
#include "lauxlib.h"

using namespace TOK;

namespace {

constexpr int32_t kSize = 3200;
constexpr size_t kMaxObjects = 16;
const char* const kClasses[] = {"CObject", "Building", "Unit", "Pebble", "House", "Nope"};
constexpr const char* kPebble =
    "\nDefineClass('Pebble', { 'CObject' }, { small_obj = true, __enumflags = 0x8 })\ngame.ReloadStaticClasses()";
const char* const kFunctions[] = {
    "function(o) return true end",      "function(o) return nil end",  "function(o) return 'break' end",
    "function(o) return 7 end",         "function(o) error('no') end", "function(o) return o.tag end",
    "function(o) game.__DestroyObject(o) return true end",
    "function(o) for _, v in ipairs(game.GetObjects{}) do game.__DestroyObject(v) end return 1 end",
};
const char* const kQueries[] = {"game.GetObjects(q)", "game.CountObjects(q)", "game.FindMinObject(q)",
                                "game.FindNearest(q, point(1600, 1600))", "game.FilterObjects(q, game.GetObjects{})"};

class Session : public GameSession {
public:
    int32_t GetGameTime() const override { return 0; }
    int32_t GetAnimTime() const override { return 0; }
    IMap* GetRealmMap(bool bSmall) const override { return bSmall ? m_pSmall.get() : m_pMain.get(); }
    std::unique_ptr<IMap> m_pMain{CMap::Create(BAS::Point(kSize, kSize), kMainMapReserve)};
    std::unique_ptr<IMap> m_pSmall{CMap::Create(BAS::Point(kSize, kSize), kSmallMapReserve)};
};

void OpenState()
{
    BAS::SetDebuggerOutput(false);
    BAS::SetMessagePresenter([](const char*, const char*) {});
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 16);
    g_LuaState = OpenLua();
    OpenPointLib(g_LuaState);
    OpenBoxLib(g_LuaState);
    RegisterClassLib(g_LuaState);
    std::ifstream file(std::string(VL_SAMPLE_DATA) + "/Data/TOK/autorun.lua");
    std::stringstream text;
    text << file.rdbuf();
    if (luaL_dostring(g_LuaState, (text.str() + kPebble).c_str()) != 0) std::abort();
    SetClassManager(NewStaticClassManager());
    RegisterObjectScriptFunctions(g_LuaState);
    RegisterObjectQueryFunctions(g_LuaState);
    HandleManager::Create(256, 128);
    // The class table lives for the process; emptied before the leak check.
    std::atexit(ClearStaticClassTable);
}

std::string Coordinate(FuzzBytes& in) { return std::to_string(int32_t(in.Next()) * 16 - 400); }

std::string PointText(FuzzBytes& in) { return "point(" + Coordinate(in) + ", " + Coordinate(in) + ")"; }

// One key of the query table a byte, until the bytes run out.
std::string QueryTable(FuzzBytes& in)
{
    std::string strTable = "{ ";
    for (int i = 0; i < 8 && in.n; ++i) {
        const uint32_t k = in.Next();
        switch (k % 9) {
        case 0:
            strTable += std::string("classes = '") + kClasses[in.Next() % 6] + ", " + kClasses[in.Next() % 6] + "', ";
            break;
        case 1:
            strTable += std::string("classes = { '") + kClasses[in.Next() % 6] + "', " + std::to_string(in.Next()) + ", {} }, ";
            break;
        case 2: strTable += "flags = " + std::to_string(in.Next() << (in.Next() % 24)) + ", "; break;
        case 3: strTable += "allflags = " + std::to_string(in.Next() << (in.Next() % 24)) + ", "; break;
        case 4: strTable += "area = " + PointText(in) + ", arearadius = " + Coordinate(in) + ", "; break;
        case 5: strTable += "area = box(" + Coordinate(in) + ", " + Coordinate(in) + ", " + Coordinate(in) + ", " + Coordinate(in) + "), "; break;
        case 6: {
            const char* const kinds[] = {"'detached'", "'realm'", "'line'", "'x'", "12", "{}"};
            strTable += std::string("area = ") + kinds[in.Next() % 6] + ", areapoint1 = " + PointText(in) +
                        ", areapoint2 = " + PointText(in) + ", ";
            break;
        }
        case 7: strTable += std::string("filter = ") + kFunctions[in.Next() % 8] + ", "; break;
        case 8: strTable += std::string("eval = ") + kFunctions[in.Next() % 8] + ", includetemplates = true, "; break;
        }
    }
    return strTable + "}";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x1000) return 0;
    static const bool s_bReady = (OpenState(), true);
    (void)s_bReady;
    FuzzBytes in{data, size};
    Session session;
    g_pGameSession = &session;
    std::vector<Handle> objects;
    for (size_t i = 0, n = in.Next() % (kMaxObjects + 1); i < n; ++i) {
        const uint32_t c = in.Next(), x = in.Next(), y = in.Next();
        GameObject* p = CreateGameObject(kClasses[c % 5]);
        if (!p) continue;
        if (x & 1) p->PlaceAt(BAS::Point(int32_t(x) * 12, int32_t(y) * 12));
        if (c & 0x20) p->SetEnumFlags(efTemplate);
        if (c & 0x40) p->m_gofFlags |= gofEditorCursorObj;
        objects.push_back(p->GetHandle());
    }
    const std::string strScript = "local q = " + QueryTable(in) + "\nlocal r = " + kQueries[in.Next() % 5];
    lua_State* L = g_LuaState;
    const int iTop = lua_gettop(L);
    if (luaL_dostring(L, strScript.c_str()) != 0) lua_pop(L, 1);
    if (lua_gettop(L) != iTop) std::abort();
    // What the scripts handed to the maps goes at the frame's end.
    session.m_pMain->PostFrame();
    session.m_pSmall->PostFrame();
    for (Handle& handle : objects) delete handle.GetObject();
    lua_gc(L, LUA_GCCOLLECT, 0);
    g_pGameSession = nullptr;
    return 0;
}
