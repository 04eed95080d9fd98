#pragma once
// One point light: a game object's script properties turned into metres and
// linear colours, and its colour of the moment, which ramps once or flickers
// between two colours over a time window. Properties are read again before
// every animation, so scripts change lights whenever they like.
#include <array>
#include <cstdint>

#include "BAS/Core/crPoint.h"

namespace TOK {
class GameObject;
}

namespace GFX {

class IRenderObj;

inline constexpr uint32_t kFlickerTableSize = 128;

enum PointLightBehaviour : int32_t { kLightRamp = 1, kLightFlicker = 2 };

// The class members of a light as the script gives them: radii in world
// units, colours 0xRRGGBB, intensities in percent, times in milliseconds.
struct PointLightProperties {
    int32_t iRadiusInner = 0, iRadiusOuter = 0;
    int32_t iColor0 = 0, iColor1 = 0;
    int32_t iIntensity0 = 0, iIntensity1 = 0;
    int32_t iTime0 = -1, iTime1 = -1;
    int32_t iBehavior = 0;
};

struct PointLight {
    // The record's identity.
    IRenderObj* pOwner = nullptr;
    // Where the properties come from; without one the record keeps its values.
    TOK::GameObject* pObject = nullptr;
    int32_t iTime0 = -1, iTime1 = -1;
    std::array<float, 3> colour0{}, colour1{};
    float fInnerRadius = 0.0f, fOuterRadius = 0.05f;
    float fInverseWidth = 20.0f;
    float fInversePeriod = 0.0f;
    BAS::Point position;
    float fBrightness = 0.0f;
    bool bGameTime = true;
    std::array<float, 3> positionMetres{};
    std::array<float, 3> current{};
    int32_t iBehaviour = 0;

    // From the object's class at the object's own clock time.
    void ReadProperties();
    void SetProperties(const PointLightProperties& properties, const BAS::Point& pos, bool bUsesGameTime);
    void Animate(int32_t tGame, int32_t tReal);
    // Neither time unset and the two different; colour1 then holds the
    // difference to colour0.
    bool HasWindow() const;
};

// 128 values r / 1024 from the low 10 bits of the runtime generator's next
// values, as it stands on the calling thread.
void BuildFlickerTable();
const std::array<float, kFlickerTableSize>& FlickerValues();

} // namespace GFX
