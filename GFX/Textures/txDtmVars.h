#pragma once
// The dynamic texture manager's engine variables and process-wide values.
// Every "DTM." variable but DTM.UseManagedPool asks for a rebuild of the
// slot pool when it changes; the main loop serves the request.
#include <atomic>
#include <cstdint>

#include "TOK/Script/luaVar.h"

namespace GFX {

// Slot sizes from 4096 down to 4, the order the per-size variables are in.
inline constexpr int32_t kDtmSizeCount = 11;
inline constexpr int32_t kDtmLargestSize = 4096;
// The index of a power of two in [4, 4096], -1 for any other size.
int32_t DtmSizeIndex(int64_t iSize);

extern TOK::LuaInt g_varDtmMaxSize;
extern TOK::LuaInt g_varDtmMinSize;
extern TOK::LuaInt g_varDtmMaxVidmemUsage;
extern TOK::LuaInt g_varDtmDxt1;
// The weight of DXT5 slots, named after DXT3 as it always was.
extern TOK::LuaInt g_varDtmDxt3;
// Non-zero: slot textures live in the managed pool and levels are copied
// by locking; zero: dynamic textures in the default pool, copied by the device.
extern TOK::LuaInt g_varDtmUseManagedPool;
// Slots of each size, split between the formats; the forced counts, when
// either is above 0, replace the split.
extern TOK::LuaInt g_varDtmNum[kDtmSizeCount];
extern TOK::LuaInt g_varDtmForcedDxt1[kDtmSizeCount];
extern TOK::LuaInt g_varDtmForcedDxt3[kDtmSizeCount];
// Read at engine set-up: the registry starts with the manager on.
extern TOK::LuaInt g_varUseDtm;

// Slot size = full size halved while above twice boost * priority.
extern std::atomic<float> g_fDtmPriorityBoost;
// Off: halve once more while the size exceeds boost * priority.
extern std::atomic<bool> g_bDtmAccurate;
// The asynchronous DDS and file readers, else the synchronous ones; read at
// every call, so a request is polled under the setting of the moment.
extern std::atomic<bool> g_bDtmUseAsyncReader;
// Set by the variables and DTM.Reset, from any thread; cleared by Rebuild.
extern std::atomic<bool> g_bDtmRebuildRequest;

} // namespace GFX
