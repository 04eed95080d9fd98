#pragma once
// The object methods for colour, opacity, modulation, material, particles,
// the render object and the owning player, for the method table
// g_CObjectFuncs.
struct lua_State;

namespace TOK::VisualMethods {

int GetCurrentLOD(lua_State* L);
int GetPlayer(lua_State* L);
int SetPlayer(lua_State* L);
int GetColor(lua_State* L);
int GetOpacity(lua_State* L);
int GetSIModulation(lua_State* L);
int SetColor(lua_State* L);
int SetOpacity(lua_State* L);
int SetSIModulation(lua_State* L);
int DestroyRenderObj(lua_State* L);
int SetColorModifier(lua_State* L);
int GetColorModifier(lua_State* L);
int GetNumVertices(lua_State* L);
int GetNumTris(lua_State* L);
int GetEnemies(lua_State* L);
int GetParticlesName(lua_State* L);
int GetMaterialID(lua_State* L);
int SetMaterialID(lua_State* L);

} // namespace TOK::VisualMethods
