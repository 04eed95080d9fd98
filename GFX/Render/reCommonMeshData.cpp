/*
 * Reads component mesh files into arrays, joins the arrays into vertices and tests values before
 * they are narrowed. CommonMeshData::Read fills the record; CheckUnbackedCounts belongs before
 * AssembleVertices, which allocates by the vertex count. CheckSourceVertices and NarrowIndices
 * then test the vertices and the indices.
 */
#include "GFX/Render/reCommonMeshData.h"

#include <cmath>

#include "GFX/Render/reMeshEncoding.h"

namespace GFX {

namespace {

// Three counts and flags and ten floats, four bytes each, make the 52 bytes asserted below. The
// header is read as one value, so another size would shift the blocks after it.
struct Header {
    uint32_t uVertexCount, uIndexCount, uFlags;
    float centre[3], fRadius, boxMin[3], boxMax[3];
};
static_assert(sizeof(Header) == 52);

template <class T>
bool ReadBlock(MeshFileReader& reader, uint32_t uFlags, uint32_t uFlag, std::vector<T>& out, uint32_t uCount,
               const char* szBlock)
{
    // A block whose flag is clear takes nothing from the file and counts as success.
    return (uFlags & uFlag) == 0 || reader.ReadArray(out, uCount, szBlock);
}

template <class T, class Fn>
void Spread(std::vector<MeshSourceVertex>& vertices, const std::vector<T>& values, Fn put)
{
    // An absent block is an empty array, so the loop does not run and the field keeps its zeros.
    for (size_t i = 0; i < values.size() && i < vertices.size(); ++i) put(vertices[i], values[i]);
}

template <size_t N>
bool AllFit(const std::array<float, N>& values, double dScale)
{
    for (float f : values)
        if (!FitsScaled(f, dScale)) return false;
    return true;
}

// The blocks sized by the vertex count. Bones and indices have counts of their own and do not back
// uVertexCount.
constexpr uint32_t kVertexComponents = kComponentPositions | kComponentNormals | kComponentColours |
                                       kComponentTexCoords | kComponentTexCoords2 | kComponentTangentFrame |
                                       kComponentSkin;

} // namespace

bool CheckUnbackedCounts(const MeshFileReader& reader, const CommonMeshData& data)
{
    // With only the index flag set, a header could claim four billion vertices and
    // AssembleVertices would allocate them all. A count of 65536 passes, 65537 is refused.
    if ((data.uFlags & kVertexComponents) == 0 && data.uVertexCount > kMaxUnbackedCount)
        return reader.Refuse("vertex count", "is not backed by any vertex block");
    if ((data.uFlags & kComponentIndices) == 0 && data.uIndexCount > kMaxUnbackedCount)
        return reader.Refuse("index count", "is not backed by an index block");
    return true;
}

bool CheckSourceVertices(const MeshFileReader& reader, const std::vector<MeshSourceVertex>& vertices,
                         double dPositionScale)
{
    for (const MeshSourceVertex& v : vertices) {
        // The height is tested at two scales, as part of the position and for the sway.
        const bool bFits = AllFit(v.position, dPositionScale) && FitsScaled(v.position[2], kSwayHeightScale) &&
                           AllFit(v.normal, 127.5) && AllFit(v.tangent, kDirectionScale) &&
                           AllFit(v.binormal, kDirectionScale) && AllFit(v.uv, kTexCoordScale) &&
                           AllFit(v.uv2, kTexCoordScale) && AllFit(v.weights, kWeightScale);
        if (!bFits) return reader.Refuse("vertices", "hold a value that is not finite or too large");
    }
    return true;
}

bool NarrowIndices(const MeshFileReader& reader, const std::vector<uint32_t>& wide, uint32_t uVertexCount,
                   std::vector<uint16_t>& narrow)
{
    narrow.resize(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        // With 4 vertices, index 3 passes and 4 is refused. The second test matters beyond 65536
        // vertices, where index 65536 would wrap to 0 in 16 bits. A refusal leaves narrow partly
        // filled.
        if (wide[i] >= uVertexCount || wide[i] >= 65536u) return reader.Refuse("indices", "reach past the vertices");
        narrow[i] = static_cast<uint16_t>(wide[i]);
    }
    return true;
}

bool CommonMeshData::Read(MeshFileReader& reader, CommonMeshData& data)
{
    Header header;
    if (!reader.ReadValue(header, "header")) return false;
    data.uVertexCount = header.uVertexCount;
    data.uIndexCount = header.uIndexCount;
    data.uFlags = header.uFlags;
    data.centre = {header.centre[0], header.centre[1], header.centre[2]};
    data.fRadius = header.fRadius;
    data.boxMin = {header.boxMin[0], header.boxMin[1], header.boxMin[2]};
    data.boxMax = {header.boxMax[0], header.boxMax[1], header.boxMax[2]};
    const uint32_t uFlags = header.uFlags, uV = header.uVertexCount;
    // The bone table comes straight after the header, ahead of the vertex blocks, although its
    // flag has the highest value.
    if (uFlags & kComponentBones) {
        uint32_t counts[2];
        if (!reader.ReadValue(counts, "bone table")) return false;
        data.uBoneCount = counts[0];
        data.uBoneExtra = counts[1];
        if (!reader.ReadArray(data.bones, data.uBoneCount, "bone table")) return false;
    }
    // The calls follow the order of the file and stop at the first failure; moving one would make
    // it read another block's bytes. The tangent flag brings tangents then binormals, the skin
    // flag bone indices then weights. After a failure data keeps what was read so far.
    return ReadBlock(reader, uFlags, kComponentPositions, data.positions, uV, "positions") &&
           ReadBlock(reader, uFlags, kComponentNormals, data.normals, uV, "normals") &&
           ReadBlock(reader, uFlags, kComponentColours, data.colours, uV, "vertex colours") &&
           ReadBlock(reader, uFlags, kComponentTexCoords, data.texCoords, uV, "texture coordinates") &&
           ReadBlock(reader, uFlags, kComponentTexCoords2, data.texCoords2, uV, "second texture coordinates") &&
           ReadBlock(reader, uFlags, kComponentTangentFrame, data.tangents, uV, "tangents") &&
           ReadBlock(reader, uFlags, kComponentTangentFrame, data.binormals, uV, "binormals") &&
           ReadBlock(reader, uFlags, kComponentSkin, data.boneIndices, uV, "bone indices") &&
           ReadBlock(reader, uFlags, kComponentSkin, data.boneWeights, uV, "bone weights") &&
           ReadBlock(reader, uFlags, kComponentIndices, data.indices, header.uIndexCount, "indices");
}

std::vector<MeshSourceVertex> AssembleVertices(const CommonMeshData& data)
{
    // Colours are not carried over: MeshSourceVertex has no field for them, so they stay in
    // data.colours.
    std::vector<MeshSourceVertex> vertices(data.uVertexCount);
    Spread(vertices, data.positions, [](MeshSourceVertex& v, const Float3& p) { v.position = p; });
    Spread(vertices, data.normals, [](MeshSourceVertex& v, const Float3& n) { v.normal = n; });
    Spread(vertices, data.texCoords, [](MeshSourceVertex& v, const Float2& t) { v.uv = t; });
    Spread(vertices, data.texCoords2, [](MeshSourceVertex& v, const Float2& t) { v.uv2 = t; });
    Spread(vertices, data.tangents, [](MeshSourceVertex& v, const Float4& t) { v.tangent = t; });
    Spread(vertices, data.binormals, [](MeshSourceVertex& v, const Float3& b) { v.binormal = b; });
    Spread(vertices, data.boneIndices, [](MeshSourceVertex& v, const std::array<uint8_t, 4>& b) { v.bones = b; });
    Spread(vertices, data.boneWeights, [](MeshSourceVertex& v, const Float4& w) { v.weights = w; });
    return vertices;
}

} // namespace GFX
