#pragma once
// The object methods for spots and attachments, for the method table
// g_CObjectFuncs, and the spot queries of entities by name for the table
// "game".
struct lua_State;

namespace TOK::SpotMethods {

int SetLocationToObjSpot(lua_State* L);
int SetLocationToRandomObjSpot(lua_State* L);
int SetLocationToRandomObjStateSpot(lua_State* L);
int Attach(lua_State* L);
int Detach(lua_State* L);
int GetNumAttaches(lua_State* L);
int GetAttach(lua_State* L);
int GetAttachSpot(lua_State* L);
int GetParent(lua_State* L);
int GetSpotBeginIndex(lua_State* L);
int GetSpotEndIndex(lua_State* L);
int GetSpotRange(lua_State* L);
int GetNearestSpot(lua_State* L);
int GetRandomSpot(lua_State* L);
int GetRandomSpotPos(lua_State* L);
int HasSpot(lua_State* L);
int GetSpotPos(lua_State* L);
int GetSpotRotation(lua_State* L);
int GetSpotName(lua_State* L);
int GetAllSpotsBeginIndex(lua_State* L);
int GetAllSpotsEndIndex(lua_State* L);
int GetSpotVisualPos(lua_State* L);

int HasSpotEnt(lua_State* L);
int GetRandomSpotEnt(lua_State* L);
int GetSpotNameEnt(lua_State* L);
int GetSpotPosEnt(lua_State* L);
int GetSpotAngleEnt(lua_State* L);
int GetSpotScaleEnt(lua_State* L);
int GetAllSpotsBeginIndexEnt(lua_State* L);
int GetAllSpotsEndIndexEnt(lua_State* L);
int GetSpotsTypeByEnt(lua_State* L);

} // namespace TOK::SpotMethods
