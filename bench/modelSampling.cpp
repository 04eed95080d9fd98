// The model runtime's sampling in a frame: 500 instances of a 60-bone chain,
// each bone keyed 30 times, sampled into local and world poses with one
// control playing and with two cross-fading.
#include <benchmark/benchmark.h>

#include <vector>

#include "Platform/Models/Granny.h"
#include "bench/ModelChain.h"

namespace {

constexpr int kInstances = 500;
constexpr int kBones = 60;
constexpr int kKeys = 30;
constexpr float kKeyStep = 0.1f;

class Crowd {
public:
    // The second animation's control weighs secondWeight; 0 leaves the first alone.
    explicit Crowd(float secondWeight)
    {
        for (int i = 0; i < kInstances; ++i) {
            granny_model_instance* pInstance = GrannyInstantiateModel(&m_info, &m_info.Models[0]);
            for (int a = 0; a < 2; ++a) {
                granny_controlled_animation_builder* pBuilder = GrannyBeginControlledAnimation(0, &m_info.Animations[a]);
                GrannySetTrackGroupTarget(pBuilder, 0, pInstance);
                granny_control* pControl = GrannyEndControlledAnimation(pBuilder);
                GrannySetControlLoopCount(pControl, 0);
                GrannySetControlWeight(pControl, a == 0 ? 1 - secondWeight : secondWeight);
                m_controls.push_back(pControl);
            }
            m_instances.push_back(pInstance);
            m_worlds.push_back(GrannyNewWorldPoseNoComposite(kBones));
        }
    }
    ~Crowd()
    {
        for (granny_control* pControl : m_controls)
            GrannyFreeControl(pControl);
        for (granny_model_instance* pInstance : m_instances)
            GrannyFreeModelInstance(pInstance);
        for (granny_world_pose* pWorld : m_worlds)
            GrannyFreeWorldPose(pWorld);
        GrannyFreeLocalPose(m_pLocal);
    }

    // One frame at the time, each instance a little ahead of the one before.
    void Sample(float seconds)
    {
        for (int i = 0; i < kInstances; ++i) {
            GrannySetModelClock(m_instances[i], seconds + 0.01f * float(i));
            GrannySampleModelAnimationsAccelerated(m_instances[i], kBones, nullptr, m_pLocal, m_worlds[i]);
        }
        benchmark::DoNotOptimize(GrannyGetWorldPose4x4Array(m_worlds.back()));
    }

private:
    granny_file_info m_info = MakeModelChain(kBones, kKeys, kKeyStep);
    granny_local_pose* m_pLocal = GrannyNewLocalPose(128);
    std::vector<granny_model_instance*> m_instances;
    std::vector<granny_control*> m_controls;
    std::vector<granny_world_pose*> m_worlds;
};

void Frames(benchmark::State& state, float secondWeight)
{
    Crowd crowd(secondWeight);
    float seconds = 0;
    for (auto _ : state) {
        crowd.Sample(seconds);
        seconds += 1.0f / 60;
    }
    state.SetItemsProcessed(state.iterations() * kInstances * kBones);
}

void BM_SampleOneControl(benchmark::State& state)
{
    Frames(state, 0);
}

void BM_SampleCrossFade(benchmark::State& state)
{
    Frames(state, 0.3f);
}

} // namespace

BENCHMARK(BM_SampleOneControl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleCrossFade)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
