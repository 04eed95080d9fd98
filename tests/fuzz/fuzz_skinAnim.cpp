// Bytes as a skinned animation file, then fitted to a mesh of two bones: an
// animation that loads has frames for all its bones, and one that fits
// animates and draws the mesh.
#include "tests/fuzz/FuzzMeshFile.h"

namespace {

// A mesh of two bones, "root" and "arm", and no vertices.
void WriteMesh()
{
    uint8_t bytes[32 + 2 * 136] = {};
    const uint32_t header[8] = {GFX::kSkinMeshMagic, 2, 2, 0, 0, 0, 1, 0};
    std::memcpy(bytes, header, sizeof header);
    std::memcpy(bytes + 32, "root", 4);
    std::memcpy(bytes + 32 + 136, "arm", 3);
    FuzzMeshRun::Write("m.skmsh", bytes, sizeof bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    WriteMesh();
    FuzzMeshRun::Write("f.skanm", pData, uSize);
    BAS::RCPtr<GFX::IRenderAnim> pAnim = FuzzMeshRun::Guarded([] { return GFX::GetSkinAnim("f.skanm"); });
    if (!pAnim) return 0;
    const auto& anim = static_cast<const GFX::SkinMeshAnim&>(*pAnim);
    if (anim.GetFrameCount() == 0 || anim.GetDuration() < 0) __builtin_trap();
    if (anim.GetFrames().size() != uint64_t(anim.GetFrameCount()) * anim.GetBoneCount()) __builtin_trap();
    if (!anim.GetBoneTable().empty() && anim.GetBoneTable().size() != anim.GetBoneCount()) __builtin_trap();
    BAS::RCPtr<GFX::IMesh> pMesh = GFX::GetSkinMesh("m.skmsh");
    if (!pMesh) __builtin_trap();
    if (!anim.IsCompatible(pMesh.Get())) return 0;
    if (anim.GetBoneCount() < 2) __builtin_trap();
    run.Draw(pMesh, "Skinned.fx|BONES4", pAnim);
    return 0;
}
