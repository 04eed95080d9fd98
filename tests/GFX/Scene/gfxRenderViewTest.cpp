// Render views: the queues a view is made with and what ending its frame empties.
#include <gtest/gtest.h>

#include <cmath>

#include "GFX/Scene/gfxRenderView.h"
#include "tests/GFX/RenderQueueFixture.h"

namespace {

using RenderView = RenderQueueFixture;

// Checks how render views are built, torn down and emptied between frames. A new pair holds two
// views with four queues each: the Z-pass and shadow queues come with a shader slot, while the
// main and blend queues have none and drop added ops until SetShaderSlot is called. The second
// test fills a single view's queues and patch list, then expects EndViewFrame to clear them all.
TEST_F(RenderView, ANewPairIsAMainAndAReflectionViewWithTheirQueues)
{
    GFX::RenderViewPair pair;
    GFX::CreateRenderViews(pair);
    for (const auto& pView : pair) {
        ASSERT_TRUE(pView && pView->pMainQueue && pView->pBlendQueue && pView->pZPassQueue && pView->pShadowQueue);
        EXPECT_EQ(pView->pZPassQueue->GetShaderSlot(), 3);
        EXPECT_EQ(pView->pShadowQueue->GetShaderSlot(), 2);
        EXPECT_EQ(pView->pMainQueue->GetShaderSlot(), GFX::kNoShaderSlot);
        EXPECT_EQ(pView->pBlendQueue->GetShaderSlot(), GFX::kNoShaderSlot);
        EXPECT_TRUE(pView->passFlags[1]);
        EXPECT_FALSE(pView->passFlags[0]);
        EXPECT_EQ(pView->camera.fFar, 2047.0f);
        // The camera position starts as NaN, which compares unequal even to itself, so isnan is
        // needed here.
        EXPECT_TRUE(std::isnan(pView->camera.transform.P.x));
        EXPECT_NE(pView->pContext, nullptr);
    }
    EXPECT_NE(pair[0]->pContext, pair[1]->pContext);
    GFX::DestroyRenderViews(pair);
    EXPECT_EQ(pair[0], nullptr);
    EXPECT_EQ(pair[1], nullptr);
}

TEST_F(RenderView, EndingTheFrameEmptiesEveryQueueAndThePatches)
{
    GFX::RenderView view;
    GFX::CreateViewQueues(view);
    TestOp& op = NewOp(Shader(), 1.0f);
    for (GFX::RenderQueue* pQueue : {view.pMainQueue.get(), view.pBlendQueue.get()}) {
        // This first add is dropped for want of a slot; the same op is accepted once slot 0 is
        // set.
        pQueue->AddOp(&op);
        EXPECT_EQ(pQueue->GetOpCount(), 0u) << "no slot yet";
        pQueue->SetShaderSlot(0);
        pQueue->AddOp(&op);
    }
    view.pZPassQueue->AddOp(&op);
    view.pShadowQueue->AddOp(&op);
    // A default patch is enough, since the check looks at the list's size and not its contents.
    view.visiblePatches.push_back({});
    GFX::EndViewFrame(view);
    for (GFX::RenderQueue* pQueue :
         {view.pMainQueue.get(), view.pBlendQueue.get(), view.pZPassQueue.get(), view.pShadowQueue.get()})
        EXPECT_EQ(pQueue->GetOpCount(), 0u);
    EXPECT_TRUE(view.visiblePatches.empty());
}

} // namespace
