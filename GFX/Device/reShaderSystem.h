#pragma once
// What every shader compile reads of the rest of the renderer: the device
// effects are made on and the values the define list is built from. The
// engine set-up fills it before the first shader loads and keeps the GPU
// class current; until then effects cannot be made.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/D3D9/D3D9.h"
#include "TOK/Script/luaVar.h"

namespace GFX {

struct ShaderSystem {
    IDirect3DDevice9* pDevice = nullptr;
    // The current GPU class: "GPU_DX7", "GPU_DX81" or "GPU_DX9".
    std::string strGpuClass = "GPU_DX7";
    // The device's pixel-shader version, major x 10 + minor.
    int32_t iPixelShaderVersion = 0;
    // The shadow map's technique, 0 to 4; any other number when there is no shadow map.
    int32_t iShadowTechnique = -1;
    // gfx.SaveShaderState; shaders save no state while it is null or 0.
    const TOK::LuaInt* pSaveShaderState = nullptr;
};

ShaderSystem& GetShaderSystem();

struct ShaderDefine {
    std::string strName;
    std::string strValue;
    bool operator==(const ShaderDefine&) const = default;
};

// The defines of a shader name: its "|"-separated pieces ("NAME" or
// "NAME VALUE"), then, only when the name has a "|", the shadow-map
// technique's, then the GPU class and, from pixel shaders 3.0 on, "SM3".
std::vector<ShaderDefine> BuildShaderDefines(const std::string& strShaderName);

// The effect file of a shader name: the text before its first "|".
std::string EffectFileOf(const std::string& strShaderName);

} // namespace GFX
