// The state, timing, step, size and visual methods of game objects called
// from the input: the first bytes make the entity's two states (times,
// speeds, steps, spheres, 0 included), the rest is a list of calls, each a
// method or "game" function of the table below and its arguments. Nothing
// may overflow or read out of bounds; a bad argument is only reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtIni.h"
#include "TOK/App/appGameSession.h"
#include "TOK/App/appGlobals.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjectScript.h"
#include "TOK/World/geTerrain.h"
#include "TOK/Script/luaBoxLib.h"
#include "TOK/Script/luaClassLib.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointLib.h"
#include "TOK/Script/luaState.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "lauxlib.h"
#include "lua.h"

using namespace TOK;
using BAS::Point;

namespace {

// One object each of Man, Wolf and Fur. The number also bounds the object indexes that PushArg
// draws, so a fourth object needs a class chosen for it in the creation loop.
constexpr int kObjects = 3;
constexpr int32_t kSize = 1600;

// Both clocks read m_tNow, so one assignment moves game time and animation time together.
class FuzzSession : public GameSession {
public:
    int32_t GetGameTime() const override { return m_tNow; }
    int32_t GetAnimTime() const override { return m_tNow; }
    IMap* GetRealmMap(bool bSmall) const override { return bSmall ? m_pSmall.get() : m_pMain.get(); }
    Terrain* GetRealmTerrain() const override { return m_pTerrain.get(); }

    int32_t m_tNow = 0;
    std::unique_ptr<CMap> m_pMain{CMap::Create(Point(kSize, kSize), 4)};
    std::unique_ptr<CMap> m_pSmall{CMap::Create(Point(kSize, kSize), 4)};
    std::unique_ptr<Terrain> m_pTerrain = std::make_unique<Terrain>();
};

struct Input {
    const uint8_t* p;
    size_t n;
    bool More() const { return n > 0; }
    // Past the end of the input this gives 0 instead of failing, so a call cut short still gets
    // all its arguments.
    uint8_t Byte()
    {
        if (!n) return 0;
        --n;
        return *p++;
    }
    // Low byte first: 01 02 00 00 reads as 513.
    int32_t Number()
    {
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t(Byte()) << (8 * i);
        return int32_t(u);
    }
    // Mostly small numbers, the edges of 32 bits now and then.
    int32_t Value()
    {
        // Bytes 0 to 199 stand for -100 to 99, so 100 is zero; a larger byte is dropped and the
        // next four make the number. An exhausted input therefore yields -100, not 0.
        const uint8_t b = Byte();
        if (b < 200) return int32_t(b) - 100;
        return Number();
    }
    // A value times the factor, wrapping.
    int32_t Scaled(uint32_t uFactor) { return static_cast<int32_t>(static_cast<uint32_t>(Value()) * uFactor); }
};

enum Arg { kObject, kValue, kPoint, kClass, kList };

struct Call {
    const char* szTable;
    const char* szName;
    // Only the first iArgs entries count; the rest are zero-filled, which reads as kObject.
    Arg args[3];
    int iArgs;
};

// One byte modulo the table size picks the row, so rows beyond 256 would never be reached, and
// adding or moving rows changes what a stored input calls. Rows of "o" leave out the receiver,
// which the main loop pushes first; rows of "game" list every argument.
const Call kCalls[] = {
    {"o", "SetState", {kValue, kValue}, 2}, {"o", "SetState", {kValue}, 1}, {"o", "GetState", {}, 0},
    {"o", "SetStaticFrame", {kValue, kValue}, 2}, {"o", "HasState", {kValue}, 1}, {"o", "GetNumStates", {}, 0},
    {"o", "EnumValidStates", {}, 0}, {"o", "GetStateName", {kValue}, 1}, {"o", "AnimDuration", {kValue}, 1},
    {"o", "AnimDuration", {}, 0}, {"o", "TimeOfActionMoment", {kValue}, 1}, {"o", "TimeToActionMoment", {}, 0},
    {"o", "TimeToAnimEnd", {}, 0}, {"o", "TimeFromAnimStart", {}, 0}, {"o", "GetBornTime", {}, 0},
    {"o", "SetAnimSpeedModifier", {kValue}, 1}, {"o", "SetBlendTime", {kValue}, 1}, {"o", "ChangeEntity", {kClass}, 1},
    {"o", "HasEntity", {}, 0}, {"o", "GetStepLength", {kValue}, 1}, {"o", "GetStepVector", {kValue}, 1},
    {"o", "GetStepVectorWithAngle", {kValue, kValue}, 2}, {"o", "GetHeight", {}, 0}, {"o", "GetRadius", {}, 0},
    {"o", "GetBSphere", {}, 0}, {"o", "GetBBox", {}, 0}, {"o", "GetMaxRadius", {}, 0},
    {"o", "SetScale", {kValue}, 1}, {"o", "GetWorldScale", {}, 0}, {"o", "SetAngle", {kValue}, 1},
    {"o", "SetAxis", {kPoint}, 1}, {"o", "SetMirrored", {kValue}, 1}, {"o", "Attach", {kObject, kValue}, 2},
    {"o", "Detach", {}, 0}, {"o", "SetColor", {kValue}, 1}, {"o", "SetOpacity", {kValue}, 1},
    {"o", "SetSIModulation", {kValue}, 1}, {"o", "SetColorModifier", {kValue}, 1}, {"o", "SetMaterialID", {kClass}, 1},
    {"o", "GetMaterialID", {}, 0}, {"o", "GetParticlesName", {}, 0}, {"o", "DestroyRenderObj", {}, 0},
    {"o", "GetCurrentLOD", {}, 0}, {"o", "GetNumVertices", {}, 0}, {"o", "GetNumTris", {}, 0},
    {"o", "SetPlayer", {kValue}, 1}, {"o", "GetPlayer", {}, 0}, {"o", "GetEnemies", {}, 0},
    {"game", "HasState", {kClass, kValue}, 2}, {"game", "StepLength", {kClass, kValue}, 2},
    {"game", "StepVector", {kClass, kValue}, 2}, {"game", "FindNearestObject", {kList, kPoint}, 2},
    {"game", "IsObjInsideCylinder", {kObject, kPoint}, 2},
};

// Man, Wolf and Fur are classes defined at start-up. FuzzMan is there the name of an entity, so
// lookups by class also meet names of another kind.
const char* const kNames[] = {"Man", "Fur", "FuzzMan", "Wolf", "Nobody", ""};

lua_State* g_L = nullptr;

// Nothing is clamped: zero, negative and extreme durations, lengths and radii all get through. For
// the step vector and the box, an odd byte supplies a z and an even one leaves kNoZ.
void FillState(Input& in, EntityState& state)
{
    state.m_tAnimDuration = in.Value();
    state.m_tActionMoment = in.Value();
    state.m_nAnimSpeedModifier = in.Value();
    state.m_nStepLength = in.Value();
    state.m_ptStepVector = Point(in.Value(), in.Value(), in.Byte() % 2 ? in.Value() : Point::kNoZ);
    state.m_ptBSphereCentre = Point(0, 0, in.Value());
    state.m_nBSphereRadius = in.Value();
    state.m_ptBoxMax = Point(in.Value(), in.Value(), in.Byte() % 2 ? in.Value() : Point::kNoZ);
}

// Made once, before the classes take their entities; each input fills it.
Entity& MakeEntity(const char* szName)
{
    auto pEntity = std::make_unique<Entity>();
    pEntity->m_name = BAS::StringKey(szName);
    pEntity->m_nStates = 2;
    pEntity->m_pStates = std::make_unique<EntityState[]>(2);
    pEntity->m_nStateMapSize = 3;
    // One entry for each of the three state names set at start-up, with two of them non-zero for
    // the two states. The sizes, the map and the names must change together.
    pEntity->m_pStateMap.reset(new int32_t[3]{1, 2, 0});
    pEntity->m_nValidStates = 2;
    Entity& entity = *pEntity;
    // std::move is only a cast here, so m_name can still be read for the key. The reference taken
    // above stays good because the entity itself does not move, only its owner.
    g_entityTables.m_entities[pEntity->m_name] = std::move(pEntity);
    return entity;
}

void FillEntity(Input& in, const char* szName)
{
    // The result is used unchecked, so the name must be one already given to MakeEntity. Refilling
    // in place keeps the entity's address, and every field written here is replaced for each
    // input.
    Entity& entity = *g_entityTables.m_entities[BAS::StringKey(szName)];
    entity.m_nMaxRadius = in.Value();
    for (int i = 0; i < 2; ++i) FillState(in, entity.m_pStates[i]);
}

// Pushes exactly one value whatever the kind, which keeps the caller's argument count right. The
// object table must be at stack index 1.
void PushArg(Input& in, Arg arg, int iSlots)
{
    switch (arg) {
    case kObject: lua_rawgeti(g_L, 1, 1 + in.Byte() % iSlots); break;
    case kValue: lua_pushinteger(g_L, in.Value()); break;
    case kPoint:
        lua_getglobal(g_L, "point");
        // Small values times 20 run from -2000 to 1980, so points fall both on the map and outside
        // it on either side.
        lua_pushinteger(g_L, in.Scaled(20));
        lua_pushinteger(g_L, in.Scaled(20));
        if (in.Byte() % 2) {
            lua_pushinteger(g_L, in.Scaled(20));
            lua_call(g_L, 3, 1);
        } else {
            lua_call(g_L, 2, 1);
        }
        break;
    case kClass: lua_pushstring(g_L, kNames[in.Byte() % (sizeof(kNames) / sizeof(kNames[0]))]); break;
    case kList:
        lua_getglobal(g_L, "objects");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    BAS::SetDebuggerOutput(false);
    g_Config = BAS::CreateIni();
    g_Config->SetInt("Engine", "LuaMemory", 4);
    g_LuaState = g_L = OpenLua();
    OpenPointLib(g_L);
    OpenBoxLib(g_L);
    RegisterClassLib(g_L);
    if (luaL_dofile(g_L, VL_SAMPLE_DATA "/Data/TOK/autorun.lua") != 0) std::abort();
    RegisterObjectScriptFunctions(g_L);
    g_entityTables.m_nIdleState = 0;
    g_entityTables.m_stateNames = {"idle", "walk", "run"};
    g_entityTables.m_nStates = 3;
    MakeEntity("FuzzMan");
    MakeEntity("FuzzFur");
    // The entities must exist by the time the classes are reloaded. Man and Wolf share FuzzMan,
    // while Fur has its own. The global o is the method table that the "o" rows look up.
    if (luaL_dostring(g_L, "DefineClass('Shapeshifter', {'CObject'}, {})\n"
                           "DefineClass('Man', {'CObject'}, {entity = 'FuzzMan', radius = 120})\n"
                           "DefineClass('Wolf', {'Shapeshifter'}, {entity = 'FuzzMan'})\n"
                           "DefineClass('Fur', {'CObject'}, {entity = 'FuzzFur'})\n"
                           "game.ReloadStaticClasses()\n"
                           "o = g_CObjectFuncs") != 0)
        std::abort();
    // The class table lives for the process; emptied before the leak check.
    std::atexit(ClearStaticClassTable);
    HandleManager::Create(256, 128);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096) return 0;
    Input in{data, size};
    // Filled before any object is created, so creation already sees this input's values.
    FillEntity(in, "FuzzMan");
    FillEntity(in, "FuzzFur");
    FuzzSession session;
    session.m_pTerrain->Resize(9, 9);
    g_pGameSession = &session;
    std::vector<GameObject*> objects;
    lua_settop(g_L, 0);
    // On the emptied stack this table lands at index 1, where PushArg and the loop below expect
    // it.
    lua_createtable(g_L, kObjects, 1);
    lua_pushliteral(g_L, "objlist");
    lua_setfield(g_L, -2, "userdatatype__");
    for (int i = 0; i < kObjects; ++i) {
        GameObject* p = CreateGameObject(BAS::StringKey(i == 1 ? "Wolf" : i == 2 ? "Fur" : "Man"));
        if (!p) std::abort();
        p->m_nState = 0;
        // The x positions are 200, 600 and 1000, all inside the map of 1600.
        p->PlaceAt(Point(200 + 400 * i, 800, 0));
        objects.push_back(p);
        PushLuaGameObject(g_L, p);
        lua_rawseti(g_L, 1, i + 1);
    }
    lua_pushvalue(g_L, 1);
    lua_setglobal(g_L, "objects");
    // Each pass takes at least the byte that picks the row, so the loop ends.
    while (in.More()) {
        const Call& call = kCalls[in.Byte() % (sizeof(kCalls) / sizeof(kCalls[0]))];
        // Time may jump either way between calls: byte 110 gives 370, byte 90 gives -370.
        session.m_tNow = in.Scaled(37);
        const int iTop = lua_gettop(g_L);
        lua_getglobal(g_L, call.szTable);
        lua_getfield(g_L, -1, call.szName);
        // Takes out the table and leaves the function alone below its arguments, as lua_pcall
        // needs.
        lua_remove(g_L, -2);
        int iArgs = call.iArgs;
        if (call.szTable[0] == 'o') {
            PushArg(in, kObject, kObjects);
            ++iArgs;
        }
        for (int i = 0; i < call.iArgs; ++i) PushArg(in, call.args[i], kObjects);
        // Argument errors are reports, never script errors.
        if (lua_pcall(g_L, iArgs, LUA_MULTRET, 0) != 0) std::abort();
        // The call leaves a varying number of results; dropping them brings the stack back to the
        // object table.
        lua_settop(g_L, iTop);
    }
    lua_settop(g_L, 0);
    // Children go with their parents.
    std::vector<GameObject*> roots;
    // Attach may have made one object the child of another, and deleting both would free the child
    // twice. All roots are gathered before the first delete, since asking a freed child for its
    // parent would read dead memory. With Fur attached to Man, only Man and Wolf are deleted here.
    for (GameObject* p : objects)
        if (!p->GetParent()) roots.push_back(p);
    for (GameObject* p : roots) delete p;
    // With the stack already empty, this global is the last reference made here to the object
    // table, so the full collection can reclaim it before the next input.
    lua_pushnil(g_L);
    lua_setglobal(g_L, "objects");
    lua_gc(g_L, LUA_GCCOLLECT, 0);
    // The session is local to this call, so the global must not outlive it. It is cleared only
    // after the deletes and the collection, which still run with a session in place.
    g_pGameSession = nullptr;
    return 0;
}
