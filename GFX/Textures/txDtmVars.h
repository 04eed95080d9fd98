#pragma once
// The dynamic texture manager's engine variables that the texture readers
// and loaders read.
#include "TOK/Script/luaVar.h"

namespace GFX {

// Non-zero: slot textures live in the managed pool and levels are copied
// by locking; zero: dynamic textures in the default pool, copied by the device.
extern TOK::LuaInt g_varDtmUseManagedPool;
// On (the default): texture reads go through the asynchronous file reader,
// else through the synchronous one.
extern bool g_bDtmUseAsyncReader;

} // namespace GFX
