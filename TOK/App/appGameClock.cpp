/*
 * Does the integer arithmetic for the clock's speeds and the scaled animation time; nothing here
 * advances time by itself.
 */
#include "TOK/App/appGameClock.h"

#include <algorithm>

#include "BAS/Core/crIntWrap.h"

namespace TOK {

namespace {

int32_t ClampSpeed(int32_t iValue)
{
    return std::clamp(iValue, GameClock::kMinSpeed, GameClock::kMaxSpeed);
}

// The product wraps in 32 bits and the quotient truncates.
int32_t ScaleSpeed(int32_t iSpeed, int32_t iPerMille)
{
    // A speed of 1000 goes up to 1200, and from there down to 960, so one step each way does not
    // return to the start.
    return ClampSpeed(BAS::Mul32(iSpeed, iPerMille) / 1000);
}

} // namespace

void GameClock::Reset(uint32_t uTick, int32_t iScriptTime)
{
    uRealTick = uTick;
    iGameTime = iAnimTime = iLocalTime = 0;
    bPaused = bLocalPaused = bAnimPaused = false;
    iTimeStepOverride = 0;
    iScriptRealTime = iScriptTime;
    iSpeed = kNormalSpeed;
    iAnimFactor = kNormalAnimFactor;
}

int32_t GameClock::SpeedUp()
{
    return iSpeed = ScaleSpeed(iSpeed, 1200);
}

int32_t GameClock::SpeedDown()
{
    return iSpeed = ScaleSpeed(iSpeed, 800);
}

void GameClock::ToggleHighSpeed()
{
    // From 500 this goes to 10000, while ToggleSpeed goes to 1000.
    iSpeed = iSpeed <= kNormalSpeed ? 10000 : kNormalSpeed;
}

void GameClock::ToggleSpeed()
{
    iSpeed = iSpeed != kNormalSpeed ? kNormalSpeed : 3000;
}

void GameClock::SetSpeed(int32_t iValue)
{
    iSpeed = ClampSpeed(iValue);
}

void GameClock::SetAnimFactor(int32_t iValue)
{
    iAnimTime = GetAnimTime();
    // The base can stay stale at the normal factor, because GetAnimTime does not read it then.
    if (iValue != kNormalAnimFactor)
        iAnimBase = iAnimTime;
    iAnimFactor = std::clamp(iValue, kMinAnimFactor, kMaxAnimFactor);
}

int32_t GameClock::GetAnimTime() const
{
    if (iAnimFactor == kNormalAnimFactor)
        return iAnimTime;
    // Only the time since the base is scaled: base 500, raw time 800 and factor 20000 give 500 +
    // 300 * 2 = 1100.
    const int32_t iRun = BAS::Sub32(iAnimTime, iAnimBase);
    return BAS::Add32(iAnimBase, BAS::Mul32(iRun, iAnimFactor) / kNormalAnimFactor);
}

} // namespace TOK
