// The object render update: 10,000 static game objects in view brought up
// to date and submitted into a view's main, z-pass and shadow queues, against
// adding their operations to the same queues directly (asked: at most 3
// times). Each object's inner render object has one operation. 1,000
// objects, which stay in the caches, show what is not memory traffic.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchShaderFolder.h"
#include "GFX/Engine/reEngine.h"
#include "GFX/Render/reRenderOp.h"
#include "GFX/Render/reRenderQueue.h"
#include "GFX/Scene/gfxBuildCounter.h"
#include "GFX/Scene/gfxGameRenderObj.h"
#include "GFX/Scene/gfxRenderView.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "tests/GFX/DeviceStepView.h"
#include "tests/GFX/TrailObjects.h"

namespace {


class BenchOp final : public GFX::IRenderOp {
public:
    void GetIndexData(uint32_t*, GFX::IndexBuffer**, uint32_t*, uint32_t*, uint32_t*) override {}
    void GetVertexData(GFX::VertexBuffer**, uint32_t*) override {}
    IDirect3DVertexDeclaration9* GetVertexDecl() override { return nullptr; }
    void GetSortKey(uint64_t* pKey) override { *pKey = 0; }
    void AddUser() override {}
    void RemoveUser() override {}
    bool IsTransparent() override { return false; }
};

// A static mesh's stand-in: one operation, a sphere of 1 m.
class BenchRenderObj final : public GFX::IRenderObj {
public:
    explicit BenchRenderObj(GFX::Shader* pShader)
    {
        for (uint32_t uSlot : {GFX::kSlotMain, GFX::kSlotShadowmap, GFX::kSlotZPass}) m_op.SetShader(uSlot, pShader);
        m_op.SetDistance(10.0f);
        m_op.SetSize(10.0f);
    }
    void SetMesh(const BAS::RCPtr<GFX::IMesh>&) override {}
    void SetMaterial(const BAS::RCPtr<GFX::Material>&) override {}
    void Submit(GFX::RenderQueue* pQueue) override { pQueue->AddOp(&m_op); }
    bool IsNoShadowCast() override { return false; }
    const float* GetLocalSphere() override { return m_afSphere; }
    const float* GetLocalBox() override { return m_afBox; }
    uint32_t GetOpCount() override { return 1; }
    GFX::IRenderOp* GetOp(uint32_t) override { return &m_op; }
    float GetEffectiveOpacity() override { return GetOpacity(); }
    bool IsTransparent() override { return false; }
    uint32_t GetTypeId() override { return GFX::kStaticMeshRenderObjId; }

    BenchOp m_op;
    float m_afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afBox[6] = {-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
};

GFX::Shader* s_pShader = nullptr;

// Objects on a 100 x 100 grid 1 m apart ahead of the eye, all in view and
// in shadow range, each with its game render object made.
class ObjectWorld {
public:
    explicit ObjectWorld(int iObjects)
    {
        m_pShader = m_shaders.Cache().GetShader("Q.fx");
        s_pShader = m_pShader.Get();
        m_info.entity = &m_entity;
        // Fading far beyond the grid, as the sample's classes do.
        m_info.fade_distance_min = m_info.fade_distance_max = 2000;
        m_info.fade_distance_range = 200;
        GFX::g_objectRenderHooks.pfnMakeParticles = [](TOK::GameObject&) -> std::unique_ptr<GFX::IRenderObj> {
            return std::make_unique<BenchRenderObj>(s_pShader);
        };
        SetDeviceStepView(m_engine.GetObjectPass(), m_view, 1000.0f);
        m_view.pMainQueue->SetShaderSlot(GFX::kSlotMain);
        for (int i = 0; i < iObjects; ++i) {
            auto& object = *m_objects.emplace_back(
                std::make_unique<TOK::GameObject>(new FakeClassInstance(m_info, {}, {}), false));
            object.EnsureExtension();
            object.m_pEx->m_VisualClass = GFX::kVisualParticles;
            object.m_ptPos = BAS::Point(200 + 100 * (i % 100), 100 * (i / 100), 0);
            object.SetRenderObj(new GFX::GameRenderObj(object, 0));
        }
        GFX::g_objectRenderHooks.pfnMakeParticles = nullptr;
    }
    ~ObjectWorld()
    {
        m_objects.clear();
        GFX::EndViewFrame(m_view);
    }

    void NextBuild()
    {
        GFX::EndViewFrame(m_view);
        m_engine.GetObjectPass().uBuild = m_build.Step();
    }

    BenchShaderCache m_shaders;
    BAS::RCPtr<GFX::Shader> m_pShader;
    GFX::Engine m_engine;
    GFX::RenderView m_view;
    GFX::BuildCounter m_build;
    TOK::Entity m_entity;
    TOK::StaticClassInfo m_info;
    std::vector<std::unique_ptr<TOK::GameObject>> m_objects;
};

void BM_UpdateObjectRender(benchmark::State& state)
{
    ObjectWorld world(int(state.range(0)));
    for (auto _ : state) {
        world.NextBuild();
        for (auto& pObject : world.m_objects) world.m_engine.UpdateObjectRender(*pObject, 0, 1.0f, 0.0f);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UpdateObjectRender)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_AddOperationsDirectly(benchmark::State& state)
{
    ObjectWorld world(int(state.range(0)));
    std::vector<GFX::IRenderOp*> ops;
    for (auto& pObject : world.m_objects)
        ops.push_back(GFX::GetGameRenderObj(pObject.get())->GetInner()->GetOp(0));
    GFX::RenderView& view = world.m_view;
    for (auto _ : state) {
        world.NextBuild();
        for (GFX::IRenderOp* pOp : ops) {
            view.pShadowQueue->AddOp(pOp);
            view.pZPassQueue->AddOp(pOp);
            view.pMainQueue->AddOp(pOp);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_AddOperationsDirectly)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
