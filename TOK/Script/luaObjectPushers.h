#pragma once
// Pushers of game objects and object lists for engine functions. Objects
// are pushed as their script objects, made on first use.
#include <vector>

struct lua_State;

namespace TOK {
class GameObject;
}

// The object's script object, nil for a null object; answers 1.
int PushLuaGameObject(lua_State* L, TOK::GameObject* pObject);
// A new script object list from game.objlist:new holding the objects'
// script objects at 1..n; nil when the constructor fails (logged).
void NewLuaObjList(lua_State* L, const std::vector<TOK::GameObject*>& objects);
// An empty list from game.objlist:new; false with nothing pushed when the
// constructor fails (logged).
bool PushNewLuaObjList(lua_State* L);
