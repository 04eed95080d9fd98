/*
 * Turns mesh and animation records into the bytes of their files, each writer appending to one
 * growing buffer that it returns. A file is a run of 32-bit header words, then bounds where the
 * layout has them, then the arrays back to back. No block carries its own length or tag, so a
 * reader finds each one from the header's counts, flags and version alone. Nothing is checked
 * here: a header that disagrees with its arrays is written as it stands.
 */
#include "tools/meshgen/meshWriters.h"

#include <cstring>

namespace MeshGen {

namespace {

// Copies the value's memory as it lies, so byte order and any padding are the building machine's.
// T must be plain data: a vector passed here would write its pointers, not its elements.
template <class T>
void Put(Bytes& out, const T& value)
{
    const size_t uAt = out.size();
    out.resize(uAt + sizeof(T));
    std::memcpy(out.data() + uAt, &value, sizeof(T));
}

template <class T>
void PutAll(Bytes& out, const std::vector<T>& values)
{
    for (const T& v : values) Put(out, v);
}

void PutBounds(Bytes& out, const Bounds& b, bool bBox)
{
    Put(out, b.centre);
    Put(out, b.fRadius);
    if (bBox) {
        Put(out, b.boxMin);
        Put(out, b.boxMax);
    }
}

bool HasTangents(uint32_t uFormat)
{
    return uFormat == GFX::kStaticFormatTangent || uFormat == GFX::kStaticFormatTangentUV2;
}

} // namespace

Bytes WriteStaticMesh(const StaticMeshFile& file)
{
    Bytes out;
    // The list needs one type throughout, hence the casts from size_t. Both counts come from the
    // arrays and so match the data.
    for (uint32_t u : {file.uMagic, file.uVersion, uint32_t(file.vertices.size()), uint32_t(file.indices.size()),
                       file.uFormat, 0u})
        Put(out, u);
    PutBounds(out, file.bounds, true);
    const bool bUV2 = file.uFormat == GFX::kStaticFormatNormalUV2 || file.uFormat == GFX::kStaticFormatTangentUV2;
    // A tangent format stores tangent and binormal in place of the normal, which is then left out.
    // An unlisted format gets position, normal and uv.
    for (const GFX::MeshSourceVertex& v : file.vertices) {
        Put(out, v.position);
        if (HasTangents(file.uFormat)) {
            Put(out, v.tangent);
            Put(out, v.binormal);
        } else {
            Put(out, v.normal);
        }
        Put(out, v.uv);
        if (bUV2) Put(out, v.uv2);
    }
    PutAll(out, file.indices);
    return out;
}

Bytes WriteComponentMesh(const GFX::CommonMeshData& d)
{
    Bytes out;
    for (uint32_t u : {GFX::kCommonMeshMagic, GFX::kCommonMeshVersion, d.uVertexCount, d.uIndexCount, d.uFlags})
        Put(out, u);
    PutBounds(out, {d.centre, d.fRadius, d.boxMin, d.boxMax}, true);
    // The order of the blocks is part of the layout. The bone count and extra value exist only
    // under this flag, so without it the next block directly follows the bounds.
    if (d.uFlags & GFX::kComponentBones) {
        Put(out, d.uBoneCount);
        Put(out, d.uBoneExtra);
        PutAll(out, d.bones);
    }
    if (d.uFlags & GFX::kComponentPositions) PutAll(out, d.positions);
    if (d.uFlags & GFX::kComponentNormals) PutAll(out, d.normals);
    if (d.uFlags & GFX::kComponentColours) PutAll(out, d.colours);
    if (d.uFlags & GFX::kComponentTexCoords) PutAll(out, d.texCoords);
    if (d.uFlags & GFX::kComponentTexCoords2) PutAll(out, d.texCoords2);
    if (d.uFlags & GFX::kComponentTangentFrame) {
        PutAll(out, d.tangents);
        PutAll(out, d.binormals);
    }
    if (d.uFlags & GFX::kComponentSkin) {
        PutAll(out, d.boneIndices);
        PutAll(out, d.boneWeights);
    }
    if (d.uFlags & GFX::kComponentIndices) PutAll(out, d.indices);
    return out;
}

Bytes WriteSkinMesh(const SkinMeshFile& file)
{
    Bytes out;
    for (uint32_t u : {file.uMagic, file.uVersion, uint32_t(file.bones.size()), file.uBoneExtra,
                       uint32_t(file.vertices.size()), uint32_t(file.indices.size()), file.uFormat, 0u})
        Put(out, u);
    for (const GFX::MeshBoneRecord& bone : file.bones) {
        const auto* p = reinterpret_cast<const uint8_t*>(&bone);
        // Older records are the first 132 bytes of the struct, so its leading members must keep
        // their order and sizes.
        out.insert(out.end(), p, p + (file.uVersion < 2 ? 132 : sizeof bone));
    }
    for (const GFX::MeshSourceVertex& v : file.vertices) {
        Put(out, v.position);
        Put(out, v.normal);
        Put(out, v.uv);
        Put(out, v.bones);
        Put(out, v.weights);
    }
    PutAll(out, file.indices);
    return out;
}

Bytes WriteSkinAnim(const SkinAnimFile& file)
{
    Bytes out;
    for (uint32_t u : {file.uMagic, file.uVersion, file.uFlags, file.uFrameCount, file.uBoneCount}) Put(out, u);
    Put(out, file.iDuration);
    PutBounds(out, file.bounds, false);
    // The version picks which arrays are written; those of the other layout are ignored even when
    // filled.
    if (file.uVersion >= 3) {
        PutAll(out, file.bones);
        PutAll(out, file.frames);
    } else {
        PutAll(out, file.oldFrames);
    }
    return out;
}

Bytes WriteVertexMesh(const VertexMeshFile& file)
{
    Bytes out;
    for (uint32_t u : {file.uMagic, 1u, uint32_t(file.texCoords.size()), uint32_t(file.indices.size())}) Put(out, u);
    PutAll(out, file.texCoords);
    PutAll(out, file.indices);
    return out;
}

Bytes WriteVertexAnim(const VertexAnimFile& file)
{
    Bytes out;
    for (uint32_t u : {file.uMagic, 1u, file.uFlags, file.uVertexCount, file.uFrameCount}) Put(out, u);
    Put(out, file.iDuration);
    PutBounds(out, file.bounds, false);
    // Zero bytes between the bounds and the first frame; dropping them would shift every frame.
    out.resize(out.size() + 24, 0);
    // The frame count is not derived from this array: the oak's sway declares 5 frames and stores
    // 4.
    for (const FramePoint& p : file.frames) {
        Put(out, p.position);
        Put(out, p.normal);
    }
    return out;
}

GFX::MeshBoneRecord MakeBone(const char* szName, int32_t iParent, const std::array<float, 16>& matrix, uint32_t uExtra)
{
    GFX::MeshBoneRecord bone{};
    // The record starts zeroed and one byte is held back, so a name too long is cut but still ends
    // in a zero.
    std::strncpy(bone.szName, szName, sizeof bone.szName - 1);
    bone.iParent = iParent;
    std::memcpy(bone.matrix, matrix.data(), sizeof bone.matrix);
    bone.uExtra = uExtra;
    return bone;
}

} // namespace MeshGen
