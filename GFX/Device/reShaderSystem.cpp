/*
 * Holds the one settings object shared by shader compiles and splits shader names into an effect
 * file and its defines. The define list depends on the settings as well as the name, so the same
 * name can give another list once they change.
 */
#include "GFX/Device/reShaderSystem.h"

namespace GFX {

ShaderSystem& GetShaderSystem()
{
    static ShaderSystem s_system;
    return s_system;
}

std::string EffectFileOf(const std::string& strShaderName)
{
    // Without a bar, find returns npos and the whole name is kept.
    return strShaderName.substr(0, strShaderName.find('|'));
}

std::vector<ShaderDefine> BuildShaderDefines(const std::string& strShaderName)
{
    static const char* const kShadowTechniques[] = {"SHADOWPROJ", "SHADOWNV", "SHADOWFP", "SHADOWATI", "SHADOWXBOX"};
    const ShaderSystem& system = GetShaderSystem();
    std::vector<ShaderDefine> defines;
    const size_t uBar = strShaderName.find('|');
    if (uBar != std::string::npos) {
        // For "a.fx|FOG|BONES 4" this yields FOG=1 and BONES=4. A trailing bar leaves uPos equal
        // to the size, which substr accepts, and the empty piece is skipped.
        for (size_t uPos = uBar + 1; uPos <= strShaderName.size();) {
            size_t uEnd = strShaderName.find('|', uPos);
            if (uEnd == std::string::npos) uEnd = strShaderName.size();
            const std::string piece = strShaderName.substr(uPos, uEnd - uPos);
            uPos = uEnd + 1;
            if (piece.empty()) continue;
            const size_t uBlank = piece.find(' ');
            if (uBlank == std::string::npos)
                defines.push_back({piece, "1"});
            else
                defines.push_back({piece.substr(0, uBlank), piece.substr(uBlank + 1)});
        }
        if (system.iShadowTechnique >= 0 && system.iShadowTechnique <= 4)
            defines.push_back({kShadowTechniques[system.iShadowTechnique], "1"});
    }
    defines.push_back({system.strGpuClass, "1"});
    if (system.iPixelShaderVersion >= 30) defines.push_back({"SM3", "1"});
    return defines;
}

} // namespace GFX
