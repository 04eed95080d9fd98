#pragma once
// The readers behaviours take their settings with. A property is a child
// element named by its key, its value in attributes; a reader leaves its
// field alone unless the element's name is its key, so a class runs all of
// its readers on every element. Missing attributes read as 0 or empty.
#include <cstdint>
#include <string>

#include "Platform/D3DXMath/D3DXMath.h"

namespace BAS {
class IXmlElement;
}

namespace GFX::Particles {

bool IsProperty(BAS::IXmlElement* pElement, const char* szKey);

void ReadFlag(BAS::IXmlElement* pElement, const char* szKey, bool& bOut);
void ReadInt(BAS::IXmlElement* pElement, const char* szKey, int32_t& iOut);
void ReadFloat(BAS::IXmlElement* pElement, const char* szKey, float& fOut);
void ReadText(BAS::IXmlElement* pElement, const char* szKey, std::string& strOut);
// Seconds to ticks: exactly -1.0 is "never", else truncated toward zero.
void ReadTicks(BAS::IXmlElement* pElement, const char* szKey, int32_t& iOut);
void ReadVector(BAS::IXmlElement* pElement, const char* szKey, D3DXVECTOR3& vOut);
// Opaque ARGB from the low bytes of "my:r", "my:g", "my:b".
void ReadColour(BAS::IXmlElement* pElement, const char* szKey, uint32_t& uOut);
void ReadRange(BAS::IXmlElement* pElement, const char* szKey, float& fMin, float& fMax);
// Letters 'a' to 'i' in any case set bits 0 to 8; other characters count for nothing.
void ReadBins(BAS::IXmlElement* pElement, const char* szKey, uint32_t& uOut);

// Seconds to ticks at the current tick rate; saturating, NaN gives 0.
int32_t SecondsToTicks(float fSeconds);
// Saturating float to integer; NaN gives 0.
int32_t SaturateToInt(double dValue);

} // namespace GFX::Particles
