// Bytes as a static mesh file, asked for with the first byte's instance
// count: a mesh that loads draws its copies inside its buffers, and its
// CPU record agrees with it; it draws through the queue inside them too.
#include "tests/fuzz/FuzzMeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > (1u << 20)) return 0;
    FuzzMeshRun run;
    FuzzMeshRun::Write("f.smsh", pData + 1, uSize - 1);
    const uint32_t uInstances = 1 + (pData[0] & 15);
    BAS::RCPtr<GFX::IMesh> pMesh = FuzzMeshRun::Guarded([&] { return GFX::GetStaticMesh("f.smsh", uInstances); });
    GFX::GrassMeshCopy record;
    const bool bRecord = FuzzMeshRun::Guarded([&] { return GFX::LoadStaticMeshData("f.smsh", record) ? &record : nullptr; });
    if (bool(pMesh) != bRecord) __builtin_trap();
    if (!pMesh) return 0;
    const auto& mesh = static_cast<const GFX::StaticMesh&>(*pMesh);
    const uint64_t uCopies = uint64_t(mesh.GetVertexCount()) * mesh.GetInstanceCount();
    if (uCopies > 65536 && mesh.GetInstanceCount() > 1) __builtin_trap();
    const uint32_t uStride = mesh.GetFormat() == 1 || mesh.GetFormat() == 3 ? 24 : 32;
    FuzzMeshRun::CheckRange(mesh.GetVertexBuffer(), uCopies, uStride);
    FuzzMeshRun::CheckDrawable(mesh.GetIndexBuffer(), static_cast<uint32_t>(uCopies));
    if (record.uVertexCount != mesh.GetVertexCount() || record.indices.size() != mesh.GetIndexCount()) __builtin_trap();
    run.Draw(pMesh, "Static.fx");
    return 0;
}
