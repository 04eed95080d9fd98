/*
 * Turns the attributes of one XML element into typed settings. IsProperty guards each Read
 * function, and ReadTicks goes on through SecondsToTicks to SaturateToInt. The tick rate must be
 * set before parsing, because the stored value is a tick count and does not follow a later change
 * of rate.
 */
#include "GFX/Particles/parReaders.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "BAS/Data/dtXMLParser.h"
#include "GFX/Particles/parBehavior.h"
#include "GFX/Particles/parTickConstants.h"

namespace GFX::Particles {

bool IsProperty(BAS::IXmlElement* pElement, const char* szKey)
{
    return std::strcmp(pElement->GetName(), szKey) == 0;
}

void ReadFlag(BAS::IXmlElement* pElement, const char* szKey, bool& bOut)
{
    // Just the value 1 means true; 2 or -1 reads as false.
    if (IsProperty(pElement, szKey))
        bOut = pElement->GetAttrInt(BAS::StringKey("my:value")) == 1;
}

void ReadInt(BAS::IXmlElement* pElement, const char* szKey, int32_t& iOut)
{
    if (IsProperty(pElement, szKey))
        iOut = pElement->GetAttrInt(BAS::StringKey("my:value"));
}

void ReadFloat(BAS::IXmlElement* pElement, const char* szKey, float& fOut)
{
    if (IsProperty(pElement, szKey))
        fOut = pElement->GetAttrFloat(BAS::StringKey("my:value"));
}

void ReadText(BAS::IXmlElement* pElement, const char* szKey, std::string& strOut)
{
    if (IsProperty(pElement, szKey))
        pElement->GetAttrString(strOut, BAS::StringKey("my:value"));
}

void ReadTicks(BAS::IXmlElement* pElement, const char* szKey, int32_t& iOut)
{
    if (IsProperty(pElement, szKey))
        iOut = SecondsToTicks(pElement->GetAttrFloat(BAS::StringKey("my:value")));
}

void ReadVector(BAS::IXmlElement* pElement, const char* szKey, D3DXVECTOR3& vOut)
{
    if (!IsProperty(pElement, szKey))
        return;
    // A matching element replaces the whole vector: with my:x alone, y and z become 0 instead of
    // keeping their defaults.
    vOut.x = pElement->GetAttrFloat(BAS::StringKey("my:x"));
    vOut.y = pElement->GetAttrFloat(BAS::StringKey("my:y"));
    vOut.z = pElement->GetAttrFloat(BAS::StringKey("my:z"));
}

void ReadColour(BAS::IXmlElement* pElement, const char* szKey, uint32_t& uOut)
{
    if (!IsProperty(pElement, szKey))
        return;
    // Masking wraps instead of clamping: 256 becomes 0 and -1 becomes 255. With r = 255, g = 128,
    // b = 0 the result is 0xFFFF8000.
    const uint32_t r = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:r"))) & 0xFF;
    const uint32_t g = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:g"))) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:b"))) & 0xFF;
    uOut = 0xFF000000u | r << 16 | g << 8 | b;
}

void ReadRange(BAS::IXmlElement* pElement, const char* szKey, float& fMin, float& fMax)
{
    if (!IsProperty(pElement, szKey))
        return;
    fMin = pElement->GetAttrFloat(BAS::StringKey("my:min"));
    fMax = pElement->GetAttrFloat(BAS::StringKey("my:max"));
}

void ReadBins(BAS::IXmlElement* pElement, const char* szKey, uint32_t& uOut)
{
    if (!IsProperty(pElement, szKey))
        return;
    const char* szText = pElement->GetAttr(BAS::StringKey("my:value"));
    // The mask is cleared first, so a present but empty property removes default bins. "aCc" sets
    // bits 0 and 2, giving 5.
    uOut = 0;
    for (const char* p = szText ? szText : ""; *p; ++p) {
        const char c = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c >= 'a' && c <= 'i')
            uOut |= 1u << (c - 'a');
    }
}

int32_t SaturateToInt(double dValue)
{
    // NaN has to go first: it fails both comparisons below and would reach the cast, which is
    // undefined for NaN and for out-of-range values.
    if (std::isnan(dValue))
        return 0;
    if (dValue >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (dValue <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(dValue);
}

int32_t SecondsToTicks(float fSeconds)
{
    // Tested before the division, which would make -1 an ordinary negative count: with ticks of
    // 1/32 s, 0.5 gives 16 and -1 would give -32.
    if (fSeconds == -1.0f)
        return kNever;
    return SaturateToInt(fSeconds / GetTickLengthSeconds());
}

} // namespace GFX::Particles
