/*
 * Builds, empties and frees the views of a pair; emptying keeps the queues, so a view is created
 * once and refilled frame after frame.
 */
#include "GFX/Scene/gfxRenderView.h"

#include "GFX/Render/reRenderOp.h"

namespace GFX {

RenderView::RenderView() : pContext(std::make_unique<RenderContext>()) {}

RenderView::~RenderView()
{
    // Explicit resets fix the queue order whatever the order of the members, and run while the
    // context and camera still exist.
    pShadowQueue.reset();
    pZPassQueue.reset();
    pBlendQueue.reset();
    pMainQueue.reset();
}

void CreateRenderViews(RenderViewPair& pair)
{
    for (std::unique_ptr<RenderView>& pView : pair) {
        pView = std::make_unique<RenderView>();
        CreateViewQueues(*pView);
    }
}

void CreateViewQueues(RenderView& view)
{
    view.pMainQueue = CreateRenderQueue();
    view.pBlendQueue = CreateRenderQueue();
    view.pZPassQueue = CreateRenderQueue();
    view.pShadowQueue = CreateRenderQueue();
    view.pZPassQueue->SetShaderSlot(kSlotZPass);
    view.pShadowQueue->SetShaderSlot(kSlotShadowmap);
}

void EndViewFrame(RenderView& view)
{
    view.visiblePatches.clear();
    // Queues are null until CreateViewQueues has run, so a bare view can be ended too.
    for (RenderQueue* pQueue : {view.pMainQueue.get(), view.pBlendQueue.get(), view.pShadowQueue.get(),
                                view.pZPassQueue.get()})
        if (pQueue) pQueue->Clear();
}

void DestroyRenderViews(RenderViewPair& pair)
{
    for (std::unique_ptr<RenderView>& pView : pair) pView.reset();
}

} // namespace GFX
