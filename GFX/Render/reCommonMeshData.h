#pragma once
// The component layout that static and skinned mesh files may hold in place
// of their own: a header, then one optional array per flag bit, and a bone
// table. Both loaders read it into this record and then build their GPU
// vertices from the arrays they need; a component the file lacks reads as zero.
#include <array>
#include <cstdint>
#include <vector>

#include "GFX/Render/reMeshFileReader.h"

namespace GFX {

inline constexpr uint32_t kCommonMeshMagic = 0x80122500u;
inline constexpr uint32_t kCommonMeshVersion = 1;

// Component flags, in the order the blocks follow the header.
inline constexpr uint32_t kComponentBones = 0x1000;
inline constexpr uint32_t kComponentPositions = 0x0001;
inline constexpr uint32_t kComponentNormals = 0x0002;
inline constexpr uint32_t kComponentColours = 0x0004;
inline constexpr uint32_t kComponentTexCoords = 0x0008;
inline constexpr uint32_t kComponentTexCoords2 = 0x0010;
inline constexpr uint32_t kComponentTangentFrame = 0x0100;
inline constexpr uint32_t kComponentSkin = 0x0200;
inline constexpr uint32_t kComponentIndices = 0x0800;

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;
using Float4 = std::array<float, 4>;

// The bone record of component files and of later skinned files.
struct MeshBoneRecord {
    char szName[64];
    int32_t iParent;
    float matrix[16];  // 4 x 4, row after row
    uint32_t uExtra;
};
static_assert(sizeof(MeshBoneRecord) == 136);

struct CommonMeshData {
    uint32_t uVertexCount = 0, uIndexCount = 0, uFlags = 0;
    Float3 centre{};
    float fRadius = 0.0f;
    Float3 boxMin{}, boxMax{};
    uint32_t uBoneCount = 0, uBoneExtra = 0;
    std::vector<Float3> positions, normals;
    std::vector<uint32_t> colours;
    std::vector<Float2> texCoords, texCoords2;
    std::vector<Float4> tangents;
    std::vector<Float3> binormals;
    std::vector<std::array<uint8_t, 4>> boneIndices;
    std::vector<Float4> boneWeights;
    std::vector<uint32_t> indices;
    std::vector<MeshBoneRecord> bones;

    // From just after the magic and version; false when the file is cut short.
    static bool Read(MeshFileReader& reader, CommonMeshData& data);
};

// One vertex as the loaders work on it, whatever the file's layout; what the
// file does not carry stays zero.
struct MeshSourceVertex {
    Float3 position{}, normal{};
    Float4 tangent{};
    Float3 binormal{};
    Float2 uv{}, uv2{};
    std::array<uint8_t, 4> bones{};
    Float4 weights{};
};

// The record's arrays as vertices.
std::vector<MeshSourceVertex> AssembleVertices(const CommonMeshData& data);

// A count the file backs with no block of its own (vertices without any
// vertex component, indices without the index block) may not pass this.
inline constexpr uint32_t kMaxUnbackedCount = 65536;
// Refuses a component file whose vertex or index count no block backs beyond the limit.
bool CheckUnbackedCounts(const MeshFileReader& reader, const CommonMeshData& data);

// Refuses vertices with values that are not finite or do not fit 32 bits once
// scaled: positions at the scale and by the sway's height, texture
// coordinates, tangent frames and weights at theirs.
bool CheckSourceVertices(const MeshFileReader& reader, const std::vector<MeshSourceVertex>& vertices,
                         double dPositionScale);
// The indices in 16 bits; refused when one is at or past the vertex count or 65,536.
bool NarrowIndices(const MeshFileReader& reader, const std::vector<uint32_t>& wide, uint32_t uVertexCount,
                   std::vector<uint16_t>& narrow);

} // namespace GFX
