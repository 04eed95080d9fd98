#pragma once
// Puts every "DTM." variable and process-wide value of the dynamic texture
// memory back at its default, as tests that change them leave them.
#include "GFX/Textures/txDtmVars.h"

inline void RestoreDtmDefaults()
{
    using namespace GFX;
    g_varDtmMaxSize.Set(1024);
    g_varDtmMinSize.Set(64);
    g_varDtmMaxVidmemUsage.Set(50);
    g_varDtmDxt1.Set(50);
    g_varDtmDxt3.Set(50);
    g_varDtmUseManagedPool.Set(0);
    for (int32_t i = 0; i < kDtmSizeCount; ++i) {
        g_varDtmNum[i].Set(2);
        g_varDtmForcedDxt1[i].Set(0);
        g_varDtmForcedDxt3[i].Set(0);
    }
    g_fDtmPriorityBoost.store(1.7f);
    g_bDtmAccurate.store(true);
    g_bDtmUseAsyncReader.store(true);
    g_bDtmRebuildRequest.store(false);
}
