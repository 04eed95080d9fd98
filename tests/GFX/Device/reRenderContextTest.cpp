// The render context's slots: a fresh context, each derivation against the
// math library and computed once per change, the marks each setter sets,
// the shadow cull threshold, colours and the fog coefficients.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Device/gfxCameraParams.h"
#include "GFX/Device/reRenderContext.h"
#include "tests/GFX/Matrices.h"

using namespace GFX;

namespace {

void ExpectMatrixNear(const D3DXMATRIX& a, const D3DXMATRIX& b, const char* szWhat)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.Flat()[i], b.Flat()[i], 1e-5f) << szWhat << " element " << i;
}

// Takes x and y from -1..1 to the 0..1 of a texture, with y turned over: x' = 0.5x + 0.5 and y' =
// -0.5y + 0.5. The corner (-1, 1) becomes (0, 0), and (1, -1) becomes (1, 1). Depth is unchanged.
D3DXMATRIX LightBias()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m.m[1][1] = -0.5f;
    m.m[0][0] = 0.5f;
    m.m[3][0] = m.m[3][1] = 0.5f;
    m.m[2][2] = 1.0f;
    return m;
}

TEST(RenderContext, AFreshContextIsIdentityAndItsPerspectiveSlotsTheBias)
{
    RenderContext context;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Relies on the slots being numbered without gaps. The two perspective slots are outside this
    // range because they multiply the bias in, and identity times bias is the bias.
    for (uint32_t uSlot = kMatWorld; uSlot <= kMatLightWorldViewProjection; ++uSlot)
        ExpectMatrixNear(context.GetMatrix(uSlot), identity, RenderContext::GetMatrixName(uSlot));
    ExpectMatrixNear(context.GetMatrix(kMatLightWorldViewProjectionPersp), LightBias(), "LightWorldViewProjectionPersp");
    ExpectMatrixNear(context.GetMatrix(kMatLightViewProjectionPersp), LightBias(), "LightViewProjectionPersp");
    EXPECT_EQ(context.GetShadowCullMode(), 1u);
    EXPECT_EQ(context.GetEnvTextureId(), -1);
    // Until a camera is set the position is a NaN, so it cannot be mistaken for a real place at
    // the origin.
    EXPECT_TRUE(std::isnan(context.GetCameraBlock().P.x));
    EXPECT_FLOAT_EQ(context.GetCameraBlock().R2.z, 1.0f);
    EXPECT_EQ(context.GetScalar(kScFogEnd), 0.0f);
}

TEST(RenderContext, ProductsAndInversesFollowTheirInputs)
{
    RenderContext context;
    // The translations use different amounts, and the light's two use different axes, so a product
    // that drops one of its inputs shows in the result.
    const D3DXMATRIX world = Translation(1, 2, 3), view = Translation(0, 0, 10);
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.5f, 1.0f, 100.0f);
    const D3DXMATRIX lightView = Translation(4, 0, 0), lightProjection = Translation(0, 5, 0);
    context.SetMatrix(kMatWorld, world);
    context.SetMatrix(kMatView, view);
    context.SetMatrix(kMatProjection, projection);
    context.SetMatrix(kMatLightView, lightView);
    context.SetMatrix(kMatLightProjection, lightProjection);

    D3DXMATRIX inverse;
    // The IT slots are expected to hold the plain inverse, without a transpose: for this world a
    // translation by (-1, -2, -3).
    D3DXMatrixInverse(&inverse, nullptr, &world);
    ExpectMatrixNear(context.GetMatrix(kMatWorldIT), inverse, "WorldIT");
    D3DXMatrixInverse(&inverse, nullptr, &view);
    ExpectMatrixNear(context.GetMatrix(kMatViewIT), inverse, "ViewIT");
    ExpectMatrixNear(context.GetMatrix(kMatWorldView), Product(world, view), "WorldView");
    ExpectMatrixNear(context.GetMatrix(kMatViewProjection), Product(view, projection), "ViewProjection");
    // Vectors are rows here, so the factors stand in the order they are applied: world, view,
    // projection.
    ExpectMatrixNear(context.GetMatrix(kMatWorldViewProjection), Product(Product(world, view), projection), "WVP");
    ExpectMatrixNear(context.GetMatrix(kMatLightWorldView), Product(world, lightView), "LightWorldView");
    const D3DXMATRIX lightViewProjection = Product(lightView, lightProjection);
    ExpectMatrixNear(context.GetMatrix(kMatLightViewProjection), lightViewProjection, "LightViewProjection");
    ExpectMatrixNear(context.GetMatrix(kMatLightWorldViewProjection), Product(world, lightViewProjection), "LWVP");
    ExpectMatrixNear(context.GetMatrix(kMatLightWorldViewProjectionPersp),
                     Product(Product(world, lightViewProjection), LightBias()), "LWVP persp");
    ExpectMatrixNear(context.GetMatrix(kMatLightViewProjectionPersp), Product(lightViewProjection, LightBias()),
                     "LVP persp");
}

TEST(RenderContext, EachDerivationRunsOncePerChangeOfItsInputs)
{
    RenderContext context;
    context.SetMatrix(kMatWorld, Translation(1, 0, 0));
    const uint32_t uBefore = context.GetDerivationCount();
    context.GetMatrix(kMatWorldViewProjection);
    context.GetMatrix(kMatWorldViewProjection);
    // Two reads cost one derivation. The combined matrix counts as a single step, even though it
    // multiplies three inputs.
    EXPECT_EQ(context.GetDerivationCount(), uBefore + 1);
    context.SetMatrix(kMatView, Translation(0, 1, 0));
    context.GetMatrix(kMatWorldViewProjection);
    EXPECT_EQ(context.GetDerivationCount(), uBefore + 2);
    // A change of the projection leaves the world's products alone.
    context.GetMatrix(kMatWorldView);
    // Taken after WorldView has been read and is up to date, so that a further derivation could
    // come only from the projection.
    const uint32_t uWorldView = context.GetDerivationCount();
    context.SetMatrix(kMatProjection, Translation(0, 0, 1));
    context.GetMatrix(kMatWorldView);
    EXPECT_EQ(context.GetDerivationCount(), uWorldView);
    // Derived vectors share the counter with the matrices, and they too are computed on the first
    // read only.
    context.GetVector(kVecFogCoef);
    context.GetVector(kVecFogCoef);
    EXPECT_EQ(context.GetDerivationCount(), uWorldView + 1);
}

TEST(RenderContext, TheSettersMarkTheirDependentsOnly)
{
    struct Case {
        uint32_t uSlot;
        uint32_t uMarked;
    };
    // Bit n of the mask stands for matrix slot n. For the world 0xB4A2 sets bits 1, 5, 7, 10, 12,
    // 13 and 15, the seven slots computed from it. A slot that is itself derived, such as WorldIT,
    // marks nothing when set. A new derived slot has to be added to the masks of its inputs.
    for (const Case& c : {Case{kMatWorld, 0xB4A2}, Case{kMatView, 0xE8}, Case{kMatProjection, 0xC0},
                          Case{kMatLightView, 0x7C00}, Case{kMatLightProjection, 0x7800}, Case{kMatWorldIT, 0}}) {
        RenderContext context;
        // Reading a slot clears its mark. A fresh context starts with marks set, so without this
        // pass they would mix with those of the setter.
        for (uint32_t uSlot = 0; uSlot < kMatrixCount; ++uSlot) context.GetMatrix(uSlot);
        context.SetMatrix(c.uSlot, Translation(1, 2, 3));
        // The bits above the low 16 do not belong to matrices and are masked out.
        EXPECT_EQ(context.GetDirtyMask() & 0xFFFF, c.uMarked) << RenderContext::GetMatrixName(c.uSlot);
    }
    RenderContext context;
    for (uint32_t uSlot = 0; uSlot < kMatrixCount; ++uSlot) context.GetMatrix(uSlot);
    context.SetVector(kVecSkyColor, {1, 1, 1, 1});
    EXPECT_EQ(context.GetDirtyMask() & 0xFFFF, 0u);
    context.SetVector3(kVecSunDirWorld, 0, 0, -1);
    // The sun's direction feeds one matrix, the environment transform in slot 15.
    EXPECT_EQ(context.GetDirtyMask() & 0xFFFF, 0x8000u);
}

TEST(RenderContext, TheShadowCullModeFollowsTheLightProjectionsDeterminant)
{
    struct Case {
        float m00, m01, m10, m11;
        uint32_t uCull;
    };
    // Outside these four elements the matrix is the identity, so the determinant is m00 * m11 -
    // m01 * m10. From 0.00001 upwards the mode is 2, below it 3: 0.000009 already gives 3, and so
    // does swapping the axes, 0 * 0 - 1 * 1 = -1.
    for (const Case& c : {Case{1, 0, 0, 1, 2}, Case{0.00001f, 0, 0, 1, 2}, Case{0.000009f, 0, 0, 1, 3},
                          Case{0, 0, 0, 0, 3}, Case{-1, 0, 0, 1, 3}, Case{0, 1, 1, 0, 3}}) {
        RenderContext context;
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        m.m[0][0] = c.m00;
        m.m[0][1] = c.m01;
        m.m[1][0] = c.m10;
        m.m[1][1] = c.m11;
        context.SetMatrix(kMatLightProjection, m);
        EXPECT_EQ(context.GetShadowCullMode(), c.uCull) << c.m00 << " " << c.m01 << " " << c.m10 << " " << c.m11;
    }
}

TEST(RenderContext, FogCoefficientsAndEqualHeightFogEnds)
{
    RenderContext context;
    context.SetScalar(kScFogStart, 10.0f);
    context.SetScalar(kScFogEnd, 430.0f);
    // The fog factor is x * distance + y over a range of 430 - 10 = 420, which gives 1 at distance
    // 10 and 0 at 430.
    EXPECT_FLOAT_EQ(context.GetVector(kVecFogCoef).x, -1.0f / 420.0f);
    EXPECT_FLOAT_EQ(context.GetVector(kVecFogCoef).y, 430.0f / 420.0f);
    context.SetScalar(kScHeightFogStart, 5.0f);
    // With equal ends the range is 0 and cannot be divided by. The expected result is that of a
    // ramp from 4 to 5, one unit wide: 1 * height - 4 is 0 at 4 and 1 at 5. The density passes
    // through in z.
    context.SetScalar(kScHeightFogEnd, 5.0f);
    context.SetScalar(kScHeightFogDensity, 0.25f);
    const D3DXVECTOR4 coef = context.GetVector(kVecHeightFogCoef);
    EXPECT_FLOAT_EQ(coef.x, 1.0f);
    EXPECT_FLOAT_EQ(coef.y, -4.0f);
    EXPECT_FLOAT_EQ(coef.z, 0.25f);
}

TEST(RenderContext, ColoursSunAndEyeVectors)
{
    RenderContext context;
    // The bytes are alpha, red, green, blue from the top and land in w, x, y, z as fractions of
    // 255: 0x80 is 128 / 255 = 0.50196 and 0x40 is 64 / 255 = 0.25098.
    context.SetColor(kVecFogColor, 0xFF804000u);
    const D3DXVECTOR4 colour = context.GetVector(kVecFogColor);
    EXPECT_NEAR(colour.x, 0.50196f, 1e-5f);
    EXPECT_NEAR(colour.y, 0.25098f, 1e-5f);
    EXPECT_EQ(colour.z, 0.0f);
    EXPECT_NEAR(colour.w, 1.0f, 1e-6f);

    // A world turned a quarter about z brings the world's +x into the model's -y.
    D3DXMATRIX world;
    D3DXMatrixRotationZ(&world, 1.5707964f);
    context.SetMatrix(kMatWorld, world);
    // The length of 2 is deliberate: the model-space direction has to come out with length 1.
    context.SetVector3(kVecSunDirWorld, 2, 0, 0);
    const D3DXVECTOR4 model = context.GetVector(kVecSunDirModel);
    EXPECT_NEAR(model.x, 0.0f, 1e-5f);
    EXPECT_NEAR(model.y, -1.0f, 2e-3f);
    EXPECT_EQ(model.w, 1.0f);

    // The environment turn: about sun x down by the angle between them.
    context.SetMatrix(kMatWorld, Translation(1, 0, 0));
    context.SetVector3(kVecSunDirWorld, 0.6f, 0, -0.8f);
    D3DXMATRIX turn;
    // (0.6, 0, -0.8) x (0, 0, -1) = (0, 0.6, 0), and the dot product 0.8 gives an angle of about
    // 36.9 degrees. The axis need not have unit length, as D3DXMatrixRotationAxis normalizes it.
    // The world comes first in the product, so its translation is turned as well.
    const D3DXVECTOR3 axis{0, 0.6f, 0};
    D3DXMatrixRotationAxis(&turn, &axis, std::acos(0.8f));
    ExpectMatrixNear(context.GetMatrix(kMatSpecEnvmapTransform), Product(Translation(1, 0, 0), turn), "SpecEnvmap");

    CameraParams camera;
    camera.transform.P = {3, 4, 5};
    camera.transform.R2 = {0, 1, 0};
    // Has to come before SetCamera, which hands the camera's finished view matrix to the context.
    camera.UpdateMatrices();
    context.SetMatrix(kMatWorld, Translation(1, 1, 1));
    context.SetCamera(camera);
    EXPECT_EQ(context.GetVector(kVecEyePosWorld).z, 5.0f);
    // The y is 1 and not 4 + 1 = 5, so this slot holds the forward direction and not a point ahead
    // of the eye.
    EXPECT_EQ(context.GetVector(kVecEyeAt).y, 1.0f);
    const D3DXVECTOR4 eyeModel = context.GetVector(kVecEyePosModel);
    // The eye at (3, 4, 5) goes through the inverse of the world, a move by (-1, -1, -1), and
    // becomes (2, 3, 4).
    EXPECT_FLOAT_EQ(eyeModel.x, 2.0f);
    EXPECT_FLOAT_EQ(eyeModel.z, 4.0f);
    ExpectMatrixNear(context.GetMatrix(kMatView), camera.view, "View");
}

} // namespace
