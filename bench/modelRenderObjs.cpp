// Model render objects preparing a frame: 500 skinned objects of a 60-bone
// chain, each cross-fading between two animations keyed 30 times a bone,
// against the same weights, clocks and sampling called in a plain loop on
// the runtime (asked: at most 1.5 times). The meshes live on the recording
// device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/reGrannyRenderObj.h"
#include "GFX/Render/reGrannyVertexFormats.h"
#include "Platform/Models/GrannyRuntime.h"
#include "Platform/Models/ModelFileWriter.h"
#include "bench/BenchMemoryFiles.h"
#include "bench/BenchRecordingDevice.h"
#include "bench/ModelChain.h"

namespace {

constexpr int kObjects = 500;
constexpr int kBones = 60;
constexpr int kKeys = 30;
constexpr float kKeyStep = 0.1f;
// The clock counts milliseconds: the plain loop multiplies it by 0.001 to get seconds.
constexpr uint32_t kFrameStep = 16;
// Long enough that every frame of a run blends.
constexpr uint32_t kBlendTime = 1u << 30;

// The chain with one vertex on each bone, all in one mesh of the model.
granny_file_info MakeModel()
{
    granny_file_info info = MakeModelChain(kBones, kKeys, kKeyStep);
    // The model file carries no animations; MakeAnimation puts each one in a file of its own.
    info.Animations.clear();
    // Entry 0 describes the single integer stored with the material, and entry 1 is the vertex
    // layout that mesh.VertexType selects, so the order of the two matters.
    info.TypeDefinitions = {{{GrannyInt32Member, "MaxBonesPerVertex", 1}, {}}, GFX::GetGrannyVertexFormat(7).layout};
    const int32_t iBonesPerVertex = 1;
    info.Materials.push_back({0, {reinterpret_cast<const uint8_t*>(&iBonesPerVertex),
                                  reinterpret_cast<const uint8_t*>(&iBonesPerVertex) + 4}});
    granny_mesh mesh;
    mesh.Name = "unit";
    mesh.VertexType = 1;
    mesh.VertexCount = kBones;
    // One triangle is enough, as the benchmarks prepare poses and draw nothing. The mesh still
    // binds all 60 bones.
    mesh.Indices = {0, 1, 2};
    mesh.MaterialBindings = {0};
    const auto append = [&](const void* p, size_t n) {
        mesh.Vertices.insert(mesh.Vertices.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    for (int b = 0; b < kBones; ++b) {
        granny_bone& bone = info.Skeletons[0].Bones[size_t(b)];
        // Element 13 is the y translation of the matrix: -1 for bone 0, down to -60 for bone 59.
        bone.InverseWorld4x4[13] = -float(b + 1);
        // Bone names are bound in skeleton order, so the index b written into vertex b means the
        // same bone in the mesh and in the skeleton.
        mesh.BoneBindings.push_back(bone.Name);
        // Position, weights, bone, normal, texture coordinates: the "SKINNUVS" layout.
        const float position[3] = {0, float(b), 0}, normal[3] = {0, 0, 1}, uv[2] = {0, 0};
        const uint8_t weights[4] = {255, 0, 0, 0}, bones[4] = {uint8_t(b), 0, 0, 0};
        // The appends must follow the layout's order and sizes: 12 + 4 + 4 + 12 + 8 gives 40 bytes
        // a vertex, 2400 for the mesh.
        append(position, 12);
        append(weights, 4);
        append(bones, 4);
        append(normal, 12);
        append(uv, 8);
    }
    info.Meshes = {mesh};
    info.Models[0].MeshBindings = {0};
    return info;
}

// Animation a of the chain alone in its file.
granny_file_info MakeAnimation(int a)
{
    granny_file_info info;
    // The whole chain is built again just to copy out one animation, so a must be a valid index
    // into the chain's animations.
    info.Animations = {MakeModelChain(kBones, kKeys, kKeyStep).Animations[size_t(a)]};
    return info;
}

class ModelScene {
public:
    ModelScene()
    {
        // The device starts first because GrannyInit is handed its pointer, and the three files
        // are written before anything loads them.
        m_device.Start();
        StartMemoryFiles(0x400000);
        GFX::GrannyInit(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);
        WriteMemoryFile("unit.gr2", ModelFile::Write(MakeModel()));
        WriteMemoryFile("walk.gr2", ModelFile::Write(MakeAnimation(0)));
        WriteMemoryFile("run.gr2", ModelFile::Write(MakeAnimation(1)));
        m_pMesh = GFX::LoadGrannyMesh("unit.gr2", 1);
        m_pWalk = GFX::LoadGrannyAnim("walk.gr2");
        m_pRun = GFX::LoadGrannyAnim("run.gr2");
        for (int i = 0; i < kObjects; ++i) {
            auto& obj = *m_objects.emplace_back(std::make_unique<GFX::GrannyRenderObj>());
            obj.SetMesh(m_pMesh);
            // Starts are 10 ms apart, from 0 to 4990 for the last object, so the objects are not
            // all at the same point of their animations.
            const uint32_t uStart = uint32_t(i) * 10;
            obj.SetAnim(m_pWalk, 0, uStart, 0);
            // Setting a second animation with a blend time leaves walk as the previous control and
            // run as the current one. The plain loop relies on both being there.
            obj.SetAnim(m_pRun, 0, uStart, kBlendTime);
        }
    }
    ~ModelScene()
    {
        // Teardown runs against the order of setup: objects let go before the mesh and animations
        // they use, and those before GrannyDone. It is spelled out because the members would
        // otherwise be released only after the device had stopped.
        m_objects.clear();
        m_pMesh = nullptr;
        m_pWalk = m_pRun = nullptr;
        GFX::GrannyDone();
        GFX::DiscardDeferredWrites(0);
        StopMemoryFiles();
        m_device.Stop();
    }

    BenchRecordingDevice m_device;
    GFX::SimpleVertexBufferList m_vertexLists;
    GFX::SimpleIndexBufferList m_indexLists;
    BAS::RCPtr<GFX::IMesh> m_pMesh;
    BAS::RCPtr<GFX::IRenderAnim> m_pWalk, m_pRun;
    std::vector<std::unique_ptr<GFX::GrannyRenderObj>> m_objects;
};

void BM_ModelObjectsPrepareRender(benchmark::State& state)
{
    ModelScene scene;
    uint32_t uNow = 0;
    for (auto _ : state) {
        uNow += kFrameStep;
        for (auto& pObj : scene.m_objects) {
            pObj->AdvanceTime(uNow);
            pObj->PrepareRender();
        }
        // Reading the last object's pose keeps its result in use, so the compiler cannot treat it
        // as dead.
        benchmark::DoNotOptimize(GrannyGetWorldPose4x4Array(scene.m_objects.back()->GetWorldPose()));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_ModelObjectsPrepareRender)->Unit(benchmark::kMillisecond);

// The objects' own instances and controls, driven by the runtime's calls directly.
void BM_SameSamplingInAPlainLoop(benchmark::State& state)
{
    // The scene only supplies instances, controls and world poses here; AdvanceTime and
    // PrepareRender are not called.
    ModelScene scene;
    // One local pose serves all objects as scratch space, since each result ends up in the
    // object's own world pose. Its 128 bones leave room for the 60 sampled.
    granny_local_pose* pLocal = GrannyNewLocalPose(128);
    float offset[16];
    const granny_transform placement;
    uint32_t uNow = 0;
    for (auto _ : state) {
        uNow += kFrameStep;
        // The two weights add up to 1 and shift very slowly: after the first frame w is 16 / 2^30,
        // about 0.000000015.
        const float w = float(uNow) / float(kBlendTime);
        for (auto& pObj : scene.m_objects) {
            // The getters return const pointers, but the runtime's setters change the controls,
            // hence the casts.
            auto* pControl = const_cast<granny_control*>(pObj->GetControl());
            auto* pPrevious = const_cast<granny_control*>(pObj->GetPreviousControl());
            GrannySetControlWeight(pControl, w);
            GrannySetControlWeight(pPrevious, 1 - w);
            // The clock belongs to the model instance, so it is set once for both controls.
            GrannySetModelClock(pControl->pInstance, float(uNow) * 0.001f);
            GrannySetControlSpeed(pControl, 1);
            GrannySetControlLoopCount(pControl, 0);
            // The offset is rebuilt for each object although placement never changes, so its cost
            // is part of the time measured.
            GrannyBuildCompositeTransform4x4(&placement, offset);
            GrannySampleModelAnimationsAccelerated(pControl->pInstance, kBones, offset, pLocal,
                                                   const_cast<granny_world_pose*>(pObj->GetWorldPose()));
        }
        benchmark::DoNotOptimize(GrannyGetWorldPose4x4Array(scene.m_objects.back()->GetWorldPose()));
    }
    GrannyFreeLocalPose(pLocal);
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_SameSamplingInAPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
