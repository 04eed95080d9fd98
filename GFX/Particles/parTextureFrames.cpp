/*
 * Turns a step number into a column and row of the emitter's texture grid and stores them in the
 * particle. One behaviour does this once at birth, from a random draw or a counter its births
 * share; the other does it during life, from the particle's age. Both take the grid from the
 * emitter's render description and leave the particle's frame alone when the grid is empty.
 */
#include "GFX/Particles/parTextureFrames.h"

#include <algorithm>

#include "GFX/Particles/parDraws.h"
#include "GFX/Particles/parEmitterRenderDesc.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Particles/parTickConstants.h"

namespace GFX::Particles {

namespace {

void ReadFrameMode(BAS::IXmlElement* pElement, int32_t& iMode)
{
    // Any other element leaves iMode as it was, so it cannot reset a mode already read to random.
    if (!IsProperty(pElement, "my:texture-anim"))
        return;
    std::string strText;
    ReadText(pElement, "my:texture-anim", strText);
    iMode = FrameModeOf(strText);
}

// Frame k of the grid: column k mod frames x, row k / frames x; an index
// past the grid wraps. A grid without frames is never divided by.
void ShowFrame(Particle& particle, const EmitterRenderDesc* pDesc, int64_t k)
{
    if (!pDesc || pDesc->m_iFramesX < 1 || pDesc->m_iFramesY < 1)
        return;
    const int64_t x = pDesc->m_iFramesX;
    const int64_t n = x * pDesc->m_iFramesY;
    // On a grid of 4 x 2, k = 6 gives column 2, row 1, and k = 9 wraps to 1, giving column 1, row
    // 0.
    k = CycleFrame(k, n);
    particle.m_nFrameX = static_cast<int8_t>(k % x);
    particle.m_nFrameY = static_cast<int8_t>(k / x);
}

int64_t FrameCount(const EmitterRenderDesc* pDesc)
{
    // Each side is raised to 0 before multiplying, since two negative sides would otherwise give a
    // positive count. The product is 64-bit, so it cannot overflow.
    return pDesc ? int64_t{std::max(pDesc->m_iFramesX, 0)} * std::max(pDesc->m_iFramesY, 0) : 0;
}

int64_t RandomFrame(int64_t n)
{
    return GetParticleDrawSource().Range(0, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
}

} // namespace

int32_t FrameModeOf(const std::string& strText)
{
    if (strText == "cycle")
        return fmCycle;
    if (strText == "pingpong")
        return fmPingPong;
    if (strText == "cycleonce")
        return fmCycleOnce;
    return fmRandom;
}

int64_t CycleFrame(int64_t i, int64_t n)
{
    if (n <= 0)
        return 0;
    // The remainder takes the sign of i, so step -1 of 4 frames gives -1 and is moved up to 3.
    const int64_t k = i % n;
    return k < 0 ? k + n : k;
}

int64_t PingPongFrame(int64_t i, int64_t n)
{
    const int64_t iPeriod = 2 * n - 2;
    if (iPeriod <= 0)
        return 0;
    // With n = 4 the period is 6 and the steps show 0, 1, 2, 3, 2, 1: step 4 is past the last
    // frame and folds back to 6 - 4 = 2.
    const int64_t k = CycleFrame(i, iPeriod);
    return k >= n ? iPeriod - k : k;
}

void TexturePickFrame::CopyFrom(const Behavior& source)
{
    BehaviorWith::CopyFrom(source);
    // The counter lives outside the settings, so it is copied separately; a source of another type
    // leaves it unchanged.
    if (const auto* pOther = dynamic_cast<const TexturePickFrame*>(&source))
        m_uCounter = pOther->m_uCounter;
}

void TexturePickFrame::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFrameMode(pElement, m_settings.iMode);
}

// "cycleonce" leaves the frame at (0, 0).
void TexturePickFrame::OnBirth(Particle& particle, int32_t, std::vector<Particle>&, Behavior* pEmitter)
{
    const EmitterRenderDesc* pDesc = pEmitter ? pEmitter->GetRenderDesc() : nullptr;
    const int64_t n = FrameCount(pDesc);
    if (n == 0)
        return;
    switch (m_settings.iMode) {
    case fmRandom: ShowFrame(particle, pDesc, RandomFrame(n)); break;
    case fmCycle:
        ShowFrame(particle, pDesc, m_uCounter);
        // Kept below n, because a counter left to wrap at 32 bits would jump in the cycle whenever
        // n is not a power of two.
        m_uCounter = static_cast<uint32_t>((int64_t{m_uCounter} + 1) % n);
        break;
    case fmPingPong:
        ShowFrame(particle, pDesc, PingPongFrame(m_uCounter, n));
        // Kept within the period, so the sequence never jumps where the counter would wrap.
        m_uCounter = static_cast<uint32_t>((int64_t{m_uCounter} + 1) % std::max<int64_t>(2 * n - 2, 1));
        break;
    default: break;
    }
}

void TextureAnimate::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFrameMode(pElement, m_settings.iMode);
    ReadInt(pElement, "my:texture-fps", m_settings.iFramesPerSecond);
}

// Works only in the ticks in which the particle enters a new frame time.
void TextureAnimate::Apply(Particle& particle, int32_t, RenderObj& system)
{
    const int64_t iFps = m_settings.iFramesPerSecond;
    const int64_t F = GetTicksPerSecond();
    const int64_t A = particle.m_nAge;
    const int64_t i = iFps * A / F;
    // At 4 frames and 8 ticks per second, age 1 gives 0 both times and returns, while age 2 gives
    // 1 against 0 and shows a frame. In random mode this also limits the draws to one per frame
    // time.
    if (i == iFps * (A - 1) / F)
        return;
    if (particle.m_nEmitter < 0 || particle.m_nEmitter >= system.GetBehaviorCount())
        return;
    const EmitterRenderDesc* pDesc = system.GetBehavior(particle.m_nEmitter)->GetRenderDesc();
    const int64_t n = FrameCount(pDesc);
    if (n == 0)
        return;
    switch (m_settings.iMode) {
    case fmCycle: ShowFrame(particle, pDesc, i); break;
    case fmPingPong: ShowFrame(particle, pDesc, PingPongFrame(i, n)); break;
    // Holds the last frame once the steps run out; the other modes go on for the whole life.
    case fmCycleOnce: ShowFrame(particle, pDesc, std::clamp<int64_t>(i, 0, n - 1)); break;
    default: ShowFrame(particle, pDesc, RandomFrame(n)); break;
    }
}

} // namespace GFX::Particles
