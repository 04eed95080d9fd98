#pragma once
// A render object that draws nothing, says when it is destroyed, notes the
// queues it is given and the calls of the frame, and answers the type id,
// sphere, opacity and blending a test gives it.
#include <functional>
#include <vector>

#include "GFX/Render/gfxRenderObj.h"

class CountedRenderObj : public GFX::IRenderObj {
public:
    explicit CountedRenderObj(int* pDestroyed = nullptr, uint32_t uTypeId = GFX::kStaticMeshRenderObjId)
        : m_pDestroyed(pDestroyed), m_uTypeId(uTypeId)
    {
    }
    ~CountedRenderObj() override
    {
        if (m_pDestroyed)
            ++*m_pDestroyed;
        if (onDestroy)
            onDestroy();
    }

    void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
    void Submit(GFX::RenderQueue* pQueue) override { queues.push_back(pQueue); }
    void Update() override
    {
        ++iUpdates;
        IRenderObj::Update();
    }
    void PrepareRender() override { ++iPrepares; }
    void OnSubmitted() override { ++iFinished; }
    void AdvanceTime(uint32_t uTime) override { times.push_back(uTime); }
    // At metres (x, y, z) with the world sphere there.
    void PlaceAt(float x, float y, float z)
    {
        GetTransform().P = {x, y, z};
        UpdateWorldMatrix();
        IRenderObj::Update();
    }
    bool IsNoShadowCast() override { return bNoShadowCast; }
    const float* GetLocalSphere() override { return afSphere; }
    const float* GetLocalBox() override { return afBox; }
    uint32_t GetOpCount() override { return 0; }
    GFX::IRenderOp* GetOp(uint32_t) override { return nullptr; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return bTransparent; }
    uint32_t GetTypeId() override { return m_uTypeId; }

    bool bNoShadowCast = false;
    bool bTransparent = false;
    float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float afBox[6] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    std::function<void()> onDestroy;
    std::vector<GFX::RenderQueue*> queues;
    std::vector<uint32_t> times;
    int iUpdates = 0, iPrepares = 0, iFinished = 0;

private:
    int* m_pDestroyed;
    uint32_t m_uTypeId;
};
