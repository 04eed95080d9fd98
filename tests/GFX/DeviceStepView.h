#pragma once
// A device-step view for the object update without a frame: both passes
// on, the frustum of the one plane x >= 0, the eye at the origin, shadows
// within the range given, device frame 10. For the tests and the benchmark.
#include "GFX/Scene/gfxObjectPass.h"
#include "GFX/Scene/gfxRenderView.h"

inline void SetDeviceStepView(GFX::ObjectPass& pass, GFX::RenderView& view, float fShadowRange)
{
    GFX::CreateViewQueues(view);
    pass.pView = &view;
    pass.uMode = GFX::kPassMain | GFX::kPassShadowCasters;
    pass.frustum.planes[0] = {1.0f, 0.0f, 0.0f, 0.0f};
    pass.frustum.uPlaneCount = 1;
    pass.frustum.bValid = true;
    pass.bShadowsOn = true;
    pass.fShadowRange = fShadowRange;
    pass.uDeviceFrame = 10;
}
