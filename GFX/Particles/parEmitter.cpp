/*
 * Makes new particles at a steady rate and gives them their starting values. Parse and FinishParse
 * fill and limit the settings, and SetTransform derives the world position and a distance factor.
 * Emit asks CountEmission for a number, which first lets UpdateRate work detail and distance into
 * the rate; Emit then appends that many particles, initialises them and hands them to the owner's
 * birth behaviours. CountEmission moves a carried fraction on at the start of a second, so it must
 * run once per tick, with the tick number rising by one.
 */
#include "GFX/Particles/parEmitter.h"

#include <algorithm>
#include <cmath>

#include "BAS/Core/crDebug.h"
#include "BAS/Data/dtXMLParser.h"
#include "GFX/Particles/parEngineVars.h"
#include "GFX/Particles/parManager.h"
#include "GFX/Particles/parReaders.h"
#include "GFX/Particles/parRenderObj.h"
#include "GFX/Particles/parTickConstants.h"

namespace GFX::Particles {

namespace {

constexpr int32_t kDrawBits = 20;
constexpr int32_t kDrawRange = 1 << kDrawBits;
// Above this many particles alive at once the detail setting thins the rate.
constexpr int64_t kSteadyParticles = 12;
constexpr int32_t kMaxFrames = 127;
constexpr int32_t kMaxDrawOrder = 10;

// Range(0, 2^20) is Next() modulo 2^20 and Next() is never negative, so the
// mask draws the same numbers without a 64-bit division per draw.
int32_t Draw(BAS::RandomGenMercenneTwister& random)
{
    return random.Next() & (kDrawRange - 1);
}

float DrawUnit(BAS::RandomGenMercenneTwister& random)
{
    return static_cast<float>(Draw(random)) / static_cast<float>(kDrawRange);
}

// lo + (hi - lo) x r / 2^20 in 64 bits, truncated toward zero.
int32_t DrawBetween(BAS::RandomGenMercenneTwister& random, int32_t iLo, int32_t iHi)
{
    const int64_t iSpan = int64_t{iHi} - iLo;
    // The upper end is not reached when the ends differ: alpha 0 to 255 gives at most 254. Equal
    // ends still use up a draw.
    return static_cast<int32_t>(iLo + iSpan * Draw(random) / kDrawRange);
}

void ReadTicksRange(BAS::IXmlElement* pElement, const char* szKey, int32_t& iMin, int32_t& iMax)
{
    if (!IsProperty(pElement, szKey))
        return;
    // The element gives seconds; the emitter keeps ticks, the unit in which a particle's lifetime
    // is counted.
    iMin = SecondsToTicks(pElement->GetAttrFloat(BAS::StringKey("my:min")));
    iMax = SecondsToTicks(pElement->GetAttrFloat(BAS::StringKey("my:max")));
}

void ReadIntRange(BAS::IXmlElement* pElement, const char* szKey, int32_t& iMin, int32_t& iMax)
{
    if (!IsProperty(pElement, szKey))
        return;
    iMin = pElement->GetAttrInt(BAS::StringKey("my:min"));
    iMax = pElement->GetAttrInt(BAS::StringKey("my:max"));
}

void ReadBlendMode(BAS::IXmlElement* pElement, uint32_t& uMode)
{
    // A name that matches none of the cases leaves uMode as it was.
    std::string strShader;
    ReadText(pElement, "my:shader", strShader);
    if (strShader == "add")
        uMode = bmAdd;
    else if (strShader == "blend")
        uMode = bmBlend;
    else if (strShader == "blend-and-add")
        uMode = bmBlendAndAdd;
    else if (strShader == "overlay")
        uMode = bmOverlay;
}

} // namespace

PlainEmitter::PlainEmitter()
{
    D3DXMatrixIdentity(&m_world);
}

void PlainEmitter::CopyFrom(const Behavior& source)
{
    // The base part is copied from a behaviour of another type too; the rest needs a PlainEmitter
    // as source.
    CopyBaseFrom(source);
    const auto* pOther = dynamic_cast<const PlainEmitter*>(&source);
    if (!pOther)
        return;
    m_bEnabled = pOther->m_bEnabled;
    m_iMaxLiveCount = pOther->m_iMaxLiveCount;
    m_fPartsPerSecond = pOther->m_fPartsPerSecond;
    // Must travel with m_iDetailSeen: UpdateRate works the effective rate out again only when the
    // detail differs, so a copied detail without its rate would leave the copy with a wrong one.
    m_fEffectiveRate = pOther->m_fEffectiveRate;
    m_iDetailSeen = pOther->m_iDetailSeen;
    m_fLodModifier = pOther->m_fLodModifier;
    m_iWholePerSecond = pOther->m_iWholePerSecond;
    m_fFractionPerSecond = pOther->m_fFractionPerSecond;
    m_fFractionAccumulator = pOther->m_fFractionAccumulator;
    m_iLifetimeMin = pOther->m_iLifetimeMin;
    m_iLifetimeMax = pOther->m_iLifetimeMax;
    m_vPos = pOther->m_vPos;
    m_fSizeMin = pOther->m_fSizeMin;
    m_fSizeMax = pOther->m_fSizeMax;
    m_iAlphaMin = pOther->m_iAlphaMin;
    m_iAlphaMax = pOther->m_iAlphaMax;
    m_fAngleMin = pOther->m_fAngleMin;
    m_fAngleMax = pOther->m_fAngleMax;
    m_renderDesc = pOther->m_renderDesc;
}

void PlainEmitter::Parse(BAS::IXmlElement* pElement)
{
    Behavior::Parse(pElement);
    ReadFlag(pElement, "my:enabled", m_bEnabled);
    ReadInt(pElement, "my:max-live-count", m_iMaxLiveCount);
    ReadFloat(pElement, "my:parts-per-sec", m_fPartsPerSecond);
    ReadTicksRange(pElement, "my:lifetime", m_iLifetimeMin, m_iLifetimeMax);
    ReadVector(pElement, "my:pos", m_vPos);
    ReadRange(pElement, "my:size", m_fSizeMin, m_fSizeMax);
    ReadIntRange(pElement, "my:alpha", m_iAlphaMin, m_iAlphaMax);
    ReadRange(pElement, "my:start-angle", m_fAngleMin, m_fAngleMax);
    ReadText(pElement, "my:texture", m_renderDesc.m_strTexture);
    ReadText(pElement, "my:normalmap", m_renderDesc.m_strNormalMap);
    ReadBlendMode(pElement, m_renderDesc.m_uBlendMode);
    ReadInt(pElement, "my:tex-frames-x", m_renderDesc.m_iFramesX);
    ReadInt(pElement, "my:tex-frames-y", m_renderDesc.m_iFramesY);
    ReadFlag(pElement, "my:global", m_renderDesc.m_bGlobal);
    ReadInt(pElement, "my:draw-order", m_renderDesc.m_iDrawOrder);
    ReadFloat(pElement, "my:lod-modifier", m_fLodModifier);
    ReadFlag(pElement, "my:view-dependent-opacity", m_renderDesc.m_bViewDependentOpacity);
}

void PlainEmitter::FinishParse()
{
    UpdateRate();
    // Reported but not cut: the room check in Emit is what holds this limit.
    if (m_iMaxLiveCount > kMaxParticlesPerSystem)
        BAS_LOG(BAS::g_catDebug, "Emitter max live count %d is above %d; no system holds more particles",
                m_iMaxLiveCount, kMaxParticlesPerSystem);
    m_iMaxLiveCount = std::max(m_iMaxLiveCount, 0);
    m_fPartsPerSecond = std::max(m_fPartsPerSecond, 0.0f);
    m_iLifetimeMin = std::max(m_iLifetimeMin, 0);
    m_iLifetimeMax = std::max(m_iLifetimeMax, 0);
    m_fSizeMin = std::max(m_fSizeMin, 0.0f);
    m_fSizeMax = std::max(m_fSizeMax, 0.0f);
    m_iAlphaMin = std::clamp(m_iAlphaMin, 0, 255);
    m_iAlphaMax = std::clamp(m_iAlphaMax, 0, 255);
    // With the modifier in 0 .. 1 the scale 1 - (1 - factor) x modifier stays in 0 .. 1 as well,
    // so distance can thin the rate but not raise it.
    m_fLodModifier = std::clamp(m_fLodModifier, 0.0f, 1.0f);
    m_renderDesc.m_iDrawOrder = std::clamp(m_renderDesc.m_iDrawOrder, 0, kMaxDrawOrder);
    // Frames are 8-bit in the particle and later divide texture coordinates.
    m_renderDesc.m_iFramesX = std::clamp(m_renderDesc.m_iFramesX, 1, kMaxFrames);
    m_renderDesc.m_iFramesY = std::clamp(m_renderDesc.m_iFramesY, 1, kMaxFrames);
    // Agrees with the identity world matrix of the constructor until SetTransform supplies a real
    // one.
    m_vWorldPos = m_vPos;
}

void PlainEmitter::SplitRate(float fRate)
{
    // A rate of 12.25 splits into 12 whole particles and a fraction of 0.25 per second. The
    // accumulator restarts at 0.25, so a carry from before is dropped.
    const float fWhole = std::floor(fRate);
    m_iWholePerSecond = SaturateToInt(fWhole);
    m_fFractionPerSecond = fRate - fWhole;
    m_fFractionAccumulator = m_fFractionPerSecond;
}

void PlainEmitter::UpdateRate()
{
    const int32_t iDetail = GetParticleDetail();
    if (iDetail != m_iDetailSeen) {
        m_iDetailSeen = iDetail;
        const int64_t F = GetTicksPerSecond();
        float fRate = m_fPartsPerSecond;
        // Lifetime x rate / F estimates how many particles live at once. With 25 ticks per second,
        // a lifetime of 50 ticks and 40 particles per second that is 80, above 12, so the detail
        // applies: 50 gives 20 per second, while 10 would give 4 and is lifted to the floor of 25
        // x 12 / 50 = 6.
        if (m_iLifetimeMax != 0 && static_cast<float>(m_iLifetimeMax) * m_fPartsPerSecond / static_cast<float>(F) >
                                       static_cast<float>(kSteadyParticles)) {
            const float fFloor = static_cast<float>(F * kSteadyParticles / m_iLifetimeMax);
            fRate = std::max(static_cast<float>(iDetail) * m_fPartsPerSecond * 0.01f, fFloor);
        }
        // Kept without the distance scale, so later distance changes start from it and do not
        // compound.
        m_fEffectiveRate = fRate;
        if (m_fLodFactorApplied >= 0)
            fRate = (1.0f - (1.0f - m_fLodFactorApplied) * m_fLodModifier) * fRate;
        SplitRate(fRate);
    }
    // Small moves are passed over because SplitRate restarts the accumulator, and a slowly moving
    // camera would keep resetting the fraction. Arriving at exactly 0 counts however small the
    // move, so the full reduction is reached beyond the far distance.
    const float fDelta = m_fLodFactor - m_fLodFactorApplied;
    if (fDelta > 0.1f || fDelta < -0.1f || (fDelta != 0 && m_fLodFactor == 0) ||
        m_fLodModifier != m_fLodModifierApplied) {
        m_fLodFactorApplied = m_fLodFactor;
        m_fLodModifierApplied = m_fLodModifier;
        // Factor 0.5 and modifier 0.8 give 1 - 0.5 x 0.8 = 0.6 of the effective rate.
        SplitRate((1.0f - (1.0f - m_fLodFactor) * m_fLodModifier) * m_fEffectiveRate);
    }
}

int32_t PlainEmitter::CountEmission(int32_t iElapsedTicks)
{
    UpdateRate();
    const int64_t F = GetTicksPerSecond();
    const int64_t t = iElapsedTicks % F;
    int64_t n = m_iWholePerSecond;
    // Carries the fraction from second to second. With 0.25 the accumulator goes to 0.5, 0.75 and
    // 1 at the starts of three seconds; the rest of the third second then counts with n + 1, and
    // the next start takes it back to 0.25.
    if (m_fFractionAccumulator >= 1.0f) {
        if (t == 0)
            m_fFractionAccumulator = m_fFractionAccumulator - 1.0f + m_fFractionPerSecond;
        else
            n += 1;
    } else if (t == 0) {
        m_fFractionAccumulator += m_fFractionPerSecond;
    }
    // The difference of two running totals spreads n over the second without drift. With F = 10
    // and n = 3, the ticks t = 3, 6 and 9 give one particle each and the others none.
    int64_t iCount = n * (t + 1) / F - n * t / F;
    // A live count already above the maximum makes this negative, which the return raises to 0.
    if (int64_t{m_iLiveCount} + iCount >= m_iMaxLiveCount)
        iCount = int64_t{m_iMaxLiveCount} - m_iLiveCount;
    return static_cast<int32_t>(std::max<int64_t>(iCount, 0));
}

void PlainEmitter::Emit(std::vector<Particle>& particles, int32_t iPhase, int32_t iElapsedTicks)
{
    // Draws come from the manager's generator; without a manager nothing runs.
    if (!m_bEnabled || !g_pParticleManager)
        return;
    // CountEmission limits this emitter's own live count; the room limits the list as a whole,
    // whichever emitter filled it.
    const int64_t iRoom = kMaxParticlesPerSystem - static_cast<int64_t>(particles.size());
    const int32_t iCount = static_cast<int32_t>(std::min<int64_t>(CountEmission(iElapsedTicks), std::max<int64_t>(iRoom, 0)));
    if (iCount == 0)
        return;
    const size_t uFirst = particles.size();
    // Grown once before the loop, since resizing can move the particles and would break the
    // reference handed to the births. For the same reason a birth behaviour must not add to this
    // list.
    particles.resize(uFirst + static_cast<size_t>(iCount));
    BAS::RandomGenMercenneTwister& random = g_pParticleManager->GetRandom();
    const bool bBirths = m_pOwner && m_pOwner->HasBirthBehaviors();
    for (size_t i = uFirst; i < particles.size(); ++i) {
        // Comes before the births, which overwrite parts of this starting state.
        InitParticle(random, particles[i], iPhase, iElapsedTicks);
        if (bBirths)
            m_pOwner->ApplyBirthBehaviors(particles[i], iPhase);
    }
    m_iLiveCount += iCount;
}

inline void PlainEmitter::InitParticle(BAS::RandomGenMercenneTwister& random, Particle& particle, int32_t iPhase,
                                       int32_t iElapsedTicks)
{
    // Index and group are stored in 8 bits, so neither may exceed 127.
    particle.m_nEmitter = static_cast<int8_t>(m_iIndex);
    particle.m_nGroup = static_cast<int8_t>(m_iRenderGroup);
    particle.m_nBirthTick = iElapsedTicks;
    particle.m_uBins = m_uBins;
    particle.m_nFrameX = 0;
    particle.m_nFrameY = 0;
    particle.m_bGlobal = m_renderDesc.m_bGlobal ? 1 : 0;
    // The draws run in the order lifetime, size, alpha, angle; another order would make different
    // particles from the same sequence.
    particle.m_nLifetime = DrawBetween(random, m_iLifetimeMin, m_iLifetimeMax);
    ParticleState& state = particle.m_aState[iPhase];
    // A global particle starts at the transformed position in world space, the others at the
    // emitter's local position.
    state.m_vPos = m_renderDesc.m_bGlobal ? m_vWorldPos : m_vPos;
    state.m_vDir = {0, 0, 1};
    state.m_vVel = {0, 0, 0};
    state.m_fSpin = 0;
    state.m_fSize = m_fSizeMin + (m_fSizeMax - m_fSizeMin) * DrawUnit(random);
    const uint32_t uAlpha = static_cast<uint32_t>(DrawBetween(random, m_iAlphaMin, m_iAlphaMax));
    state.m_uColor = uAlpha << 24 | 0xFFFFFFu;
    state.m_fAngle = m_fAngleMin + (m_fAngleMax - m_fAngleMin) * DrawUnit(random);
    // Both phases start out equal, so neither holds unset values whichever is read first.
    particle.m_aState[1 - iPhase] = state;
    particle.m_uBaseColor = state.m_uColor;
}

void PlainEmitter::SetTransform(const D3DXMATRIX& world, const D3DXMATRIX& view)
{
    m_world = world;
    D3DXVec3TransformCoord(&m_vWorldPos, &m_vPos, &world);
    const auto& V = view.m;
    // Recovers the camera position from the view matrix: the translation row times the transposed
    // rotation, negated. This needs a view without scaling. With no rotation and a translation of
    // (0, 0, 10) the camera stands at (0, 0, -10).
    const D3DXVECTOR3 camera = {-(V[3][0] * V[0][0] + V[3][1] * V[0][1] + V[3][2] * V[0][2]),
                                -(V[3][0] * V[1][0] + V[3][1] * V[1][1] + V[3][2] * V[1][2]),
                                -(V[3][0] * V[2][0] + V[3][1] * V[2][1] + V[3][2] * V[2][2])};
    const float dx = camera.x - m_vWorldPos.x;
    const float dy = camera.y - m_vWorldPos.y;
    const float dz = camera.z - m_vWorldPos.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float fModifier = GetDistanceModifier();
    const float fNear = fModifier * g_varParticleMinLODDistance.Get() * 0.01f;
    const float fFar = g_varParticleMaxLODDistance.Get() * fModifier * 0.01f;
    // Equal distances would divide by zero: the factor then falls at once.
    const float f = fFar > fNear ? (d - fNear) / (fFar - fNear) : (d < fNear ? -1.0f : 1.0f);
    // The factor is 1 up to the near distance, 0 from the far one on and linear between: near 10,
    // far 30 and d = 15 give f = 0.25 and a factor of 0.75. It reaches the rate at the next
    // UpdateRate.
    m_fLodFactor = f < 0 ? 1.0f : 1.0f - std::min(f, 1.0f);
}

int32_t PlainEmitter::GetMaxLifetimeMs() const
{
    // A maximum of 0 leaves no length to convert, so a constant 3 seconds is reported.
    if (m_iLifetimeMax == 0)
        return 3000;
    // 50 ticks at 25 per second give 2000 ms; the product is formed in 64 bits so that long
    // lifetimes do not overflow it.
    return static_cast<int32_t>(int64_t{m_iLifetimeMax} * 1000 / GetTicksPerSecond());
}

} // namespace GFX::Particles
