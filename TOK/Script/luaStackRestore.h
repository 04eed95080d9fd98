#pragma once
// Engine code that pushes onto a script stack puts it back as it found it,
// on every way out of the function. Not across a script error raised in the
// same frame: unwinding would cut the error value off the stack.
#include "lua.h"

class LuaStackRestore {
public:
    explicit LuaStackRestore(lua_State* L) : m_L(L), m_iTop(lua_gettop(L)) {}
    ~LuaStackRestore() { lua_settop(m_L, m_iTop); }
    LuaStackRestore(const LuaStackRestore&) = delete;
    LuaStackRestore& operator=(const LuaStackRestore&) = delete;

    int Top() const { return m_iTop; }

private:
    lua_State* m_L;
    int m_iTop;
};
