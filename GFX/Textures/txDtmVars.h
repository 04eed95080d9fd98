#pragma once
// The dynamic texture manager's engine variables that the texture readers
// and loaders read.
#include <atomic>

#include "TOK/Script/luaVar.h"

namespace GFX {

// Non-zero: slot textures live in the managed pool and levels are copied
// by locking; zero: dynamic textures in the default pool, copied by the device.
extern TOK::LuaInt g_varDtmUseManagedPool;
// The asynchronous DDS and file readers, else the synchronous ones; read at
// every call, so a request is polled under the setting of the moment.
extern std::atomic<bool> g_bDtmUseAsyncReader;

} // namespace GFX
