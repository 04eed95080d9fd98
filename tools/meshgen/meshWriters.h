#pragma once
// Writers of the engine's mesh and animation files from plain records, for
// the sample data and for tests, which also write what the readers must
// refuse: every header field is the caller's.
#include <array>
#include <cstdint>
#include <vector>

#include "GFX/Render/reCommonMeshData.h"
#include "GFX/Render/reSkinMesh.h"
#include "GFX/Render/reStaticMesh.h"
#include "GFX/Render/reVertexMesh.h"

namespace MeshGen {

using Bytes = std::vector<uint8_t>;

struct Bounds {
    GFX::Float3 centre{};
    float fRadius = 0.0f;
    GFX::Float3 boxMin{}, boxMax{};
};

struct StaticMeshFile {
    uint32_t uMagic = GFX::kStaticMeshMagic;
    uint32_t uVersion = GFX::kStaticMeshVersion;
    uint32_t uFormat = GFX::kStaticFormatNormal;
    Bounds bounds;
    std::vector<GFX::MeshSourceVertex> vertices;
    std::vector<uint16_t> indices;
};
// The legacy layout: the format's components of every vertex.
Bytes WriteStaticMesh(const StaticMeshFile& file);

// The component layout: the header, then the blocks of the record's flags
// from its arrays, which must hold their counts.
Bytes WriteComponentMesh(const GFX::CommonMeshData& data);

struct SkinMeshFile {
    uint32_t uMagic = GFX::kSkinMeshMagic;
    uint32_t uVersion = 2;  // below 2: bone records without the extra value
    uint32_t uFormat = GFX::kSkinFormatNormal;
    uint32_t uBoneExtra = 0;
    std::vector<GFX::MeshBoneRecord> bones;
    std::vector<GFX::MeshSourceVertex> vertices;
    std::vector<uint16_t> indices;
};
Bytes WriteSkinMesh(const SkinMeshFile& file);

struct SkinAnimFile {
    uint32_t uMagic = GFX::kSkinAnimMagic;
    uint32_t uVersion = 3;  // below 3: 4 x 4 matrices and no bone table
    uint32_t uFlags = 0;
    uint32_t uFrameCount = 0;
    uint32_t uBoneCount = 0;
    int32_t iDuration = 0;
    Bounds bounds;
    std::vector<GFX::MeshBoneRecord> bones;        // version 3 and later
    std::vector<GFX::Matrix3x4> frames;            // version 3 and later
    std::vector<std::array<float, 16>> oldFrames;  // before version 3, as stored
};
Bytes WriteSkinAnim(const SkinAnimFile& file);

struct VertexMeshFile {
    uint32_t uMagic = GFX::kVertexMeshMagic;
    std::vector<GFX::Float2> texCoords;
    std::vector<uint16_t> indices;
};
Bytes WriteVertexMesh(const VertexMeshFile& file);

struct FramePoint {
    GFX::Float3 position{}, normal{};
};
struct VertexAnimFile {
    uint32_t uMagic = GFX::kVertexAnimMagic;
    uint32_t uFlags = 0;
    uint32_t uVertexCount = 0;
    uint32_t uFrameCount = 0;
    int32_t iDuration = 0;
    Bounds bounds;
    // The stored frames, one after the other: F - 1 when looped.
    std::vector<FramePoint> frames;
};
Bytes WriteVertexAnim(const VertexAnimFile& file);

// A bone record of the name, parent and matrix.
GFX::MeshBoneRecord MakeBone(const char* szName, int32_t iParent, const std::array<float, 16>& matrix,
                             uint32_t uExtra = 0);

} // namespace MeshGen
