#pragma once
// The look of a realm's scene. Every number is a timed transition so that
// scripts can fade weather and daylight while the renderer reads a smooth
// value each frame. Scripts change it under the game lock and the renderer
// reads it outside, so every access outside Persist and the constructors
// holds m_lock.
#include <cstdint>
#include <string>

#include "BAS/Core/crCriticalSection.h"
#include "BAS/Files/psPersistStream.h"

namespace TOK {

// A value moving from `from` to `to` between two game times in milliseconds.
struct Transition {
    int32_t from = 0;
    int32_t to = 0;
    int32_t tStart = 0;
    int32_t tEnd = 0;

    static Transition At(int32_t iValue) { return {iValue, iValue, 0, 0}; }
    bool operator==(const Transition&) const = default;
};

int32_t TransitionValue(const Transition& transition, int32_t tNow);
// Starts a move from the value at tNow to the new value over the duration;
// with no duration, or a negative one, the value is set at once.
void SetTransition(Transition& transition, int32_t iValue, int32_t tNow, int32_t tDuration);

// Channels 0..255.
struct ColourTransition {
    Transition red, green, blue, alpha;

    // Every channel at once, from alpha, red, green, blue of 0xAARRGGBB.
    static ColourTransition At(uint32_t uArgb);
    bool operator==(const ColourTransition&) const = default;
};

// Each channel of 0xAARRGGBB as SetTransition, in the order red, green, blue, alpha.
void StartColorTransition(ColourTransition& colour, uint32_t uArgb, int32_t tNow, int32_t tDuration);
// 0xAARRGGBB at tNow; alpha is shifted unmasked.
uint32_t TransitionColor(const ColourTransition& colour, int32_t tNow);

// The renderer's engine variables that a new realm's scene starts from
// (distances in metres, angles in degrees, colours 0xAARRGGBB).
struct RendererSceneValues {
    int32_t iFogStart;
    int32_t iFogEnd;
    int32_t iFarZ;
    int32_t iShadowDarkness;
    int32_t iSunWidthAngle;
    int32_t iSunHeightAngle;
    uint32_t uFogColor;
    uint32_t uSunColor;
    uint32_t uSunBackColor;
    uint32_t uSkyColor;
    std::string strSkybox;
};

class SceneParams : public BAS::IPersistent {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("sprm");
    // A loaded cubemap's switch time: reached by every frame.
    static constexpr int32_t kSwitchAtOnce = INT32_MIN;

    // What a save fills: every transition 0, colours 255, no texts.
    SceneParams();
    // A new realm's scene: the defaults, then the renderer's values when a
    // renderer exists.
    explicit SceneParams(const RendererSceneValues* pRenderer);

    void Persist(BAS::IPersistStream& stream) override;
    uint32_t GetPersistId() override { return kPersistId; }

    void SetSkybox(const std::string& strName, int32_t tTransition);
    // The switch happens half the duration from now.
    void SetCubemap(const std::string& strName, int32_t tNow, int32_t tDuration);
    // The renderer's per-frame steps: a changed skybox with its transition
    // time, and the cubemap once its switch time is reached; each clears its
    // flag when it answers true.
    bool TakeSkyboxChange(std::string& strName, int32_t& tTransition);
    bool TakeCubemapSwitch(int32_t tNow, std::string& strName);

    Transition m_fogStart;
    Transition m_fogEnd;
    Transition m_farPlane;
    Transition m_shadowDarkness;
    Transition m_sunWidthAngle;
    Transition m_sunHeightAngle;
    Transition m_heightFogStart;
    Transition m_heightFogEnd;
    Transition m_heightFogDensity;
    Transition m_postProcessing[4];
    Transition m_shaderDebug[4];
    ColourTransition m_fogColor;
    ColourTransition m_sunColor;
    ColourTransition m_sunBackColor;
    ColourTransition m_skyColor;
    ColourTransition m_heightFogColor;
    std::string m_strSkybox;
    int32_t m_tSkyboxTransition = 0;
    bool m_bSkyboxChanged = false;
    std::string m_strCubemap;
    int32_t m_tCubemapSwitch = 0;
    BAS::CriticalSection m_lock;
};

} // namespace TOK
