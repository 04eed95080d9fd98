#pragma once
// Installed fonts through fontconfig.
#include <cstdint>
#include <string>

namespace Platform::Fonts {

// The file and face index fontconfig matches to a family and style; false when none.
bool MatchInstalledFont(const std::string& strFamily, bool bBold, bool bItalic, std::string& strFile, int32_t& iIndex);

// Makes the configuration in the file the one matches use (tests see only
// the fonts it names); false when it cannot be read.
bool UseFontConfiguration(const std::string& strFile);

} // namespace Platform::Fonts
