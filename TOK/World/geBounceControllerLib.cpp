/*
 * Lets Lua scripts own bounce controllers as full userdata. A controller is built on the C++
 * stack, from script arguments or from a saved blob, then copied into memory that Lua manages; the
 * methods find it again through the shared metatable, whose __gc runs the destructor.
 * RegisterBounceControllerClass has to run first, because new userdata takes its metatable from
 * the registry.
 */
#include "TOK/World/geBounceControllerLib.h"

#include <new>
#include <string_view>

#include "BAS/Core/crIntWrap.h"
#include "TOK/App/appGameSession.h"
#include "TOK/Script/luaObjectPushers.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/World/geBounceController.h"
#include "TOK/World/geGameObject.h"
#include "lauxlib.h"

namespace TOK {
namespace {

constexpr const char* kMetatable = "TOK.BounceController";
constexpr float kMilli = 1000.0f;

BounceController* CheckController(lua_State* L)
{
    auto* p = static_cast<BounceController*>(CheckLuaUserdata(L, 1, kMetatable));
    // luaL_argerror does not return, so callers never get null.
    if (!p) luaL_argerror(L, 1, "'BounceController' expected");
    return p;
}

int PushController(lua_State* L, const BounceController& controller)
{
    void* p = lua_newuserdata(L, sizeof(BounceController));
    // Built before the metatable goes on, so __gc cannot meet raw memory.
    new (p) BounceController(controller);
    luaL_getmetatable(L, kMetatable);
    lua_setmetatable(L, -2);
    return 1;
}

int PushTruncated(lua_State* L, const D3DXVECTOR3& v)
{
    return PushLuaPoint(L, BAS::Point(BAS::TruncToInt32(v.x), BAS::TruncToInt32(v.y), BAS::TruncToInt32(v.z)));
}

int CreateBounceController(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::Point* pVelocity = nullptr;
    int iGravity = 0, iDamping = 0, iLoss = 0, iStep = 0;
    if (!ReadLuaArgumentsOrReport(L, pObject, pVelocity, iGravity, iDamping, iLoss, iStep)) return 0;
    BounceController c;
    // Starts where the object is drawn at its own clock, which during a move may differ from its
    // map position.
    const BAS::Point pos = pObject->GetVisualPos(pObject->GetTime());
    c.position = {float(pos.x), float(pos.y), float(pos.z)};
    c.velocity = {float(pVelocity->x), float(pVelocity->y), float(pVelocity->z)};
    c.gravity = float(iGravity);
    // Scripts pass these three in thousandths: 250 becomes 0.25, and a step of 33 is 0.033
    // seconds. Gravity is taken as it is.
    c.damping = float(iDamping) / kMilli;
    c.bounceLoss = float(iLoss) / kMilli;
    c.timeStep = float(iStep) / kMilli;
    c.object = pObject->GetHandle();
    return PushController(L, c);
}

// The blob's length is checked: any other is reported and makes nothing.
int UnpersistBounceControllerLua(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaGameObject(L, 1, pObject).empty()) return 0;
    size_t uLength = 0;
    // The type is tested first, since lua_tolstring would also accept a number and turn it into a
    // string in place.
    const char* p = lua_type(L, 2) == LUA_TSTRING ? lua_tolstring(L, 2, &uLength) : nullptr;
    BounceController c;
    if (!p || !UnpersistBounceController(std::string_view(p, uLength), c)) {
        ReportLuaError(L, "bounce controller data must be a string of " + std::to_string(kBounceBlobSize) + " bytes");
        return 0;
    }
    c.object = pObject->GetHandle();
    return PushController(L, c);
}

int GetBounceControllerMeta(lua_State* L)
{
    luaL_getmetatable(L, kMetatable);
    return 1;
}

int Simulate(lua_State* L)
{
    BounceController* c = CheckController(L);
    // Without a session both are null and the point flies on unhindered.
    const BounceStepResult r = SimulateBounce(*c, g_pGameSession ? g_pGameSession->GetRealmTerrain() : nullptr,
                                              g_pGameSession ? g_pGameSession->GetRealmMap(false) : nullptr);
    lua_pushboolean(L, r.atRest);
    PushTruncated(L, r.position);
    // Whole milliseconds, cut off: 0.0167 seconds give 16.
    lua_pushinteger(L, BAS::TruncToInt32(r.used * kMilli));
    return 3;
}

int GetVelocity(lua_State* L) { return PushTruncated(L, CheckController(L)->velocity); }

int GetPersistInfo(lua_State* L)
{
    BounceController* c = CheckController(L);
    // Object first, blob second: the order in which UnpersistBounceController takes them.
    PushLuaGameObject(L, c->object.GetObject());
    const BounceBlob blob = PersistBounceController(*c);
    lua_pushlstring(L, blob.data(), blob.size());
    return 2;
}

int Collect(lua_State* L)
{
    // Lua frees the memory itself, so just the destructor runs.
    CheckController(L)->~BounceController();
    return 0;
}

const luaL_Reg kMethods[] = {
    {"Simulate", Simulate},
    {"GetVelocity", GetVelocity},
    {"GetPersistInfo", GetPersistInfo},
    {"__gc", Collect},
    {nullptr, nullptr},
};

const luaL_Reg kGameFunctions[] = {
    {"CreateBounceController", CreateBounceController},
    {"UnpersistBounceController", UnpersistBounceControllerLua},
    {"GetBounceControllerMeta", GetBounceControllerMeta},
    {nullptr, nullptr},
};

} // namespace

void RegisterBounceControllerClass(lua_State* L)
{
    LuaStackRestore restore(L);
    luaL_newmetatable(L, kMetatable);
    lua_pushvalue(L, -1);
    lua_setfield(L, -2, "__index");
    // With a null name the functions go into the table on top of the stack, so the metatable has
    // to be there.
    luaL_register(L, nullptr, kMethods);
    luaL_register(L, "game", kGameFunctions);
}

} // namespace TOK
