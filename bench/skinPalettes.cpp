// Skinned render objects building their bone palettes: 1,000 objects of 60
// bones, each advanced and sampled a frame, against the same interpolations
// and products in a plain loop over prepared pointers (asked: at most 1.3
// times). The meshes live on the recording device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMemoryFiles.h"
#include "bench/BenchRecordingDevice.h"
#include "GFX/Device/reDeferredWrites.h"
#include "GFX/Device/reRenderDevice.h"
#include "GFX/Device/reSimpleBufferLists.h"
#include "GFX/Render/reSkinMeshRenderObj.h"
#include "Platform/D3D9/D3D9Device.h"
#include "tools/meshgen/meshWriters.h"

namespace {

constexpr uint32_t kObjects = 1000, kBones = 60, kFrames = 30;
constexpr int32_t kDuration = 2000;
// At 16 a frame the clip of 2000 comes round after 125 frames, so a long run passes through the
// same poses again and again.
constexpr uint32_t kFrameStep = 16;

// Owns all that both benchmarks need: the device, the files in memory, one mesh and one animation
// shared by 1,000 objects. The constructor and destructor run in opposite orders, since each stage
// leans on the one before.
class SkinScene {
public:
    SkinScene()
    {
        m_device.Start();
        StartMemoryFiles(0x100000);
        GFX::InitSkinMeshModule(GFX::g_pD3DDevice, &m_vertexLists, &m_indexLists);

        MeshGen::SkinMeshFile mesh;
        MeshGen::SkinAnimFile anim;
        anim.uFrameCount = kFrames;
        anim.uBoneCount = kBones;
        anim.iDuration = kDuration;
        for (uint32_t b = 0; b < kBones; ++b) {
            const std::string strName = "bone" + std::to_string(b);
            const float fb = float(b);
            // Bone b passes b - 1 as its second argument, and bone 0 passes -1. The matrix is the
            // identity with b, -b and 0.5 in its last row, so no two bones have the same one.
            mesh.bones.push_back(MeshGen::MakeBone(strName.c_str(), int32_t(b) - 1,
                                                   {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, fb, -fb, 0.5f, 1}));
            // The animation names its bones in the opposite order.
            const std::string strAnimName = "bone" + std::to_string(kBones - 1 - b);
            // Animation bone 0 is called bone59 and animation bone 59 bone0, so matching by index
            // would pair the wrong bones. The plain loop's animBoneOf repeats this reversal and
            // must change with it.
            anim.bones.push_back(MeshGen::MakeBone(strAnimName.c_str(), -1, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
            // One vertex for each bone, bound to it with full weight. The index is a uint8_t,
            // which holds the 60 bones but would wrap from 256 on.
            GFX::MeshSourceVertex v;
            v.normal = {0, 0, 1};
            v.weights = {1, 0, 0, 0};
            v.bones = {uint8_t(b), 0, 0, 0};
            v.position = {fb * 0.01f, 0, 0};
            mesh.vertices.push_back(v);
        }
        mesh.indices = {0, 1, 2};
        for (uint32_t f = 0; f < kFrames; ++f)
            for (uint32_t b = 0; b < kBones; ++b) {
                const float x = float(f) * 0.01f, y = float(b) * 0.001f;
                // Frames are stored one after the other with all their bones together, so bone b
                // of frame f is at f * 60 + b. The plain loop steps from one frame to the next by
                // kBones on the strength of this.
                anim.frames.push_back({1 - x, -y, 0, x, y, 1 - x, 0, y, 0, 0, 1, x + y});
            }
        WriteMemoryFile("b.skmsh", MeshGen::WriteSkinMesh(mesh));
        WriteMemoryFile("b.skanm", MeshGen::WriteSkinAnim(anim));
        m_pMesh = GFX::GetSkinMesh("b.skmsh");
        m_pAnim = GFX::GetSkinAnim("b.skanm");
        for (uint32_t i = 0; i < kObjects; ++i) {
            auto& obj = *m_objects.emplace_back(std::make_unique<GFX::SkinMeshRenderObj>());
            obj.SetMesh(m_pMesh);
            // Object i starts i * 37 before time zero, as a wrapped unsigned number. For object 1
            // that is 2^32 - 37, and at time 16 the unsigned difference is 53, where the plain
            // loop's second entry also stands after its first step.
            obj.SetAnim(m_pAnim, 0, uint32_t(-int32_t(i * 37)), 0);
        }
    }
    ~SkinScene()
    {
        // The objects go before the mesh and animation they were given, and those references
        // before the module is closed. The device stops last.
        m_objects.clear();
        m_pMesh = nullptr;
        m_pAnim = nullptr;
        GFX::DoneSkinMeshModule();
        GFX::DiscardDeferredWrites(0);
        StopMemoryFiles();
        m_device.Stop();
    }

    BenchRecordingDevice m_device;
    GFX::SimpleVertexBufferList m_vertexLists;
    GFX::SimpleIndexBufferList m_indexLists;
    BAS::RCPtr<GFX::IMesh> m_pMesh;
    BAS::RCPtr<GFX::IRenderAnim> m_pAnim;
    std::vector<std::unique_ptr<GFX::SkinMeshRenderObj>> m_objects;
};

void BM_SkinObjectsPrepareRender(benchmark::State& state)
{
    SkinScene scene;
    uint32_t uNow = 0;
    for (auto _ : state) {
        // Time runs on across iterations, so each pass samples a new moment instead of repeating
        // one pose.
        uNow += kFrameStep;
        for (auto& pObj : scene.m_objects) {
            pObj->AdvanceTime(uNow);
            pObj->PrepareRender();
        }
        benchmark::DoNotOptimize(scene.m_objects.back()->GetPaletteEntry(kBones - 1)[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_SkinObjectsPrepareRender)->Unit(benchmark::kMicrosecond);

// The same interpolations and products, with the frames, offsets and map prepared.
void BM_SamePalettesInAPlainLoop(benchmark::State& state)
{
    SkinScene scene;
    // The casts are unchecked and rely on the loaded mesh and animation being of these concrete
    // classes.
    const auto& anim = static_cast<const GFX::SkinMeshAnim&>(*scene.m_pAnim);
    const auto& bones = static_cast<const GFX::SkinMesh&>(*scene.m_pMesh).GetBones();
    const GFX::Matrix3x4* pFrames = anim.GetFrames().data();
    std::vector<uint32_t> animBoneOf(kBones);
    for (uint32_t b = 0; b < kBones; ++b) animBoneOf[b] = kBones - 1 - b;
    std::vector<int32_t> times(kObjects);
    for (uint32_t i = 0; i < kObjects; ++i) times[i] = int32_t(i * 37) % kDuration;
    std::vector<GFX::Matrix3x4> palettes(size_t(kObjects) * kBones);
    for (auto _ : state) {
        for (uint32_t i = 0; i < kObjects; ++i) {
            // Wrapping here keeps the time at 1999 or less, which the frame lookup below depends
            // on.
            times[i] = (times[i] + int32_t(kFrameStep)) % kDuration;
            const float fPos = float(kFrames - 1) * float(times[i]) / float(kDuration);
            // At time 53 fPos is 29 * 53 / 2000 = 0.7685, so frames 0 and 1 are mixed with w =
            // 0.7685. At 1999 it is about 28.99, so uA is at most 28 and pB stays within the 30
            // frames.
            const uint32_t uA = uint32_t(fPos);
            const float w = fPos - float(uA);
            const GFX::Matrix3x4* pA = pFrames + size_t(uA) * kBones;
            const GFX::Matrix3x4* pB = pA + kBones;
            GFX::Matrix3x4* pOut = &palettes[size_t(i) * kBones];
            for (uint32_t b = 0; b < kBones; ++b) {
                const GFX::Matrix3x4 &ma = pA[animBoneOf[b]], &mb = pB[animBoneOf[b]];
                GFX::Matrix3x4 m;
                for (size_t k = 0; k < 12; ++k) m[k] = ma[k] + (mb[k] - ma[k]) * w;
                // The bone's offset is combined after the mix, once per bone, rather than with
                // each of the two frames.
                pOut[b] = GFX::Compose3x4(m, bones[b].offset);
            }
        }
        benchmark::DoNotOptimize(palettes.back()[0]);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kObjects);
}
BENCHMARK(BM_SamePalettesInAPlainLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
