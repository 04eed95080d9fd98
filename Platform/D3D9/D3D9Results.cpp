/*
 * Turns a result code into readable text by matching it against the named constants, with the raw
 * hexadecimal value as the fallback.
 */
#include <cstdio>

#include "Platform/D3D9/D3D9Device.h"

namespace Platform::D3D9 {

std::string ResultName(HRESULT hr)
{
    switch (hr) {
    // Zero is reported under its general COM name, S_OK.
    case D3D_OK: return "S_OK";
    case S_FALSE: return "S_FALSE";
    case E_FAIL: return "E_FAIL";
    case E_OUTOFMEMORY: return "E_OUTOFMEMORY";
    case D3DERR_WRONGTEXTUREFORMAT: return "D3DERR_WRONGTEXTUREFORMAT";
    case D3DERR_DRIVERINTERNALERROR: return "D3DERR_DRIVERINTERNALERROR";
    case D3DERR_OUTOFVIDEOMEMORY: return "D3DERR_OUTOFVIDEOMEMORY";
    case D3DERR_WASSTILLDRAWING: return "D3DERR_WASSTILLDRAWING";
    case D3DERR_NOTFOUND: return "D3DERR_NOTFOUND";
    case D3DERR_MOREDATA: return "D3DERR_MOREDATA";
    case D3DERR_DEVICELOST: return "D3DERR_DEVICELOST";
    case D3DERR_DEVICENOTRESET: return "D3DERR_DEVICENOTRESET";
    case D3DERR_NOTAVAILABLE: return "D3DERR_NOTAVAILABLE";
    case D3DERR_INVALIDCALL: return "D3DERR_INVALIDCALL";
    default: {
        char sz[32];
        // The cast prints the bit pattern, so an unlisted 0x88760001 gives "UNKNOWN 0x88760001":
        // 18 characters and a terminator in 32 bytes.
        std::snprintf(sz, sizeof sz, "UNKNOWN 0x%08X", static_cast<uint32_t>(hr));
        return sz;
    }
    }
}

} // namespace Platform::D3D9
