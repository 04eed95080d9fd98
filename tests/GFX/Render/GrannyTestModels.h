/*
 * Builds granny_file_info records in memory, so tests need no model file on disk. ModelBuilder's
 * constructor lays down the material type, skeleton and model; each Add then appends a vertex
 * type, a material and a mesh that refer to one another by index, and binds the mesh to the model.
 * Vertices start as full GrannySourceVertex records, and VertexBytes keeps just the members the
 * chosen layout names.
 */
#pragma once
// Model files for tests, built as plain records: a skeleton of "Root" and
// "Arm", one model named "model" and the meshes added to it, each in one of
// the ten vertex layouts with its material's extended data.
#include <cstring>
#include <string>
#include <vector>

#include "GFX/Render/reGrannyVertexFormats.h"
#include "Platform/Models/GrannyTypes.h"

namespace GrannyTestModels {

using GFX::GetGrannyVertexFormat;
using GFX::GrannySourceVertex;

// The values are passed to GetGrannyVertexFormat as indices, so their order must match its
// formats.
enum : uint32_t { kNUV, kNUVS, kNUV2S, kTSUVS, kTSUV2, kTSUV2S, kTSUV3S, kSkinNUVS, kSkinNUV2, kSkinTSUVS };

// Only the position varies. The frame is fixed with tangent +X, binormal +Y and normal +Z, the
// three uv sets differ so that a mix-up shows, and the first bone gets the whole byte weight of
// 255.
inline GrannySourceVertex Vertex(float x, float y, float z)
{
    GrannySourceVertex v;
    const float p[3] = {x, y, z};
    std::memcpy(v.position, p, 12);
    v.normal[2] = 1;
    v.tangent[0] = 1;
    v.binormal[1] = 1;
    v.uv[0][0] = 0.25f;
    v.uv[0][1] = -0.5f;
    v.uv[1][0] = 1;
    v.uv[2][1] = 2;
    v.weights[0] = 255;
    return v;
}

// The bytes of the vertices in the layout, member by member.
inline std::vector<uint8_t> VertexBytes(const granny_type& layout, const std::vector<GrannySourceVertex>& vertices)
{
    std::vector<uint8_t> bytes;
    for (const GrannySourceVertex& v : vertices)
        for (const granny_data_type_definition& m : layout) {
            if (m.Type == GrannyEndMember) break;
            // Members are matched by name, and any name not listed is taken as the bone indices.
            const void* p = m.Name == "Position" ? static_cast<const void*>(v.position)
                            : m.Name == "Normal" ? static_cast<const void*>(v.normal)
                            : m.Name == "Tangent" ? static_cast<const void*>(v.tangent)
                            : m.Name == "Binormal" ? static_cast<const void*>(v.binormal)
                            : m.Name == "TextureCoordinates0" ? static_cast<const void*>(v.uv[0])
                            : m.Name == "TextureCoordinates1" ? static_cast<const void*>(v.uv[1])
                            : m.Name == "TextureCoordinates2" ? static_cast<const void*>(v.uv[2])
                            : m.Name == "BoneWeights" ? static_cast<const void*>(v.weights)
                                                      : static_cast<const void*>(v.bones);
            // Reals take four bytes and all other types one: Position of width 3 gives 12 bytes,
            // BoneWeights of width 4 gives 4. Nothing is padded between members or vertices.
            const size_t uBytes = m.ArrayWidth * (m.Type == GrannyReal32Member ? 4u : 1u);
            bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + uBytes);
        }
    return bytes;
}

struct MaterialData {
    int32_t iIndex = 0, iWind = 0, iBones = 0;
};

// A model of one skeleton ("Root", "Arm") and the meshes added to it.
struct ModelBuilder {
    granny_file_info info;
    ModelBuilder()
    {
        // Must stay type definition 0, which Add names for each material. Its three four-byte
        // members match the offsets 0, 4 and 8 that Add writes.
        info.TypeDefinitions.push_back({{GrannyInt32Member, "material INDEX", 1},
                                        {GrannyInt32Member, "Wind", 1},
                                        {GrannyReal32Member, "MaxBonesPerVertex", 1},
                                        {}});
        granny_bone root, arm;
        root.Name = "Root";
        arm.Name = "Arm";
        arm.ParentIndex = 0;
        info.Skeletons.push_back({{root, arm}});
        info.Models.push_back({"model", 0, {}});
    }
    // Returns the stored mesh so a test can alter it; use the reference before the next Add, which
    // grows the same container.
    granny_mesh& Add(const granny_type& layout, const std::vector<GrannySourceVertex>& vertices,
                     std::vector<uint16_t> indices, MaterialData material = {})
    {
        info.TypeDefinitions.push_back(layout);
        std::vector<uint8_t> object(12);
        // With iBones 2 the file holds 2.75, which must come out as 2; rounding would give 3.
        const float fBones = static_cast<float>(material.iBones) + 0.75f;  // truncated by the conversion
        std::memcpy(object.data(), &material.iIndex, 4);
        std::memcpy(object.data() + 4, &material.iWind, 4);
        std::memcpy(object.data() + 8, &fBones, 4);
        info.Materials.push_back({0, object});
        granny_mesh mesh;
        mesh.Name = "mesh" + std::to_string(info.Meshes.size());
        // Definition 0 is the material type, so the first mesh added gets vertex type 1, material
        // 0 and the name "mesh0".
        mesh.VertexType = static_cast<uint32_t>(info.TypeDefinitions.size() - 1);
        mesh.VertexCount = static_cast<uint32_t>(vertices.size());
        mesh.Vertices = VertexBytes(layout, vertices);
        mesh.Indices = std::move(indices);
        mesh.MaterialBindings = {static_cast<uint32_t>(info.Materials.size() - 1)};
        // Comparing layouts instead of format numbers gives skinned meshes their bones through
        // either overload. Bone index 0 in a vertex then means "Root" and 1 means "Arm".
        if (GetGrannyVertexFormat(kSkinNUVS).layout == layout || GetGrannyVertexFormat(kSkinTSUVS).layout == layout ||
            GetGrannyVertexFormat(kSkinNUV2).layout == layout)
            mesh.BoneBindings = {"Root", "Arm"};
        info.Meshes.push_back(mesh);
        info.Models[0].MeshBindings.push_back(static_cast<uint32_t>(info.Meshes.size() - 1));
        return info.Meshes.back();
    }
    // Adds one triangle whose bounds run from (0, -2, 0.5) to (3, 4, 2).
    granny_mesh& Add(uint32_t uFormat, MaterialData material = {})
    {
        return Add(GetGrannyVertexFormat(uFormat).layout, {Vertex(1, -2, 0.5f), Vertex(3, 4, 1), Vertex(0, 0, 2)},
                   {0, 1, 2}, material);
    }
};

} // namespace GrannyTestModels
