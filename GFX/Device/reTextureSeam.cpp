/*
 * Forwards texture id calls to an installed table, and without one answers -1, null or nothing
 * itself; the table is kept by pointer and must outlive its use.
 */
#include "GFX/Device/reTextureSeam.h"

namespace GFX {

namespace {

const TextureIdCalls* s_pCalls = nullptr;

} // namespace

void SetTextureIdCalls(const TextureIdCalls* pCalls)
{
    s_pCalls = pCalls;
}

int32_t AcquireTextureId(const std::string& strFile)
{
    return s_pCalls ? s_pCalls->pfnAcquire(strFile) : -1;
}

void ReleaseTextureId(int32_t iId)
{
    if (s_pCalls && iId != -1)
        s_pCalls->pfnRelease(iId);
}

IDirect3DBaseTexture9* GetTextureOfId(int32_t iId)
{
    return s_pCalls && iId != -1 ? s_pCalls->pfnGetTexture(iId) : nullptr;
}

} // namespace GFX
