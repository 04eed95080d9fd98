// The object methods for the visual settings and the owning player. The
// setters store what they are given as the field holds it: SetOpacity
// clamps to 0..100, SetSIModulation keeps the low byte, SetColorModifier
// the low 24 bits, SetPlayer the low byte as a signed number.
#include "TOK/World/geObjectVisualMethods.h"

#include <algorithm>

#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectMethodForms.h"

namespace TOK::VisualMethods {

namespace {

// Self alone; nothing answered.
template <class Apply>
int ApplyToSelf(lua_State* L, Apply apply)
{
    GameObject* pObject = nullptr;
    // pObject is null until the read succeeds, so a failed read must not reach apply.
    if (ReadLuaArgumentsOrReport(L, pObject)) apply(*pObject);
    return 0;
}

} // namespace

int GetCurrentLOD(lua_State* L)
{
    GameObject* pObject = nullptr;
    // A bad call returns no value here, unlike the getters below that fall back to 0.
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    return PushLuaInt(L, pObject->GetCurrentLOD());
}

int GetPlayer(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return int(o.GetPlayer()); }, 0);
}

// The cast wraps: 255 becomes player -1, whose enum flag is bit 27. The object's setter also swaps
// the old player's flag for the new one when there is a map.
int SetPlayer(lua_State* L)
{
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetPlayer(static_cast<int8_t>(i)); });
}

// The 32 colour bits go out as a signed number, so 0xFF000000 reads as -16777216. SetColor casts
// back, and the two casts lose no bits.
int GetColor(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return static_cast<int32_t>(o.GetColor()); }, 0);
}

// The object's own opacity, without its parents': 50 under a parent of 50 answers 50, though
// GetWorldOpacity gives 25.
int GetOpacity(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return int(o.GetOpacity()); }, 0);
}

int GetSIModulation(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return int(o.GetSIModulation()); }, 0);
}

int SetColor(lua_State* L)
{
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetColor(static_cast<uint32_t>(i)); });
}

int SetOpacity(lua_State* L)
{
    // The clamp has to come before the narrowing: 300 becomes 100, where the cast alone would make
    // it 44.
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetOpacity(static_cast<uint8_t>(std::clamp(i, 0, 100))); });
}

int SetSIModulation(lua_State* L)
{
    // No clamp here, so values wrap: 300 is stored as 44 and -1 as 255.
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetSIModulation(static_cast<uint8_t>(i)); });
}

// Only hands the request to the renderer's hook; without that hook nothing happens.
int DestroyRenderObj(lua_State* L)
{
    return ApplyToSelf(L, [](GameObject& o) { o.QueueRenderObjDestroy(); });
}

int SetColorModifier(lua_State* L)
{
    // The cast passes on all 32 bits; cutting them to the low 24 is left to the object's setter.
    return ApplyIntToSelf(L, [](GameObject& o, int i) { o.SetColorModifier(static_cast<uint32_t>(i)); });
}

int GetColorModifier(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return static_cast<int32_t>(o.GetColorModifier()); }, 0);
}

// An object without an entity, or a renderer without the counting hook, also answers 0.
int GetNumVertices(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetNumVertices(); }, 0);
}

int GetNumTris(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return o.GetNumTris(); }, 0);
}

// Also 0 when there is no session, realm or diplomacy. A result with the top bit set reads as
// negative in the script.
int GetEnemies(lua_State* L)
{
    return PushIntOfSelf(L, [](GameObject& o) { return static_cast<int32_t>(o.GetEnemies()); }, 0);
}

int GetParticlesName(lua_State* L)
{
    GameObject* pObject = nullptr;
    if (!ReadLuaArgumentsOrReport(L, pObject)) return 0;
    return PushLuaString(L, pObject->GetParticlesId().c_str());
}

int GetMaterialID(lua_State* L)
{
    GameObject* pObject = nullptr;
    // A bad call answers false, which a script can tell from an empty material name.
    if (!ReadLuaArgumentsOrReport(L, pObject)) return PushLuaBool(L, false);
    return PushLuaString(L, pObject->GetMaterialId().c_str());
}

int SetMaterialID(lua_State* L)
{
    GameObject* pObject = nullptr;
    BAS::StringKey id;
    if (ReadLuaArgumentsOrReport(L, pObject, id)) pObject->SetMaterialId(id);
    return 0;
}

} // namespace TOK::VisualMethods
