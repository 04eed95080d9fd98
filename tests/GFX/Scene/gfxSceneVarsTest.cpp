// Every engine variable of the scene renderer and every persistent camera
// class: each name answers one variable of its type and default, the very
// object its reader reads, and each class code makes its own class.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>

#include "BAS/Files/psPersistStream.h"
#include "GFX/Device/reEngineVars.h"
#include "GFX/Device/reGpuClass.h"
#include "GFX/Engine/reRenderVars.h"
#include "GFX/Scene/gfxCameraVars.h"
#include "GFX/Scene/gfxFlyingCam.h"
#include "GFX/Scene/gfxFrameVars.h"
#include "GFX/Scene/gfxMaxCam.h"
#include "GFX/Scene/gfxRtsCam.h"
#include "GFX/Scene/gfxSceneVars.h"
#include "GFX/Scene/gfxShadowmapVars.h"
#include "GFX/Scene/gfxThirdPersonCam.h"
#include "GFX/Terrain/trQuadTreeVars.h"

using namespace GFX;

namespace {

// One expected variable. The test looks it up by szName, compares its type name with szType, and
// compares its value with dDefault or szText, whichever suits the variable's class.
struct VarRow {
    const char* szName;
    // Compared as text with what TypeName() gives; the rows below use "int", "float" and "str".
    const char* szType;
    // Integers and floats; a text's default is szText.
    double dDefault;
    // The object the renderer reads; null for names it only keeps for scripts.
    const TOK::LuaVar* pRead;
    // Last and defaulted, so that number rows can leave it out. A "str" row must fill it, since
    // its dDefault is never read.
    const char* szText = nullptr;
};

// A new variable needs a row here to be covered, as the loop sees nothing else. The double holds
// each 32-bit integer exactly, so even -16777216, which is the bit pattern 0xFF000000 read as a
// signed number, comes back unchanged.
const VarRow kRows[] = {
    {"gfx.ObjectCull", "int", 0, &g_varObjectCull},
    {"gfx.ObjectBlending", "int", 0, &g_varObjectBlending},
    {"gfx.ZPass", "int", 0, &g_varZPass},
    {"gfx.TreeWind", "int", 1, &g_varTreeWind},
    {"gfx.GrassWind", "int", 1, &g_varGrassWind},
    {"gfx.TreeWindPeriod", "int", 0, &g_varTreeWindPeriod},
    {"gfx.GrassWindPeriod", "int", 0, &g_varGrassWindPeriod},
    {"gfx.WindGameTime", "int", 0, &g_varWindGameTime},
    {"gfx.FadeDistanceModifier", "float", 100.0, &g_varFadeDistanceModifier},
    {"gfx.EnablePostprocess", "int", 0, &g_varEnablePostprocess},
    {"gfx.Wireframe", "int", 0, &g_varWireframe},
    {"gfx.ShowBlockPass", "int", 0, &g_varShowBlockPass},
    {"gfx.ShowCollisionVolumes", "int", 0, &g_varShowCollisionVolumes},
    {"gfx.RenderBSpheres", "int", 0, &g_varRenderBSpheres},
    {"gfx.RenderOBBs", "int", 0, &g_varRenderOBBs},
    {"gfx.DistanceModifier", "float", 100.0, &g_varDistanceModifier},
    {"gfx.MapRenderObjects", "int", 0, &g_varMapRenderObjects},
    {"gfx.ShowSmallObjects", "int", 1, &g_varShowSmallObjects},
    {"gfx.HeightFog", "int", 0, &g_varHeightFog},
    {"gfx.HeightFogThreshold", "int", 0, &g_varHeightFogThreshold},
    {"gfx.UseObjectLOD", "int", 0, &g_varUseObjectLOD},
    {"gfx.LODToleranceObjects", "int", 0, &g_varLODToleranceObjects},
    {"gfx.ObjectLODCapMin", "int", 0, &g_varObjectLODCapMin},
    {"gfx.ObjectLODCapMax", "int", 0, &g_varObjectLODCapMax},
    {"gfx.NewTerrainShadow", "int", 0, &g_varNewTerrainShadow},
    {"gfx.NoAdditionalShadowPrecision", "int", 0, &g_varNoAdditionalShadowPrecision},
    {"gfx.ObjectBillboards", "int", 0, &g_varObjectBillboards},
    {"gfx.MaxInstanceCap", "int", 1, &g_varMaxInstanceCap},
    {"gfx.RenderTerrainCursor", "int", 0, &g_varRenderTerrainCursor},
    {"gfx.RenderSingleTriangle", "int", 0, &g_varRenderSingleTriangle},
    {"gfx.SunHeightAngle", "int", 90, &g_varSunHeightAngle},
    {"gfx.SunWidthAngle", "int", 0, &g_varSunWidthAngle},
    {"gfx.FogStart", "int", 100, &g_varFogStart},
    {"gfx.FogEnd", "int", 200, &g_varFogEnd},
    {"gfx.FarZ", "int", 1000, &g_varFarZ},
    {"gfx.NearZ", "float", 1.0, &g_varNearZ},
    {"gfx.FovAngle", "float", 90.0, &g_varFovAngle},
    {"gfx.SunColor", "int", -16777216, &g_varSunColor},
    {"gfx.SunBackColor", "int", -16777216, &g_varSunBackColor},
    {"gfx.SkyColor", "int", -16777216, &g_varSkyColor},
    {"gfx.FogColor", "int", -16777216, &g_varFogColor},
    {"gfx.ShadowDarkness", "int", 40, &g_varShadowDarkness},
    {"gfx.Skybox", "str", 0, &g_varSkybox, "terrain/sky/mountain/morning"},
    {"CameraMAXCenterDist", "float", 30.0, &g_varCameraMaxCenterDist},
    {"const.CameraRTSPrecisionMove", "float", 100.0, &g_varCameraRTSPrecisionMove},
    {"const.CameraRTSPrecisionRotate", "float", 100.0, &g_varCameraRTSPrecisionRotate},
    {"const.CameraRTSPrecisionHeight", "float", 100.0, &g_varCameraRTSPrecisionHeight},
    {"const.CameraRTSZoomingMode", "int", 0, &g_varCameraRTSZoomingMode},
    {"const.EditorCameraBorder", "int", 10, &g_varEditorCameraBorder},
    {"const.GameCameraBorder", "int", 150, &g_varGameCameraBorder},
    {"gfx.FlyCameraSpeed", "float", 100.0, &g_varFlyCameraSpeed},
    {"gfx.FlyCameraScrollSpeed", "float", 8.0, &g_varFlyCameraScrollSpeed},
    {"gfx.MaxCameraSpeed", "float", 100.0, nullptr},
    {"gfx.MaxCameraScrollSpeed", "float", 8.0, nullptr},
    {"gfx.RenderStatistics", "int", 0, nullptr},
    {"gfx.CountPointLights", "int", 0, nullptr},
    {"gfx.ShowSpots", "int", 0, nullptr},
    {"gfx.ShowDebugInfo", "int", 0, nullptr},
    // The frame's own.
    {"gfx.RenderWater", "int", 1, &g_varRenderWater},
    {"gfx.RenderTerrain", "int", 1, &g_varRenderTerrain},
    {"gfx.ReflectionRenderTargetSize", "int", 50, &g_varReflectionRenderTargetSize},
    {"gfx.RefractionRenderTargetSize", "int", 50, &g_varRefractionRenderTargetSize},
    {"gfx.WaterClipPlaneOffset", "float", 0.0, &g_varWaterClipPlaneOffset},
    {"gfx.SkyboxZRange", "int", 1, &g_varSkyboxZRange},
    {"gfx.ShowDepthBuffer", "int", 0, &g_varShowDepthBuffer},
    {"gfx.ShowShadowmap", "int", 0, &g_varShowShadowmap},
    // The shadow map's.
    {"gfx.ShadowmapSize", "int", 0, &g_varShadowmapSize},
    {"gfx.ShadowmapBlur", "int", 0, &g_varShadowmapBlur},
    {"gfx.ShadowmapDepth", "int", 0, &g_varShadowmapDepth},
    {"gfx.ForceFPSMap", "int", 0, &g_varForceFPSMap},
    {"gfx.Shadow_AllowATI", "int", 0, &g_varShadowAllowATI},
    {"gfx.ShadowFromTerrain", "int", 0, &g_varShadowFromTerrain},
    {"gfx.Shadow_NoTerrain", "int", 0, &g_varShadowNoTerrain},
    {"gfx.ShadowFromTransparent", "int", 0, &g_varShadowFromTransparent},
    {"gfx.ShowFrustum", "int", 0, &g_varShowFrustum},
    {"gfx.ShadowOnTerrain", "int", 0, &g_varShadowOnTerrain},
    {"gfx.ShadowOnWater", "int", 0, &g_varShadowOnWater},
    {"gfx.ShadowRange", "float", 120.0, &g_varShadowRange},
    {"gfx.ShadowSpheresMul", "float", 2.0, nullptr},
    {"gfx.snx", "float", 1.0, &g_varShadowSnx},
    {"gfx.sny", "float", 1.0, &g_varShadowSny},
};

// The defaults are checked through Get(), which reads the present value. A test that changes one
// of these variables in the same run therefore has to put it back, as the shadow map fitting tests
// do with gfx.ShadowRange when their fixture is destroyed.
TEST(SceneVars, EachNameIsOneVariableOfItsTypeAndDefault)
{
    for (const VarRow& row : kRows) {
        // All rows share the same checks, so without the trace a failure would not tell which name
        // it belongs to.
        SCOPED_TRACE(row.szName);
        const TOK::LuaVar* pVar = TOK::FindVar(row.szName);
        // Stops the whole test, since the lines below go through the pointer; the rows after a
        // missing name are then not reached.
        ASSERT_NE(pVar, nullptr);
        EXPECT_STREQ(pVar->TypeName(), row.szType);
        // Compares addresses, not values: a second object of the same type and default would pass
        // the other checks, while the renderer went on reading one that scripts cannot change.
        // Rows with null still have their type and default checked.
        if (row.pRead) {
            EXPECT_EQ(pVar, row.pRead);
        }
        // The variable's real class picks the comparison, not szType. An object of none of the
        // three classes has no default compared, which leaves the type name check above to report
        // it.
        if (const auto* pInt = dynamic_cast<const TOK::LuaInt*>(pVar)) {
            EXPECT_EQ(pInt->Get(), static_cast<int32_t>(row.dDefault));
        } else if (const auto* pFloat = dynamic_cast<const TOK::LuaFloat*>(pVar)) {
            // Equality without a tolerance holds because the expected value is narrowed to float
            // first, and defaults such as 100.0 and 8.0 have exact float forms.
            EXPECT_EQ(pFloat->Get(), static_cast<float>(row.dDefault));
        } else if (const auto* pText = dynamic_cast<const TOK::LuaStr*>(pVar)) {
            EXPECT_EQ(pText->Get(), row.szText);
        }
    }
}

// Goes through the factory alone, by code, so it also shows that each camera class is registered
// with it in this program.
TEST(SceneVars, EachCameraCodeMakesItsOwnClassAndTheBaseNone)
{
    // Pairs a four-letter code with the class it must produce. std::type_index stands in for
    // std::type_info, which cannot be copied into a struct.
    const struct {
        uint32_t uCode;
        std::type_index type;
    } cases[] = {{BAS::PersistCode("cfly"), typeid(FlyingCam)},
                 {BAS::PersistCode("cmax"), typeid(MaxCam)},
                 {BAS::PersistCode("crts"), typeid(RtsCam)},
                 {BAS::PersistCode("c3rd"), typeid(ThirdPersonCam)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.name());
        // Create hands back a raw pointer that the caller owns; the unique_ptr deletes the camera
        // at the end of each turn, also when an assertion leaves early.
        std::unique_ptr<BAS::IPersistent> pMade(BAS::GetPersistFactory()->Create(c.uCode));
        ASSERT_NE(pMade, nullptr);
        // The reference gives typeid a plain name to work on. Applied to a polymorphic object it
        // yields the class actually made, where the pointer's own type would only say IPersistent.
        BAS::IPersistent& made = *pMade;
        EXPECT_EQ(std::type_index(typeid(made)), c.type);
        // The way back: the object must report the same code it was made from, or what is stored
        // under its id would not lead to this class again.
        EXPECT_EQ(made.GetPersistId(), c.uCode);
    }
    // The base's code must yield null rather than some default camera. With null there is nothing
    // to delete, so the result needs no owner.
    EXPECT_EQ(BAS::GetPersistFactory()->Create(BAS::PersistCode("fctl")), nullptr);
}

} // namespace
