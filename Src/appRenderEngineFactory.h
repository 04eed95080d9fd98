#pragma once
// The program's render engine, chosen by VL_RENDER: "headless" draws
// nothing, "recording" renders on the recording device, anything else
// (and no value) with OpenGL: in the window where the display has GL, else
// offscreen through EGL. Where no GL context can be made at all, the engine
// that draws nothing stands in and the log says so once.
namespace TOK {
class IRenderEngine;
}

TOK::IRenderEngine* CreateProgramRenderEngine();
