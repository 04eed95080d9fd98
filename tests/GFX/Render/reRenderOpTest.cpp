// Render operations: the shaders a material's variants and their companions
// put into the four slots, and the twelve bindings whose handles follow
// only a changed slot.
#include <gtest/gtest.h>

#include "GFX/Render/reMaterial.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

// Each operation here starts without shaders, so whatever a slot holds later came from
// SetMaterial, SetShaderFlags or SetShader. The expected shaders are asked from the same material,
// which lets the tests compare pointers.
class RenderOp : public RenderQueueFixture {
protected:
    void SetUp() override
    {
        RenderQueueFixture::SetUp();
        // The variant table is reset before SetShaders and again in TearDown, so variants of one
        // test don't reach the next.
        GFX::ResetMaterialVariantTable();
        m_material.SetShaders("Q.fx|COMPANIONS");
    }
    void TearDown() override
    {
        GFX::ResetMaterialVariantTable();
        RenderQueueFixture::TearDown();
    }

    // An operation with no shaders yet.
    TestOp& Bare()
    {
        TestOp& op = NewOp(nullptr);
        return op;
    }
    GFX::Shader* Variant(uint32_t uFlags) { return m_material.GetShader(GFX::Material::GetVariantIndex(uFlags)); }

    GFX::Material m_material;
    float m_afTint[4] = {0.5f, 0.5f, 0.5f, 1.0f};
};

TEST_F(RenderOp, TheMaterialFillsTheSlotsForTheStoredFlags)
{
    TestOp& op = Bare();
    // Without a material the flags are only stored; SetMaterial reads them later and picks the
    // 0x50 variant.
    op.SetShaderFlags(0x50);
    EXPECT_EQ(op.GetContextFlags(), 0x50u);
    EXPECT_EQ(op.GetShader(0), nullptr) << "no material, no shaders";
    op.SetMaterial(&m_material);
    GFX::Shader* pMain = Variant(0x50);
    ASSERT_NE(pMain, nullptr);
    EXPECT_EQ(op.GetShader(0), pMain);
    // 0x50 with bit 0x10 cleared is 0x40.
    EXPECT_EQ(op.GetShader(1), Variant(0x40)) << "the variant without shadow receiving";
    ASSERT_NE(op.GetShader(2), nullptr);
    EXPECT_EQ(op.GetShader(2), pMain->GetShadowmapShader().Get());
    EXPECT_EQ(op.GetShader(3), pMain->GetZPassShader().Get());
    EXPECT_NE(op.GetShader(2), op.GetShader(3));

    // The opposite order, material first and flags second. Slot 1 agrees, as 0x40 and 0x50 both
    // reduce to 0x40; slot 0 differs.
    TestOp& other = Bare();
    other.SetMaterial(&m_material);
    other.SetShaderFlags(0x40);
    EXPECT_EQ(other.GetShader(1), op.GetShader(1));
    EXPECT_NE(other.GetShader(0), op.GetShader(0));
}

TEST_F(RenderOp, AMainShaderWithoutCompanionsLeavesTheirSlotsEmpty)
{
    GFX::Material plain;
    plain.SetShaders("Q.fx");
    TestOp& op = Bare();
    op.SetMaterial(&plain);
    EXPECT_NE(op.GetShader(0), nullptr);
    EXPECT_EQ(op.GetShader(2), nullptr);
    EXPECT_EQ(op.GetShader(3), nullptr);
    // With slot 3 chosen and four z pass entries allowed, the empty slot is what makes AddOp
    // refuse.
    m_queue.SetShaderSlot(3);
    GFX::g_varZPassRenderOps.Set(4);
    m_queue.AddOp(&op);
    EXPECT_EQ(m_queue.GetOpCount(), 0u);
}

TEST_F(RenderOp, HandlesFollowOnlyAChangedShader)
{
    TestOp& op = Bare();
    op.SetMaterial(&m_material);
    op.SetShaderFlags(0x40);
    op.AddBinding("Tint", GFX::kParamVector, m_afTint, 1);
    EXPECT_EQ(op.GetBinding(0).handles[0], nullptr) << "added bindings wait for a bind";
    op.SetShaderFlags(0x40);
    EXPECT_EQ(op.GetBinding(0).handles[0], nullptr) << "the same flags rebind nothing";
    // From 0x40 to 0x50 only slot 0 gets another shader, so only its handle is looked up.
    op.SetShaderFlags(0x50);
    const D3DXHANDLE hMain = op.GetBinding(0).handles[0];
    EXPECT_NE(hMain, nullptr) << "slot 0 changed";
    EXPECT_EQ(op.GetBinding(0).handles[1], nullptr) << "slot 1 kept its shader";
    op.BindAllParamHandles();
    for (uint32_t uSlot = 0; uSlot < GFX::kShaderSlotCount; ++uSlot)
        EXPECT_NE(op.GetBinding(0).handles[uSlot], nullptr) << uSlot;
    op.SetShader(2, nullptr);
    op.BindParamHandles(2);
    EXPECT_NE(op.GetBinding(0).handles[2], nullptr) << "an empty slot keeps its handle";
}

TEST_F(RenderOp, TwelveBindingsAtMost)
{
    TestOp& op = Bare();
    // The thirteenth call is dropped. The last one kept has i = 11, and 11 % 4 = 3 gives the
    // address checked below.
    for (int i = 0; i < 13; ++i) op.AddBinding("Tint", GFX::kParamFloat, &m_afTint[i % 4], 1);
    EXPECT_EQ(op.GetBindingCount(), 12u);
    EXPECT_EQ(op.GetBinding(11).pValue, &m_afTint[3]);
    EXPECT_EQ(op.GetBinding(11).name, BAS::StringKey("Tint"));
}

} // namespace
