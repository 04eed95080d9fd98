/*
 * Colours particles from a start colour drawn at birth. FinishParse unpacks the parsed colours
 * into separate channels, OnBirth stores the drawn start in m_uBaseColor, and Apply works out the
 * colour for the current age from it. Because Apply starts from the base colour and not from the
 * last tick's result, rounding does not build up. Colorize keeps RGB in the base colour and
 * ColorizeHsb keeps packed HSB, so the base colour of one particle suits only one of them.
 */
#include "GFX/Particles/parColorize.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crColour.h"
#include "BAS/Data/dtXMLParser.h"
#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parReaders.h"

namespace GFX::Particles {

namespace {

// 64 bits wide, so that an age or a lifetime multiplied by steps does not overflow.
constexpr int64_t kLifeSteps = 2048;
constexpr int32_t kHsbMax = 1023;
constexpr uint32_t kAlphaMask = 0xFF000000u;

Channels ChannelsOf(uint32_t uColour)
{
    return {static_cast<int32_t>(uColour >> 16 & 0xFF), static_cast<int32_t>(uColour >> 8 & 0xFF),
            static_cast<int32_t>(uColour & 0xFF)};
}

uint32_t RgbOf(const Channels& c)
{
    // Relies on channels of 0 to 255; a larger value would spill into the neighbouring channel.
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | static_cast<uint32_t>(c.b);
}

// The colour bytes replaced, alpha kept.
void SetRgb(uint32_t& uColour, uint32_t uRgb)
{
    uColour = (uColour & kAlphaMask) | (uRgb & ~kAlphaMask);
}

int32_t ModeOf(int32_t iColourType)
{
    return iColourType == cmToEnd || iColourType == cmThroughMid ? iColourType : cmKeep;
}

// lo + (hi - lo) x k / 255.
int32_t ChannelBetween(int32_t iLo, int32_t iHi, uint32_t uByte)
{
    // Dividing by 255 makes both ends reachable: from 10 to 110, byte 0 gives 10, byte 51 gives 30
    // and byte 255 gives 110.
    return static_cast<int32_t>(iLo + (int64_t{iHi} - iLo) * uByte / 255);
}

// from + (to - from) x step / span per channel in 64 bits, truncated toward
// zero, then clamped to a byte.
Channels Between(const Channels& from, const Channels& to, int64_t iStep, int64_t iSpan)
{
    auto channel = [&](int32_t a, int32_t b) {
        // From 200 to 100 at step 512 of 2048 this is 200 + (-100 x 512) / 2048 = 175. The clamp
        // matters when the step passes the span, as with an age beyond the lifetime.
        return static_cast<int32_t>(std::clamp<int64_t>(a + (int64_t{b} - a) * iStep / iSpan, 0, 255));
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

// Hue in degrees, saturation and brightness in percent, packed in unsigned
// arithmetic; saturation and brightness keep their low 10 bits.
void ReadHsbColour(BAS::IXmlElement* pElement, const char* szKey, uint32_t& uOut)
{
    if (!IsProperty(pElement, szKey))
        return;
    const uint32_t h = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:r")));
    const uint32_t s = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:g")));
    const uint32_t b = static_cast<uint32_t>(pElement->GetAttrInt(BAS::StringKey("my:b")));
    // Scales the three parts to 0 .. 1023. Hue 120, saturation 50 and brightness 100 become 341,
    // 511 and 1023; hue 360 wraps to 0.
    uOut = ((h % 360) * 1023 / 359) << 20 | ((s * 1023 / 100) & 0x3FF) << 10 | ((b * 1023 / 100) & 0x3FF);
}

int32_t HsbValue(float fValue)
{
    // Keeps an interpolated value inside the 10 bits that Pack expects.
    return std::clamp(SaturateToInt(fValue), 0, kHsbMax);
}

} // namespace

Hsb Hsb::Unpack(uint32_t uPacked)
{
    return {static_cast<int32_t>(uPacked >> 20 & 0xFFF), static_cast<int32_t>(uPacked >> 10 & 0x3FF),
            static_cast<int32_t>(uPacked & 0x3FF)};
}

uint32_t Hsb::Pack() const
{
    // Masks nothing, so the fields must already lie in 0 .. 1023; a larger brightness would run
    // into the saturation bits.
    return static_cast<uint32_t>(h) << 20 | static_cast<uint32_t>(s) << 10 | static_cast<uint32_t>(b);
}

void Colorize::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ColorizeSettings& s = m_settings;
    ReadColour(pElement, "my:start-color-min", s.uStartMin);
    ReadColour(pElement, "my:start-color-max", s.uStartMax);
    ReadColour(pElement, "my:mid-color", s.uMid);
    ReadColour(pElement, "my:end-color", s.uEnd);
    ReadInt(pElement, "my:color-type", s.iColourType);
    ReadFloat(pElement, "my:mid-pos", s.fMidPos);
}

void Colorize::FinishParse()
{
    ColorizeSettings& s = m_settings;
    s.startMin = ChannelsOf(s.uStartMin);
    s.startMax = ChannelsOf(s.uStartMax);
    s.mid = ChannelsOf(s.uMid);
    s.end = ChannelsOf(s.uEnd);
    s.iMode = ModeOf(s.iColourType);
    // Inside 1 .. 2047, so neither part of the life divides by zero.
    s.iMidPoint = std::clamp(SaturateToInt(static_cast<double>(s.fMidPos) * kLifeSteps), 1,
                             static_cast<int32_t>(kLifeSteps) - 1);
    // A middle at 0.25 gives 512 steps before it and 1536 after it.
    s.iAfterMid = static_cast<int32_t>(kLifeSteps) - s.iMidPoint;
}

void Colorize::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const ColorizeSettings& s = m_settings;
    // One 24-bit draw supplies a separate byte for each channel, so the start colour is mixed per
    // channel and need not lie on the straight line between the two colours.
    const uint32_t r = static_cast<uint32_t>(GetParticleDrawSource().Range(0, 1 << 24));
    const Channels start = {ChannelBetween(s.startMin.r, s.startMax.r, r >> 16 & 0xFF),
                            ChannelBetween(s.startMin.g, s.startMax.g, r >> 8 & 0xFF),
                            ChannelBetween(s.startMin.b, s.startMax.b, r & 0xFF)};
    particle.m_uBaseColor = kAlphaMask | RgbOf(start);
    SetRgb(particle.m_aState[iPhase].m_uColor, particle.m_uBaseColor);
}

void Colorize::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    const ColorizeSettings& s = m_settings;
    const int64_t L = particle.m_nLifetime;
    const int64_t A = particle.m_nAge;
    const Channels c0 = ChannelsOf(particle.m_uBaseColor);
    Channels c = c0;
    // A lifetime of 0 would divide by zero and has no end to run to, so the start colour stays.
    if (L != 0 && s.iMode != cmKeep) {
        // The age in 1/2048 of the life: age 16 of 64 gives 512.
        const int64_t f = A * kLifeSteps / L;
        if (s.iMode == cmToEnd)
            c = Between(c0, s.end, f, kLifeSteps);
        else if (A * kLifeSteps < s.iMidPoint * L)
            c = Between(c0, s.mid, f, s.iMidPoint);
        else
            c = Between(s.mid, s.end, f - s.iMidPoint, s.iAfterMid);
    }
    // Written in keep mode too, so a colour already placed in the next state is replaced by the
    // base colour.
    SetRgb(particle.m_aState[1 - iPhase].m_uColor, RgbOf(c));
}

void ColorizeHsb::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ColorizeHsbSettings& s = m_settings;
    ReadHsbColour(pElement, "my:start-color-min", s.uStartMin);
    ReadHsbColour(pElement, "my:start-color-max", s.uStartMax);
    ReadHsbColour(pElement, "my:mid-color", s.uMid);
    ReadHsbColour(pElement, "my:end-color", s.uEnd);
    ReadInt(pElement, "my:color-type", s.iColourType);
    ReadFloat(pElement, "my:mid-pos", s.fMidPos);
}

void ColorizeHsb::FinishParse()
{
    ColorizeHsbSettings& s = m_settings;
    s.startMin = Hsb::Unpack(s.uStartMin);
    s.startMax = Hsb::Unpack(s.uStartMax);
    s.mid = Hsb::Unpack(s.uMid);
    s.end = Hsb::Unpack(s.uEnd);
    s.iMode = ModeOf(s.iColourType);
}

void ColorizeHsb::OnBirth(Particle& particle, int32_t iPhase, std::vector<Particle>&, Behavior*)
{
    const ColorizeHsbSettings& s = m_settings;
    BAS::IRandomGenerator& random = GetParticleDrawSource();
    Hsb start;
    // The order brightness, saturation, hue decides which random number goes where, so changing it
    // changes the colours drawn from a given sequence. A maximum that differs from the minimum is
    // not itself reached: 0 to 1023 gives at most 1022.
    start.b = DrawBetweenInts(random, s.startMin.b, s.startMax.b);
    start.s = DrawBetweenInts(random, s.startMin.s, s.startMax.s);
    start.h = DrawBetweenInts(random, s.startMin.h, s.startMax.h);
    particle.m_uBaseColor = start.Pack();
    SetRgb(particle.m_aState[iPhase].m_uColor, BAS::HsbToRgb(particle.m_uBaseColor));
}

void ColorizeHsb::Apply(Particle& particle, int32_t iPhase, RenderObj&)
{
    const ColorizeHsbSettings& s = m_settings;
    const int32_t L = particle.m_nLifetime;
    uint32_t uPacked = particle.m_uBaseColor;
    if (L != 0 && s.iMode != cmKeep) {
        const Hsb x0 = Hsb::Unpack(particle.m_uBaseColor);
        const float A = static_cast<float>(particle.m_nAge);
        const float fL = static_cast<float>(L);
        const float t = A / fL;
        const float m = s.fMidPos;
        // Treats each part as a plain number, so hue does not take the short way round the circle:
        // from 1000 to 20 it stands at 510 at half life.
        auto at = [&](int32_t v0, int32_t vMid, int32_t vEnd) {
            const float f0 = static_cast<float>(v0), fMid = static_cast<float>(vMid), fEnd = static_cast<float>(vEnd);
            if (s.iMode == cmToEnd)
                return HsbValue(f0 + (fEnd - f0) * t);
            // Also guards the division by m: with m at 0 and an age of 0 or more this branch is
            // not taken.
            if (fL * m > A)
                return HsbValue(f0 + (fMid - f0) * t / m);
            // With the middle at the very end the last tick keeps the middle.
            if (m >= 1)
                return HsbValue(fMid);
            // The share of the second stretch that has passed: age 75 of 100 with m = 0.5 gives
            // (75 - 50) / 100 / 0.5 = 0.5, halfway from the middle to the end.
            return HsbValue(fMid + (fEnd - fMid) * ((A - fL * m) / fL) / (1 - m));
        };
        uPacked = Hsb{at(x0.h, s.mid.h, s.end.h), at(x0.s, s.mid.s, s.end.s), at(x0.b, s.mid.b, s.end.b)}.Pack();
    }
    SetRgb(particle.m_aState[1 - iPhase].m_uColor, BAS::HsbToRgb(uPacked));
}

} // namespace GFX::Particles
