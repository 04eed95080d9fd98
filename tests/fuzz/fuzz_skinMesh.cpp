// Bytes as a skinned mesh file: a mesh that loads has at most 70 bones and
// draws inside its buffers, also through the queue.
#include "tests/fuzz/FuzzMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    FuzzMeshRun::Write("f.skmsh", pData, uSize);
    BAS::RCPtr<GFX::IMesh> pMesh = FuzzMeshRun::Guarded([] { return GFX::GetSkinMesh("f.skmsh"); });
    if (!pMesh) return 0;
    const auto& mesh = static_cast<const GFX::SkinMesh&>(*pMesh);
    if (mesh.GetBoneCount() > GFX::kMaxSkinBones) __builtin_trap();
    FuzzMeshRun::CheckRange(mesh.GetVertexBuffer(), mesh.GetVertexCount(), mesh.GetFormat() == 1 ? 32 : 40);
    FuzzMeshRun::CheckDrawable(mesh.GetIndexBuffer(), mesh.GetVertexCount());
    run.Draw(pMesh, "Skinned.fx|BONES4");
    return 0;
}
