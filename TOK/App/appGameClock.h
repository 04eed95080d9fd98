#pragma once
// The session's clock block: game, animation, local and script time in
// milliseconds with the speeds and pauses that scale them. Plain data with
// the arithmetic of its speeds; the session drives it and calls the scripts.
#include <cstdint>

namespace TOK {

struct GameClock {
    static constexpr int32_t kNormalSpeed = 1000;
    static constexpr int32_t kMinSpeed = 100;
    static constexpr int32_t kMaxSpeed = 100000;
    static constexpr int32_t kNormalAnimFactor = 10000;
    static constexpr int32_t kMinAnimFactor = 1;
    static constexpr int32_t kMaxAnimFactor = 1000000000;

    int32_t iGameTime = 0;
    uint32_t uRealTick = 0;
    int32_t iScriptRealTime = 0;
    int32_t iAnimTime = 0;
    int32_t iLocalTime = 0;
    int32_t iSpeed = 0;
    int32_t iAnimFactor = 0;
    int32_t iAnimBase = 0;
    bool bPaused = false;
    bool bLocalPaused = false;
    bool bAnimPaused = false;
    int32_t iTimeStepOverride = 0;

    // A fresh mission: times 0, pauses off, normal speeds; the animation
    // base keeps its value.
    void Reset(uint32_t uRealTick, int32_t iScriptRealTime);

    int32_t SpeedUp();
    int32_t SpeedDown();
    void ToggleHighSpeed();
    void ToggleSpeed();
    void SetSpeed(int32_t iValue);
    // The scaled time goes on from where it stands: the raw time takes the
    // scaled value before the factor changes.
    void SetAnimFactor(int32_t iValue);
    int32_t GetAnimTime() const;
};

} // namespace TOK
