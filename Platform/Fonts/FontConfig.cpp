/*
 * Turns a family name and style into a font file on disk by asking fontconfig for its closest
 * match. Matching reads the process's current configuration, so UseFontConfiguration changes what
 * later MatchInstalledFont calls find. The outputs are written only on success.
 */
#include "Platform/Fonts/FontConfig.h"

#include <fontconfig/fontconfig.h>

namespace Platform::Fonts {

bool MatchInstalledFont(const std::string& strFamily, bool bBold, bool bItalic, std::string& strFile, int32_t& iIndex)
{
    FcPattern* pPattern = FcPatternCreate();
    if (!pPattern)
        return false;
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(strFamily.c_str()));
    FcPatternAddInteger(pPattern, FC_WEIGHT, bBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
    // The configuration's rules come first, then defaults for what is still unset; FcFontMatch
    // expects both steps done on the pattern.
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    FcPatternDestroy(pPattern);
    if (!pMatch)
        return false;
    FcChar8* pFile = nullptr;
    int index = 0;
    // The string belongs to pMatch, so it is copied out before the pattern is destroyed.
    const bool bFound = FcPatternGetString(pMatch, FC_FILE, 0, &pFile) == FcResultMatch && pFile;
    if (bFound) {
        strFile = reinterpret_cast<const char*>(pFile);
        iIndex = FcPatternGetInteger(pMatch, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
    }
    FcPatternDestroy(pMatch);
    return bFound;
}

bool UseFontConfiguration(const std::string& strFile)
{
    FcConfig* pConfig = FcConfigCreate();
    if (!pConfig)
        return false;
    // Replacing the current configuration comes last, so a file that fails to load leaves the
    // previous one in use.
    if (!FcConfigParseAndLoad(pConfig, reinterpret_cast<const FcChar8*>(strFile.c_str()), FcTrue) ||
        !FcConfigBuildFonts(pConfig) || !FcConfigSetCurrent(pConfig)) {
        FcConfigDestroy(pConfig);
        return false;
    }
    // The current configuration holds its own reference now.
    FcConfigDestroy(pConfig);
    return true;
}

} // namespace Platform::Fonts
