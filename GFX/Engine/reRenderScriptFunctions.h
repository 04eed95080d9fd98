#pragma once
// The global script functions of the render statistics and the upsampled
// screenshot: BeginUpsampledScreenshot, AddUpsampledScreenshotSample,
// EndUpsampledScreenshot, CancelUpsampledScreenshot, GetRenderStatistics.
// Without a render device each does nothing and the statistics are 0.
struct lua_State;

namespace GFX {

void RegisterRenderScriptFunctions(lua_State* L);

} // namespace GFX
