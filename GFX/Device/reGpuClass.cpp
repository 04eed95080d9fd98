/*
 * Reads the default adapter once through a temporary Direct3D object and answers description,
 * shader versions and signature from that copy. The results live in file-wide variables without a
 * lock. Two script variables drive the choices: a change of render path picks the GPU class anew,
 * while a change of instance cap is corrected until valid and then sets the limit, which the class
 * may lower further.
 */
#include "GFX/Device/reGpuClass.h"

#include <cstdio>
#include <cstring>

#include "BAS/Data/dtIni.h"
#include "BAS/Data/dtRegex.h"
#include "GFX/Device/reHardwareSignature.h"
#include "GFX/Device/reShaderSystem.h"
#include "Platform/D3D9/D3D9.h"
#include "TOK/App/appGlobals.h"

namespace GFX {

namespace {

constexpr int32_t kDefaultDisplayMemoryMb = 256;
constexpr int32_t kMaxInstances = 16;
constexpr int32_t kMaxInstancesDX81 = 7;

struct AdapterProbe {
    bool bProbed = false;
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DCAPS9 caps{};
};

AdapterProbe s_probe;
BAS::StringKey s_currentClass;
bool s_bClassChosen = false;
int32_t s_iInstanceLimit = 1;

BAS::StringKey ClassDX7() { static const BAS::StringKey s_key("GPU_DX7"); return s_key; }
BAS::StringKey ClassDX81() { static const BAS::StringKey s_key("GPU_DX81"); return s_key; }
BAS::StringKey ClassDX9() { static const BAS::StringKey s_key("GPU_DX9"); return s_key; }

void OnRenderPathChanged(TOK::LuaVar& var)
{
    s_currentClass = GetGpuClass(static_cast<TOK::LuaStr&>(var).Get());
    s_bClassChosen = true;
    GetShaderSystem().strGpuClass = s_currentClass.c_str();
}

// A bad value is corrected by setting it again, and the nested callback finishes the work. Setting
// 40 becomes 16; a card that IsOldAtiCard accepts then goes on to 1, another gets a limit of 16,
// or 7 in class GPU_DX81, where the variable itself still reads 16.
void OnMaxInstanceCapChanged(TOK::LuaVar& var)
{
    auto& cap = static_cast<TOK::LuaInt&>(var);
    // Each Set that changes the value calls back here once more, with the
    // value then in range.
    if (cap.Get() < 1 || cap.Get() > kMaxInstances) {
        cap.Set(kMaxInstances);
        return;
    }
    if (cap.Get() != 1 && IsOldAtiCard()) {
        cap.Set(1);
        return;
    }
    s_iInstanceLimit = cap.Get();
    LimitInstancesForGpuClass();
}

// Drops the marker in the upper half of a shader version: 0xFFFF0300, pixel shader 3.0, becomes
// 0x0300.
uint32_t LowWord(uint32_t uVersion) { return uVersion & 0xFFFF; }

} // namespace

TOK::LuaStr g_varRenderPath("gfx.RenderPath", OnRenderPathChanged, "");
TOK::LuaInt g_varMaxInstanceCap("gfx.MaxInstanceCap", OnMaxInstanceCapChanged, 1);

bool ProbeAdapter()
{
    if (s_probe.bProbed)
        return true;
    IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!pD3D)
        return false;
    pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &s_probe.identifier);
    pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &s_probe.caps);
    pD3D->Release();
    // Set last, so a failed Direct3DCreate9 leaves the probe open and the next call tries again.
    s_probe.bProbed = true;
    return true;
}

std::string GetAdapterDescription()
{
    return ProbeAdapter() ? s_probe.identifier.Description : "";
}

uint32_t GetVertexShaderVersion()
{
    return ProbeAdapter() ? LowWord(s_probe.caps.VertexShaderVersion) : 0;
}

uint32_t GetPixelShaderVersion()
{
    return ProbeAdapter() ? LowWord(s_probe.caps.PixelShaderVersion) : 0;
}

void ResetAdapterProbe()
{
    s_probe = {};
    // The class is forgotten with the probe because it was worked out from the old pixel-shader
    // version; the instance limit stays.
    s_bClassChosen = false;
}

uint32_t GetHardwareSignature()
{
    if (!ProbeAdapter())
        return TOK::kNoAdapterSignature;
    const BAS::RCPtr<BAS::IVersion> pVersion = g_pVersion ? g_pVersion : BAS::Version::Load();
    return MakeHardwareSignature(s_probe.identifier, *pVersion);
}

int32_t ParseDisplayMemoryText(const char* szText)
{
    if (!szText || !*szText)
        return 0;
    // The pattern starts at the first character and wants a decimal part, so "256 MB" without one
    // gives 0.
    BAS::RCPtr<BAS::Regex::MatchResults> pResults = BAS::CreateRegex("^(\\d+)\\.\\d+ MB", 0)->Match(szText);
    if (pResults->GetCount() == 0)
        return 0;
    return BAS::GetSubmatchInt(pResults->GetMatch(0)->GetSubmatch(1));
}

// The diagnostics text the display memory is read from, made of a setting.
int32_t QueryDisplayMemoryFromDxDiag()
{
    int32_t iMb = kDefaultDisplayMemoryMb;
    if (g_Config && g_Config->HasKey("Platform", "DisplayMemoryMb"))
        iMb = g_Config->GetInt("Platform", "DisplayMemoryMb");
    char szText[64];
    std::snprintf(szText, sizeof szText, "%d.0 MB", iMb);
    return ParseDisplayMemoryText(szText);
}

int32_t ReadOptionsVideoMemory()
{
    return BAS::LoadIniFile("AppData/options.ini")->GetInt("Device", "VideoMem");
}

// The request can only lower the class. With pixel shaders 3.0, "GPU_DX81" is granted and a text
// that names neither lower class gives GPU_DX9; with 1.4, which is 0x0104, "GPU_DX9" still ends as
// GPU_DX81. Version 0, also the answer of a failed probe, means GPU_DX7.
BAS::StringKey GetGpuClass(const std::string& strRequested)
{
    const uint32_t uPixelShader = GetPixelShaderVersion();
    if (uPixelShader == 0 || strRequested == "GPU_DX7")
        return ClassDX7();
    if (uPixelShader >= 0x0200 && strRequested != "GPU_DX81")
        return ClassDX9();
    return ClassDX81();
}

BAS::StringKey GetCurrentGpuClass()
{
    if (!s_bClassChosen) {
        // No render path has been set yet: asking for the highest class leaves the adapter as the
        // only limit.
        s_currentClass = GetGpuClass("GPU_DX9");
        s_bClassChosen = true;
    }
    return s_currentClass;
}

bool IsGpuClassDX81()
{
    return GetCurrentGpuClass() == ClassDX81();
}

bool IsOldAtiCard()
{
    IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!pD3D)
        return false;
    D3DADAPTER_IDENTIFIER9 identifier{};
    pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
    pD3D->Release();
    if (identifier.VendorId != 0x1002)
        return false;
    for (const char* szModel : {"9250", "9200", "9000"}) {
        if (std::strstr(identifier.Description, szModel))
            return true;
    }
    return false;
}

int32_t GetInstanceLimit()
{
    return s_iInstanceLimit;
}

void LimitInstancesForGpuClass()
{
    // Only lowers the limit; it can rise again when the instance cap variable changes.
    if (IsGpuClassDX81() && s_iInstanceLimit > kMaxInstancesDX81)
        s_iInstanceLimit = kMaxInstancesDX81;
}

bool DisplayAdapter::Probe(TOK::AdapterFacts& facts)
{
    if (!ProbeAdapter())
        return false;
    facts.strDescription = GetAdapterDescription();
    facts.uVertexShader = GetVertexShaderVersion();
    facts.uPixelShader = GetPixelShaderVersion();
    return true;
}

} // namespace GFX
