/*
 * Converts a light's script properties to metres and linear colours and works out its colour for a
 * given time. ReadProperties fetches the values and passes them to SetProperties, which prepares
 * what Animate needs; Animate then blends from colour0 towards colour1 by a factor f and leaves
 * the result in current. Flickering reads tables shared by all lights, which BuildFlickerTable
 * must have filled; until then they are zero and a flickering light shows colour0.
 */
#include "GFX/Scene/gfxPointLight.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crRuntimeRand.h"
#include "BAS/Core/crStringKey.h"
#include "GFX/Render/gfxRenderObj.h"
#include "TOK/Script/luaClassInstance.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geObjectFlags.h"

namespace GFX {

namespace {

// 1/256 x 1/100: a channel of 255 at 100 gives 0.99609375.
constexpr float kColourFactor = 3.90625e-05f;

std::array<float, kFlickerTableSize> s_flickerValues{};
std::array<float, kFlickerTableSize> s_flickerDeltas{};

std::array<float, 3> Colour(int32_t iColour, int32_t iIntensity)
{
    // The product is taken in 64 bits because a script may give any int32_t as intensity. A
    // channel of 128 at 50 gives 6400 * 0.0000390625 = 0.25.
    const auto channel = [&](int iShift) {
        return static_cast<float>(int64_t((iColour >> iShift) & 0xFF) * iIntensity) * kColourFactor;
    };
    return {channel(16), channel(8), channel(0)};
}

// The absolute value lets a light of negative intensity still count by its strength.
float Luminance(const std::array<float, 3>& c) { return std::fabs(0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]); }

struct PropertyKeys {
    BAS::StringKey radiusInner{"radiusInner"}, radiusOuter{"radiusOuter"}, color0{"color0"}, color1{"color1"},
        intensity0{"intensity0"}, intensity1{"intensity1"}, time0{"time0"}, time1{"time1"}, behavior{"behavior"};
};

const PropertyKeys& Keys()
{
    static const PropertyKeys keys;
    return keys;
}

} // namespace

void BuildFlickerTable()
{
    for (float& v : s_flickerValues)
        v = static_cast<float>(BAS::RuntimeRand() & 1023) / 1024.0f;
    // The last entry leads back to the first, so the flicker joins up when the window repeats.
    for (uint32_t i = 0; i < kFlickerTableSize; ++i)
        s_flickerDeltas[i] = s_flickerValues[(i + 1) % kFlickerTableSize] - s_flickerValues[i];
}

const std::array<float, kFlickerTableSize>& FlickerValues() { return s_flickerValues; }

bool PointLight::HasWindow() const { return iTime0 != -1 && iTime1 != -1 && iTime0 != iTime1; }

void PointLight::ReadProperties()
{
    if (!pObject) return;
    const bool bUsesGameTime = !(pOwner && (pOwner->m_uOwnerFlags & TOK::gofRealTimeAnim));
    const BAS::Point pos = pObject->GetVisualPos(pObject->GetTime());
    PointLightProperties p;
    if (TOK::IClassInstance* pClass = pObject->GetClassInstance()) {
        const PropertyKeys& k = Keys();
        p = {pClass->GetIntMember(k.radiusInner), pClass->GetIntMember(k.radiusOuter),
             pClass->GetIntMember(k.color0),      pClass->GetIntMember(k.color1),
             pClass->GetIntMember(k.intensity0),  pClass->GetIntMember(k.intensity1),
             pClass->GetIntMember(k.time0),       pClass->GetIntMember(k.time1),
             pClass->GetIntMember(k.behavior)};
    }
    SetProperties(p, pos, bUsesGameTime);
}

void PointLight::SetProperties(const PointLightProperties& p, const BAS::Point& pos, bool bUsesGameTime)
{
    position = pos;
    positionMetres = {static_cast<float>(pos.x) * 0.01f, static_cast<float>(pos.y) * 0.01f,
                      static_cast<float>(pos.z) * 0.01f};
    bGameTime = bUsesGameTime;
    fInnerRadius = static_cast<float>(p.iRadiusInner) * 0.01f;
    fOuterRadius = static_cast<float>(p.iRadiusOuter) * 0.01f;
    // Equal radii would divide by zero below; two zero radii become 0 and 0.05 m, an inverse width
    // of 20.
    if (fOuterRadius == fInnerRadius) fOuterRadius += 0.05f;
    fInverseWidth = 1.0f / (fOuterRadius - fInnerRadius);
    colour0 = Colour(p.iColor0, p.iIntensity0);
    colour1 = Colour(p.iColor1, p.iIntensity1);
    // Must come before the subtraction below, while colour1 is still a full colour.
    fBrightness = std::max(Luminance(colour1), Luminance(colour0));
    iTime0 = p.iTime0;
    iTime1 = p.iTime1;
    iBehaviour = p.iBehavior;
    if (HasWindow()) {
        fInversePeriod = 1.0f / static_cast<float>(int64_t(iTime1) - iTime0);
        for (int c = 0; c < 3; ++c)
            colour1[c] -= colour0[c];
    }
}

void PointLight::Animate(int32_t tGame, int32_t tReal)
{
    const int32_t t = bGameTime ? tGame : tReal;
    float f = 0.0f;
    if (HasWindow()) {
        if (iBehaviour == kLightRamp) {
            // With a window from 1000 to 3000, t = 1500 gives 500 / 2000 = 0.25, and from 3000 on
            // f stays 1. Before iTime0 it is 0.
            if (t >= iTime0) f = static_cast<float>(int64_t(std::min(t, iTime1)) - iTime0) * fInversePeriod;
        } else if (iBehaviour == kLightFlicker) {
            // An inverted window flickers over its length; float rounding of
            // a long window must not index past the table.
            const int64_t r = std::llabs((int64_t(t) - iTime0) % (int64_t(iTime1) - iTime0));
            // In a window of 1280 ms, 15 ms past its start gives x = 128 * 15 / 1280 = 1.5,
            // halfway between table entries 1 and 2.
            const float x = static_cast<float>(kFlickerTableSize) * std::fabs(fInversePeriod) * static_cast<float>(r);
            const uint32_t i = std::min(static_cast<uint32_t>(x), kFlickerTableSize - 1);
            f = s_flickerValues[i] + (x - static_cast<float>(i)) * s_flickerDeltas[i];
        }
    }
    for (int c = 0; c < 3; ++c)
        current[c] = colour0[c] + f * colour1[c];
}

} // namespace GFX
