#pragma once
// A mesh's geometry as plain CPU records, for callers that build their own
// vertices from it (the grass): filled by a mesh cache, owned by the caller.
#include <cstdint>
#include <vector>

namespace GFX {

// 60 bytes of floats: position, normal, tangent with its sign, binormal, u v.
struct MeshCopyVertex {
    float position[3];
    float normal[3];
    float tangent[4];
    float binormal[3];
    float uv[2];
};
static_assert(sizeof(MeshCopyVertex) == 60);

inline constexpr uint32_t kCopyWithNormals = 0;
inline constexpr uint32_t kCopyWithTangentFrame = 1;
inline constexpr uint32_t kCopyUnfilled = 2;

struct GrassMeshCopy {
    uint32_t uVertexCount = 0;
    uint32_t uIndexCount = 0;
    // Stays unfilled, with no vertices, for meshes of other vertex formats.
    uint32_t uKind = kCopyUnfilled;
    std::vector<MeshCopyVertex> vertices;
    std::vector<uint16_t> indices;
    float centre[3] = {};
    float fRadius = 0.0f;
};

} // namespace GFX
