// Registration of the object script type and the lifecycle functions of
// "game": making the engine object of a script object, handing an object
// to its map for destruction, placing permanent objects. Only the three
// placing functions raise script errors, through the library's own checks;
// the others report and answer their fixed result.
#include "TOK/World/geObjectScript.h"

#include <new>
#include <string>

#include "TOK/App/appGameSession.h"
#include "TOK/App/edEditor.h"
#include "TOK/App/edGroupTables.h"
#include "TOK/World/geEntityManager.h"
#include "TOK/World/geFindPlace.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geMap.h"
#include "TOK/World/geObjectDump.h"
#include "TOK/World/geObjectGroups.h"
#include "TOK/World/geObjectProximity.h"
#include "TOK/World/geObjectSizeMethods.h"
#include "TOK/World/geObjectSpotMethods.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/Script/luaPointBox.h"
#include "TOK/Script/luaReadOrReport.h"
#include "TOK/Script/luaStackRestore.h"
#include "TOK/Script/luaStaticClassInfo.h"
#include "TOK/Script/luaValuePushers.h"
#include "TOK/Script/luaValueReaders.h"

namespace TOK {

namespace {

// The value only has meaning within its own family of names: asTerrain and _efReserved are both
// 0x1, so masks of different prefixes must not be mixed.
struct NamedFlag {
    const char* szName;
    uint32_t uValue;
};

// In registration order: surface kinds, object flags, enum flags.
const NamedFlag kConstants[] = {
    {"asBlockPass", 0x200}, {"asTerrain", 0x1}, {"asBridgeArc", 0x2}, {"asBridgeColumn", 0x4},
    {"asCollision", 0x8}, {"asGate", 0x40},
    {"gofEditorSelection", gofEditorSelection}, {"gofEditorCursorObj", gofEditorCursorObj},
    {"gofPermanent", gofPermanent}, {"gofAlwaysRenderable", gofAlwaysRenderable}, {"gofNoLoopAnim", gofNoLoopAnim},
    {"gofRealTimeAnim", gofRealTimeAnim}, {"gofReceiveShadow", gofReceiveShadow}, {"gofRedColored", gofRedColored},
    {"gofSoundless", gofSoundless}, {"gofNoShadowCast", gofNoShadowCast}, {"gofSyncState", gofSyncState},
    {"gofOnGround", gofOnGround}, {"gofOnWater", gofOnWater}, {"gofKeepRender", gofKeepRender},
    {"gofKeepRenderAnimated", gofKeepRenderAnimated}, {"gofReverseAnim", gofReverseAnim},
    {"gofDontCollideAgainst", gofDontCollideAgainst}, {"gofPauseAnim", gofPauseAnim}, {"gofPointLight", gofPointLight},
    {"gofLockedOrientation", gofLockedOrientation}, {"gofStippleDraw", gofStippleDraw}, {"gofOwned", gofOwned},
    {"_efReserved", 0x1}, {"efVisible", 0x8}, {"efNoGeometricSurf", 0x4}, {"efNoSurfaces", 0x10},
    {"efVisibleOnMinimap", 0x40}, {"efResting", 0x80}, {"efBuilding", 0x100}, {"efUnit", 0x200}, {"efESO", 0x400},
    {"efDestlock", 0x800}, {"efVisibleInRefl", 0x1000}, {"efHasBillboard", 0x10000},
    {"efDontSelectByChildren", 0x80000}, {"efSelectable", 0x100000}, {"efTemplate", 0x200000},
    {"efVisibleAfterFCR", 0x2}, {"efEditorSnappable", 0x20}, {"efActiveObject", 0x2000}, {"efEnumFlags5", 0x4000},
    {"efEnumFlags6", 0x8000}, {"efEnumFlags7", 0x20000}, {"efEnumFlags8", 0x40000}, {"efEnumFlags10", 0x400000},
    {"efEnumFlags11", 0x800000},
};

// Always returns a userdata once the arguments pass their checks. On failure its payload is null,
// which IsValid answers with false when the userdata is held as a table's "__cobject".
int PlaceObject(lua_State* L)
{
    const BAS::StringKey cls(luaL_checkstring(L, 1));
    luaL_checktype(L, 2, LUA_TTABLE);
    const int32_t iHandle = static_cast<int32_t>(luaL_checkinteger(L, 3));
    // The payload is cleared straight away, before the metatable is attached, so the early return
    // and a failed allocation both leave null rather than stray memory.
    auto** ppPayload = static_cast<GameObject**>(lua_newuserdata(L, sizeof(GameObject*)));
    *ppPayload = nullptr;
    luaL_getmetatable(L, kLuaGameObjectMetatable);
    lua_setmetatable(L, -2);
    // An unknown class or an empty pool fail like a failed allocation.
    if (!LookupCreatableClass(cls) || !g_pHandleManager || !g_pHandleManager->HasFreeAsync()) return 1;
    // The nothrow form gives null instead of an exception, which must not unwind through Lua's C
    // frames. The class instance is made only once there is memory for the object.
    void* pMemory = ::operator new(sizeof(GameObject), std::nothrow);
    if (pMemory) *ppPayload = new (pMemory) GameObject(NewLuaClassInstance(cls, iHandle), false);
    return 1;
}

// The payload of self's "__cobject", read without metamethods; null when
// it holds no object userdata.
GameObject** CObjectPayload(lua_State* L, int iSelf)
{
    if (!lua_istable(L, iSelf)) return nullptr;
    lua_pushliteral(L, "__cobject");
    lua_rawget(L, iSelf);
    auto** pp = static_cast<GameObject**>(CheckLuaUserdata(L, -1, kLuaGameObjectMetatable));
    lua_pop(L, 1);
    return pp;
}

// The object is only scheduled here, but the script's handle is emptied at once, so IsValid turns
// false without waiting for the destruction itself.
int DestroyObject(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    pObject->ScheduleDestroy();
    if (GameObject** pp = CObjectPayload(L, 1)) *pp = nullptr;
    return 0;
}

int GetCObjectMeta(lua_State* L)
{
    luaL_getmetatable(L, kLuaGameObjectMetatable);
    return 1;
}

int IsValid(lua_State* L)
{
    bool bValid = false;
    if (lua_istable(L, 1)) {
        lua_pushliteral(L, "__cobject");
        lua_rawget(L, 1);
        auto** pp = static_cast<GameObject**>(CheckLuaUserdata(L, -1, kLuaGameObjectMetatable));
        // Only a present but null payload makes a table invalid. A table whose "__cobject" is no
        // object userdata counts as valid, and a value that is not a table never gets here and
        // answers false.
        bValid = !pp || *pp;
        lua_pop(L, 1);
    }
    lua_pushboolean(L, bValid);
    return 1;
}

// Bad arguments are reported and still answer a point, (0, 0, 0), so a script that goes on to use
// the result does not meet nil.
int FindPlaceLua(lua_State* L)
{
    BAS::Point* pPoint = nullptr;
    int iRadius = 0;
    if (!ReadLuaArgumentsOrReport(L, pPoint, iRadius)) return PushLuaPoint(L, BAS::Point(0, 0, 0));
    return PushLuaPoint(L, FindPlace(*pPoint, iRadius));
}

// lua_isnumber also accepts strings that convert, so "90" reads as 90, while nil, a missing
// argument or any other type gives the default.
int OptionalNumber(lua_State* L, int iArg, int iDefault)
{
    return lua_isnumber(L, iArg) ? static_cast<int>(lua_tointeger(L, iArg)) : iDefault;
}

// A number is looked up by its text, as a state name, and is not taken as an index. Types other
// than string and number give the idle state.
int StateArgument(lua_State* L, int iArg)
{
    const int iType = lua_type(L, iArg);
    if (iType != LUA_TSTRING && iType != LUA_TNUMBER) return GetIdleStateIndex();
    // lua_tostring turns a number into a string in place, so it works on a copy and the caller's
    // argument keeps its type.
    lua_pushvalue(L, iArg);
    const int iState = GetStateIndexByName(lua_tostring(L, -1));
    lua_pop(L, 1);
    return iState;
}

// The common form of the two argument layouts, so that PlaceAndInitWith need not know which
// function was called. The angle is in whole degrees and the scale in percent.
struct Placement {
    BAS::StringKey cls;
    BAS::Point pos;
    int32_t iAngle;
    int32_t iScale;
    BAS::Point axis;
    int32_t iState;
    int32_t iGroup;
};

// Class and realm are checked before anything is created, so either error leaves no half-placed
// object behind. If creation itself fails, nothing is placed and nothing is reported here.
void PlaceAndInitWith(lua_State* L, const Placement& p)
{
    if (!LookupCreatableClass(p.cls)) {
        ReportLuaError(L, std::string("Object of invalid class '") + p.cls.c_str() + "' present on map");
        return;
    }
    if (!g_pGameSession || !g_pGameSession->GetRealmMap(false)) {
        ReportLuaError(L, "No current realm to place objects in");
        return;
    }
    GameObject* pObject = CreateGameObject(p.cls);
    if (!pObject) return;
    pObject->PlaceAt(p.pos);
    // Stored angles count 60 units to a degree, so 90 becomes 5400. The product is unsigned
    // because a huge script value may then wrap, where signed overflow would be undefined.
    pObject->SetAngle(static_cast<int32_t>(uint32_t(p.iAngle) * 60u), pObject->GetTime(), 0);
    pObject->SetScale(p.iScale);
    pObject->SetAxis(p.axis, pObject->GetTime(), 0);
    pObject->m_gofFlags |= gofPermanent;
    pObject->SetState(p.iState);
    // The group is passed on even when it is the default -1; without group tables it is dropped.
    if (g_pGroupTables) g_pGroupTables->AssignObjectGroup(*pObject, p.iGroup);
}

// lua_tostring gives null for a value that is neither string nor number; the empty string stands
// in, so the key is never built from null.
const char* ClassArgument(lua_State* L)
{
    const char* sz = lua_tostring(L, 1);
    return sz ? sz : "";
}

int PlaceAndInit(lua_State* L)
{
    Placement p{BAS::StringKey(ClassArgument(L)), CheckLuaPointArg(L, 2), OptionalNumber(L, 3, 0),
                OptionalNumber(L, 4, 100), BAS::Point(0, 0, 4096), 0, -1};
    // Only an explicit nil keeps the default axis (0, 0, 4096). lua_isnil is false for an absent
    // argument, so a shorter call goes through the point check as well.
    if (!(lua_gettop(L) >= 5 && lua_isnil(L, 5))) p.axis = CheckLuaPointArg(L, 5);
    p.iState = StateArgument(L, 6);
    p.iGroup = OptionalNumber(L, 7, -1);
    PlaceAndInitWith(L, p);
    return 0;
}

// The flat layout: position and axis come as separate numbers, so nothing here runs a point check.
// A missing z becomes kNoZ, not 0, and the default axis z is 4089, where PlaceAndInit uses 4096.
int PlaceAndInit2(lua_State* L)
{
    const int32_t z = OptionalNumber(L, 4, BAS::Point::kNoZ);
    Placement p{BAS::StringKey(ClassArgument(L)),
                BAS::Point(OptionalNumber(L, 2, 0), OptionalNumber(L, 3, 0), z),
                OptionalNumber(L, 5, 0),
                OptionalNumber(L, 6, 100),
                BAS::Point(OptionalNumber(L, 7, 0), OptionalNumber(L, 8, 0), OptionalNumber(L, 9, 4089)),
                StateArgument(L, 10),
                OptionalNumber(L, 11, -1)};
    PlaceAndInitWith(L, p);
    return 0;
}

int DumpObjPropsForSaveLua(lua_State* L)
{
    const std::string strText = DumpObjPropsForSave();
    // Pushed with its length, so a zero byte in the text would not cut it short.
    lua_pushlstring(L, strText.data(), strText.size());
    return 1;
}

int GetDefaultPathExecStates(lua_State* L)
{
    lua_pushinteger(L, GetIdleStateIndex());
    lua_pushinteger(L, GetWalkStateIndex());
    return 2;
}

// The names are what scripts call, so renaming one breaks them. The null pair ends the table for
// luaL_register and must stay last.
const luaL_Reg kGameFunctions[] = {
    {"__PlaceObject", PlaceObject},
    {"__DestroyObject", DestroyObject},
    {"__GetCObjectMeta", GetCObjectMeta},
    {"IsValid", IsValid},
    {"FindPlace", FindPlaceLua},
    {"PlaceAndInit", PlaceAndInit},
    {"PlaceAndInit2", PlaceAndInit2},
    {"__DumpObjPropsForSave", DumpObjPropsForSaveLua},
    {"Group", GroupFunctions::Group},
    {"Ungroup", GroupFunctions::Ungroup},
    {"GenerateGroupIDs", GroupFunctions::GenerateGroupIDs},
    {"CleanupGroupIDs", GroupFunctions::CleanupGroupIDs},
    {"HasState", SizeMethods::HasStateEnt},
    {"StepLength", SizeMethods::StepLengthEnt},
    {"StepVector", SizeMethods::StepVectorEnt},
    {"HasSpotEnt", SpotMethods::HasSpotEnt},
    {"GetRandomSpotEnt", SpotMethods::GetRandomSpotEnt},
    {"GetSpotNameEnt", SpotMethods::GetSpotNameEnt},
    {"GetSpotPosEnt", SpotMethods::GetSpotPosEnt},
    {"GetSpotAngleEnt", SpotMethods::GetSpotAngleEnt},
    {"GetSpotScaleEnt", SpotMethods::GetSpotScaleEnt},
    {"GetAllSpotsBeginIndexEnt", SpotMethods::GetAllSpotsBeginIndexEnt},
    {"GetAllSpotsEndIndexEnt", SpotMethods::GetAllSpotsEndIndexEnt},
    {"GetSpotsTypeByEnt", SpotMethods::GetSpotsTypeByEnt},
    {"IsObjInsideCylinder", ProximityFunctions::IsObjInsideCylinder},
    {"GetDefaultPathExecStates", GetDefaultPathExecStates},
    {"FindNearestObject", ProximityFunctions::FindNearestObject},
    {nullptr, nullptr},
};

} // namespace

void RegisterObjectScriptFunctions(lua_State* L)
{
    // Both luaL_register calls below leave their table on the stack and no pop follows them, so
    // this guard has to come first.
    LuaStackRestore restore(L);
    // Creates the metatable in the registry under the name that PlaceObject and GetCObjectMeta
    // look up, so this must run before scripts call them.
    luaL_newmetatable(L, kLuaGameObjectMetatable);
    lua_pop(L, 1);
    // luaL_register adds to a table that already has this name, so "game" can be filled from
    // several places in any order.
    luaL_register(L, "game", kGameFunctions);
    luaL_register(L, "g_CObjectFuncs", g_objectMethods);
    for (const NamedFlag& c : kConstants) SetLuaConst(L, c.szName, static_cast<int>(c.uValue));
}

} // namespace TOK
