#pragma once
// What the renderer asks of the graphics adapter before and beside the
// device: its description and shader versions, its display memory, and the
// GPU class that selects the render path. The class requested through
// "gfx.RenderPath" is an upper bound the adapter's pixel shaders lower.
#include <cstdint>
#include <string>

#include "BAS/Core/crStringKey.h"
#include "TOK/App/appDisplayAdapter.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

extern TOK::LuaStr g_varRenderPath;
extern TOK::LuaInt g_varMaxInstanceCap;

// Fills the probe cache once from a Direct3D object made for it; false
// when none can be made. Later calls answer at once.
bool ProbeAdapter();
// Each its neutral value without a probe: empty, 0, 0 (major x 256 + minor).
std::string GetAdapterDescription();
uint32_t GetVertexShaderVersion();
uint32_t GetPixelShaderVersion();
// The probe and the pixel-shader version are forgotten, for tests that
// change the adapter.
void ResetAdapterProbe();
// The compiled-shader cache's key: adapter 0's identity and the build's
// version (the game's, else the one Version.txt gives); kNoAdapterSignature
// without a probe.
uint32_t GetHardwareSignature();

// The first number of a text such as "128.0 MB"; 0 without that pattern.
int32_t ParseDisplayMemoryText(const char* szText);
// The display memory in megabytes: [Platform] DisplayMemoryMb of the
// configuration, 256 when it is missing, read through the same text.
int32_t QueryDisplayMemoryFromDxDiag();
// [Device] VideoMem of "AppData/options.ini".
int32_t ReadOptionsVideoMemory();

BAS::StringKey GetGpuClass(const std::string& strRequested);
BAS::StringKey GetCurrentGpuClass();
bool IsGpuClassDX81();
// A Radeon of the 9000 series, which draws no instances.
bool IsOldAtiCard();
// How many instances one draw may take.
int32_t GetInstanceLimit();
// The limit lowered to what "GPU_DX81" hardware allows.
void LimitInstancesForGpuClass();

// The options' view of the adapter, installed while the engine lives.
class DisplayAdapter final : public TOK::IDisplayAdapter {
public:
    bool Probe(TOK::AdapterFacts& facts) override;
    uint32_t GetHardwareSignature() override { return GFX::GetHardwareSignature(); }
    int32_t QueryDisplayMemory() override { return QueryDisplayMemoryFromDxDiag(); }
};

} // namespace GFX
