/*
 * Computes timed fades of numbers and colours, and keeps a scene's set of them together with its
 * skybox and cubemap names. A fade is only four numbers: nothing advances it, and its value is
 * worked out from the time passed in. Skybox and cubemap changes are instead left as pending marks
 * by the setters or by a load, and each is handed over once by the matching Take method. Persist
 * uses one sequence of calls for both reading and writing, so that sequence is the save format.
 */
#include "TOK/World/geSceneParams.h"

#include <algorithm>

#include "TOK/World/geSaveGameVersion.h"
#include "TOK/World/geSerializeString.h"

namespace TOK {

namespace {

BAS::PersistRegistration s_registration(SceneParams::kPersistId, []() -> BAS::IPersistent* { return new SceneParams; });

// The order of these four fields is part of the save format.
void PersistTransition(BAS::IPersistStream& stream, Transition& transition)
{
    stream.Persist(transition.from);
    stream.Persist(transition.to);
    stream.Persist(transition.tStart);
    stream.Persist(transition.tEnd);
}

void PersistColour(BAS::IPersistStream& stream, ColourTransition& colour)
{
    for (Transition* pChannel : {&colour.red, &colour.green, &colour.blue, &colour.alpha})
        PersistTransition(stream, *pChannel);
}

} // namespace

int32_t TransitionValue(const Transition& transition, int32_t tNow)
{
    // Avoids a division by zero. Values set at once have equal times and the same number in both
    // ends, so `from` is the answer.
    if (transition.tStart == transition.tEnd)
        return transition.from;
    int64_t tStart = transition.tStart, tEnd = transition.tEnd;
    // The bounds are sorted because clamp needs the lower one first, and tEnd may be the smaller.
    int64_t t = std::clamp<int64_t>(tNow, std::min(tStart, tEnd), std::max(tStart, tEnd));
    // Two 33-bit spans: their product needs more than 64 bits.
    __int128 iDelta = int64_t(transition.to) - transition.from;
    // Multiplying before dividing keeps the fraction; the other order would give 0 until the end
    // time.
    return static_cast<int32_t>(transition.from + static_cast<int64_t>(iDelta * (t - tStart) / (tEnd - tStart)));
}

void SetTransition(Transition& transition, int32_t iValue, int32_t tNow, int32_t tDuration)
{
    // A negative duration would end before it starts: it applies at once.
    tDuration = std::max(tDuration, 0);
    // A new fade starts from the value shown now, so interrupting one makes no jump: 100 to 200
    // over 1000..3000, redirected to 0 at 1500, goes from 150 to 0.
    int32_t iFrom = tDuration == 0 ? iValue : TransitionValue(transition, tNow);
    transition = {iFrom, iValue, tNow, static_cast<int32_t>(int64_t(tNow) + tDuration)};
}

// Each channel fades on its own from its present value. 0x80FF4000 sets the targets red 255, green
// 64, blue 0 and alpha 128.
void StartColorTransition(ColourTransition& colour, uint32_t uArgb, int32_t tNow, int32_t tDuration)
{
    SetTransition(colour.red, int32_t(uArgb >> 16 & 0xFF), tNow, tDuration);
    SetTransition(colour.green, int32_t(uArgb >> 8 & 0xFF), tNow, tDuration);
    SetTransition(colour.blue, int32_t(uArgb & 0xFF), tNow, tDuration);
    SetTransition(colour.alpha, int32_t(uArgb >> 24 & 0xFF), tNow, tDuration);
}

uint32_t TransitionColor(const ColourTransition& colour, int32_t tNow)
{
    const auto channel = [tNow](const Transition& transition) {
        return static_cast<uint32_t>(TransitionValue(transition, tNow));
    };
    // The masks keep a channel outside 0..255 from spilling into its neighbours. Alpha needs none,
    // as the shift by 24 drops its higher bits.
    return channel(colour.alpha) << 24 | (channel(colour.red) & 0xFF) << 16 | (channel(colour.green) & 0xFF) << 8 |
           (channel(colour.blue) & 0xFF);
}

ColourTransition ColourTransition::At(uint32_t uArgb)
{
    return {Transition::At(int32_t(uArgb >> 16 & 0xFF)), Transition::At(int32_t(uArgb >> 8 & 0xFF)),
            Transition::At(int32_t(uArgb & 0xFF)), Transition::At(int32_t(uArgb >> 24 & 0xFF))};
}

SceneParams::SceneParams()
{
    for (ColourTransition* pColour : {&m_fogColor, &m_sunColor, &m_sunBackColor, &m_skyColor, &m_heightFogColor})
        *pColour = ColourTransition::At(0xFFFFFFFF);
}

SceneParams::SceneParams(const RendererSceneValues* pRenderer) : SceneParams()
{
    m_fogStart = Transition::At(50);
    m_fogEnd = Transition::At(200);
    m_farPlane = Transition::At(500);
    m_shadowDarkness = Transition::At(50);
    m_sunHeightAngle = Transition::At(70000);
    m_heightFogStart = Transition::At(1);
    if (!pRenderer)
        return;
    BAS::ScopedLock lock(&m_lock);
    // Distances are stored times 100 and angles times 1000: 30 metres become 3000, 70 degrees
    // become 70000. Shadow darkness is taken as it is.
    m_fogStart = Transition::At(pRenderer->iFogStart * 100);
    m_fogEnd = Transition::At(pRenderer->iFogEnd * 100);
    m_farPlane = Transition::At(pRenderer->iFarZ * 100);
    m_shadowDarkness = Transition::At(pRenderer->iShadowDarkness);
    m_sunWidthAngle = Transition::At(pRenderer->iSunWidthAngle * 1000);
    m_sunHeightAngle = Transition::At(pRenderer->iSunHeightAngle * 1000);
    m_fogColor = ColourTransition::At(pRenderer->uFogColor);
    m_sunColor = ColourTransition::At(pRenderer->uSunColor);
    m_sunBackColor = ColourTransition::At(pRenderer->uSunBackColor);
    m_skyColor = ColourTransition::At(pRenderer->uSkyColor);
    // Set without m_bSkyboxChanged, so TakeSkyboxChange does not report this starting skybox.
    m_strSkybox = pRenderer->strSkybox;
}

// Reordering or inserting a call shifts everything after it in existing saves; a new field needs a
// version test like the cubemap's.
void SceneParams::Persist(BAS::IPersistStream& stream)
{
    for (Transition* pTransition : {&m_fogStart, &m_fogEnd, &m_farPlane, &m_shadowDarkness, &m_sunWidthAngle,
                                    &m_sunHeightAngle})
        PersistTransition(stream, *pTransition);
    for (Transition& transition : m_postProcessing)
        PersistTransition(stream, transition);
    for (Transition& transition : m_shaderDebug)
        PersistTransition(stream, transition);
    for (ColourTransition* pColour : {&m_fogColor, &m_sunColor, &m_sunBackColor, &m_skyColor})
        PersistColour(stream, *pColour);
    for (Transition* pTransition : {&m_heightFogStart, &m_heightFogEnd, &m_heightFogDensity})
        PersistTransition(stream, *pTransition);
    PersistColour(stream, m_heightFogColor);
    SerializeString(stream, m_strSkybox);
    // A version 1 save holds no cubemap name, and reading one would consume the data that follows.
    if (GetSaveGameVersion() >= 2)
        SerializeString(stream, m_strCubemap);
    // The pending marks are not saved. After a load the skybox is marked as changed with no
    // transition time, so that the next TakeSkyboxChange reports it.
    if (!stream.IsWriting()) {
        m_tSkyboxTransition = 0;
        m_bSkyboxChanged = true;
        // The saved game showed its cubemap; show it again from the first frame.
        m_tCubemapSwitch = m_strCubemap.empty() ? 0 : kSwitchAtOnce;
    }
}

void SceneParams::SetSkybox(const std::string& strName, int32_t tTransition)
{
    BAS::ScopedLock lock(&m_lock);
    m_strSkybox = strName;
    m_tSkyboxTransition = tTransition;
    m_bSkyboxChanged = true;
}

// With tNow 10000 and a duration of 3000 the switch falls at 11500. A second call before then
// replaces both the name and the time.
void SceneParams::SetCubemap(const std::string& strName, int32_t tNow, int32_t tDuration)
{
    BAS::ScopedLock lock(&m_lock);
    m_strCubemap = strName;
    m_tCubemapSwitch = static_cast<int32_t>(int64_t(tNow) + tDuration / 2);
}

// Changes are not queued: after two calls of SetSkybox in between, only the last name is handed
// out. On false the outputs stay untouched.
bool SceneParams::TakeSkyboxChange(std::string& strName, int32_t& tTransition)
{
    BAS::ScopedLock lock(&m_lock);
    if (!m_bSkyboxChanged)
        return false;
    strName = m_strSkybox;
    tTransition = m_tSkyboxTransition;
    m_bSkyboxChanged = false;
    return true;
}

bool SceneParams::TakeCubemapSwitch(int32_t tNow, std::string& strName)
{
    BAS::ScopedLock lock(&m_lock);
    // A switch time of 0 means that nothing is pending. kSwitchAtOnce is below or equal to every
    // tNow, so it passes at the first call.
    if (m_tCubemapSwitch == 0 || tNow < m_tCubemapSwitch)
        return false;
    strName = m_strCubemap;
    m_tCubemapSwitch = 0;
    return true;
}

} // namespace TOK
