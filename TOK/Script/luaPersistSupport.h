#pragma once
// Helpers the persist writer and reader share: stack growth past the C API's
// slot limit (a deep graph anchors a few slots per level) and callbacks whose
// C++ exceptions become script errors where they are called.
#include <exception>

#include "BAS/Core/crException.h"
#include "ldo.h"
#include "lstate.h"
#include "lua.h"

// Raises msg as a script error, without a position: the texts are the messages.
[[noreturn]] void RaisePersistError(lua_State* L, const char* msg);

// Makes room for n more slots on L's stack and in its running frame; inline,
// since every value written or read asks.
inline void GrowPersistStack(lua_State* L, int n)
{
    luaD_checkstack(L, n);
    if (L->ci->top < L->top + n) L->ci->top = L->top + n;
}

// Runs a stream or engine callback; an exception it throws becomes a script error.
template <class F>
auto CallPersistCallback(lua_State* L, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const std::exception& e) {
        RaisePersistError(L, e.what());
    } catch (const BAS::ExCritical& e) {
        RaisePersistError(L, e.GetMessage().c_str());
    } catch (const BAS::Exception&) {
        RaisePersistError(L, "persist stream callback failed");
    }
}
