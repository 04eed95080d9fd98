/*
 * Evaluates a scene's timed transitions at one moment and spreads the results over the render
 * context, the camera, the clear colour, the sky and the terrain's water. ApplySceneParameters
 * holds the scene's lock throughout and compares the height fog with what the context still holds
 * before overwriting it. The far distance it scales along with the fog also becomes the camera's
 * far plane. SceneDefaultsFromVariables only packs the current engine variables into one value.
 */
#include "GFX/Engine/reSceneParameters.h"

#include <cmath>
#include <numbers>
#include <string>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/gfxTransform.h"
#include "GFX/Device/reRenderContext.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxSkyCylinder.h"
#include "GFX/Terrain/trQuadTreeVars.h"
#include "GFX/Terrain/trTerrainRenderer.h"

namespace GFX {

namespace {

// Exactly 1/8192, matching the modulo applied to the animation time.
constexpr float kShaderTimeScale = 0.0001220703125f;

// Scene values are whole numbers, so fractions are held in hundredths: 40 comes out as 0.4.
float Hundredths(const TOK::Transition& transition, int32_t t)
{
    return static_cast<float>(TOK::TransitionValue(transition, t)) * 0.01f;
}

// A disabled colour is written as 0 rather than skipped, so the context doesn't keep the previous
// one.
D3DXVECTOR4 ColourOf(const TOK::ColourTransition& colour, int32_t t, bool bDisabled)
{
    return ColourToVector(bDisabled ? 0u : TransitionColor(colour, t));
}

D3DXVECTOR4 Difference(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

void UpdateCameraProjection(CameraParams& camera, float fFar, int32_t iWidth, int32_t iHeight)
{
    camera.fFar = fFar;
    camera.fNear = g_varNearZ.Get();
    camera.fFovX = g_varFovAngle.Get() * std::numbers::pi_v<float> / 180.0f;
    // A window of no size would give NaN matrices: the last aspect stays.
    if (iWidth > 0 && iHeight > 0)
        camera.fAspect = static_cast<float>(iWidth) / static_cast<float>(iHeight);
    // The vertical angle follows from the horizontal one: 90 degrees at an aspect of 2 gives 2 *
    // atan(1 / 2), about 53.1 degrees. The aspect must be set before this line, and the matrices
    // are updated once all fields are in place.
    camera.fFovY = 2.0f * std::atan(std::tan(camera.fFovX / 2.0f) / camera.fAspect);
    camera.UpdateMatrices();
}

} // namespace

TOK::RendererSceneValues SceneDefaultsFromVariables()
{
    // The values are matched by position, so their order must follow the fields of
    // RendererSceneValues.
    return {g_varFogStart.Get(),
            g_varFogEnd.Get(),
            g_varFarZ.Get(),
            g_varShadowDarkness.Get(),
            g_varSunWidthAngle.Get(),
            g_varSunHeightAngle.Get(),
            static_cast<uint32_t>(g_varFogColor.Get()),
            static_cast<uint32_t>(g_varSunColor.Get()),
            static_cast<uint32_t>(g_varSunBackColor.Get()),
            static_cast<uint32_t>(g_varSkyColor.Get()),
            g_varSkybox.Get()};
}

bool ApplySceneParameters(TOK::SceneParams& scene, int32_t t, SceneFrameTargets& targets)
{
    RenderContext& context = targets.context;
    BAS::ScopedLock lock(&scene.m_lock);
    const float fHeightFogStart = Hundredths(scene.m_heightFogStart, t);
    const float fHeightFogEnd = Hundredths(scene.m_heightFogEnd, t);
    const float fHeightFogDensity = Hundredths(scene.m_heightFogDensity, t);
    // Must run before the SetScalar calls below, which would make both sides equal. The height
    // fog's colour takes no part in the answer.
    const bool bHeightFogChanged = context.GetScalar(kScHeightFogEnd) != fHeightFogEnd ||
                                   context.GetScalar(kScHeightFogStart) != fHeightFogStart ||
                                   context.GetScalar(kScHeightFogDensity) != fHeightFogDensity;

    // The modifier counts in ten-thousandths. One factor scales fog start, fog end and far plane,
    // so their proportions hold: at 5000 a far plane of 1000 becomes 500.
    const float k = g_varDistanceModifier.Get() * 0.0001f;
    context.SetScalar(kScFogStart, static_cast<float>(TOK::TransitionValue(scene.m_fogStart, t)) * k);
    context.SetScalar(kScFogEnd, static_cast<float>(TOK::TransitionValue(scene.m_fogEnd, t)) * k);
    const float fFar = static_cast<float>(TOK::TransitionValue(scene.m_farPlane, t)) * k;
    context.SetScalar(kScFarZ, fFar);
    // Runs from 0 up to just under 1 and starts over every 8192 ms: 12288 leaves 4096, which gives
    // 0.5.
    context.SetScalar(kScTime, static_cast<float>(targets.iAnimTime % 8192) * kShaderTimeScale);
    context.SetScalar(kScShadowDarkness, Hundredths(scene.m_shadowDarkness, t));
    const uint32_t uFogColour = TransitionColor(scene.m_fogColor, t);
    context.SetColor(kVecFogColor, uFogColour);
    context.SetScalar(kScHeightFogStart, fHeightFogStart);
    context.SetScalar(kScHeightFogEnd, fHeightFogEnd);
    context.SetScalar(kScHeightFogDensity, fHeightFogDensity);
    context.SetColor(kVecHeightFogColor, TransitionColor(scene.m_heightFogColor, t));
    D3DXVECTOR4 debug;
    float* pDebug[] = {&debug.x, &debug.y, &debug.z, &debug.w};
    for (int i = 0; i < 4; ++i)
        *pDebug[i] = static_cast<float>(TOK::TransitionValue(scene.m_shaderDebug[i], t)) * 0.001f;
    context.SetVector(kVecDebugConst, debug);

    const D3DXVECTOR4 sun = ColourOf(scene.m_sunColor, t, g_varDisableSunColor.Get() != 0);
    const D3DXVECTOR4 sunBack = ColourOf(scene.m_sunBackColor, t, g_varDisableBackColor.Get() != 0);
    const D3DXVECTOR4 sky = ColourOf(scene.m_skyColor, t, g_varDisableSkyColor.Get() != 0);
    context.SetVector(kVecSunColor, sun);
    context.SetVector(kVecSunBackColor, sunBack);
    context.SetVector(kVecSkyColor, sky);
    // The sun is doubled before the sky is taken off, the back colour below is not: a sun channel
    // of 0.5 and a sky channel of 0.25 give 0.75. Nothing is clamped here, so a channel can be
    // negative.
    context.SetVector(kVecSunRealColor, Difference({sun.x * 2, sun.y * 2, sun.z * 2, sun.w * 2}, sky));
    context.SetVector(kVecSunRealBackColor, Difference(sunBack, sky));
    context.SetVector(kVecSunDirWorld,
                      SunDirectionFromAngles(static_cast<float>(TOK::TransitionValue(scene.m_sunWidthAngle, t)) * 0.001f,
                                             static_cast<float>(TOK::TransitionValue(scene.m_sunHeightAngle, t)) * 0.001f));

    // Clearing to the fog's colour lets areas where nothing is drawn blend with the fog.
    if (targets.pDevice)
        targets.pDevice->SetClearColour(uFogColour);
    if (targets.pCamera)
        UpdateCameraProjection(*targets.pCamera, fFar, targets.iWidth, targets.iHeight);
    // The sky takes the new name and clears the mark; until there is a sky the mark stays.
    std::string strSky;
    int32_t tSkyFade = 0;
    if (SkyCylinder* pSky = GetSky(); pSky && scene.TakeSkyboxChange(strSky, tSkyFade)) {
        pSky->SetSky(strSky, tSkyFade);
        // The change can be taken only once, so the water has to get the same name and fade here.
        if (targets.pTerrain) targets.pTerrain->SetWaterTexture(strSky, tSkyFade);
    }
    // Zero means no switch is pending; resetting it makes the switch happen once.
    if (scene.m_tCubemapSwitch != 0 && t >= scene.m_tCubemapSwitch) {
        context.SetEnvTexture(scene.m_strCubemap);
        scene.m_tCubemapSwitch = 0;
    }
    return bHeightFogChanged;
}

} // namespace GFX
