/*
 * Make builds a small, fully consistent granny_file_info by value, so a caller may change its copy
 * freely. Vertex and MaterialData give the raw bytes of the objects, while VertexType and
 * MaterialType describe the same bytes member by member, so each pair must change together. Tables
 * refer to one another by index and to bones by name, which makes the order of entries and the
 * spelling of names part of the data.
 */
#pragma once
// A small skinned model file: a chain of three bones (root, arm, hand), one
// mesh bound to root and arm, and a two-second animation of the model that
// turns the arm and moves the root.
#include <cstring>

#include "Platform/Models/GrannyTypes.h"

namespace SampleModel {

// 12 + 4 + 4 = 20 bytes without padding, so the copied bytes match the size that VertexType
// describes.
struct Vertex {
    float Position[3];
    uint8_t BoneWeights[4];
    uint8_t BoneIndices[4];
};

struct MaterialData {
    int32_t MaterialIndex;
    float Wind;
    int32_t MaxBonesPerVertex;
};

// Members stand in the order of Vertex's fields, and the empty last member closes the type.
inline granny_type VertexType()
{
    return {{GrannyReal32Member, "Position", 3},
            {GrannyNormalUInt8Member, "BoneWeights", 4},
            {GrannyUInt8Member, "BoneIndices", 4},
            {}};
}

inline granny_type MaterialType()
{
    return {{GrannyInt32Member, "MaterialIndex", 1},
            {GrannyReal32Member, "Wind", 1},
            {GrannyInt32Member, "MaxBonesPerVertex", 1},
            {}};
}

// Copies the objects as they lie in memory, so T must be trivially copyable and free of padding,
// whose bytes would have no set value.
template <class T> std::vector<uint8_t> BytesOf(const T* p, size_t count)
{
    std::vector<uint8_t> bytes(sizeof(T) * count);
    std::memcpy(bytes.data(), p, bytes.size());
    return bytes;
}

inline granny_transform At(float x, float y, float z)
{
    granny_transform t;
    t.Position[0] = x;
    t.Position[1] = y;
    t.Position[2] = z;
    return t;
}

inline granny_file_info Make()
{
    granny_file_info info;
    info.TypeDefinitions = {VertexType(), MaterialType()};

    granny_skeleton skeleton;
    skeleton.Bones = {{"root", GrannyNoIndex, At(0, 0, 0), {}},
                      {"arm", 0, At(0, 1, 0), {}},
                      {"hand", 1, At(0, 1, 0), {}}};
    // Lifts add up along the chain: the hand stands at 1 + 1 = 2, so its inverse holds -2.
    for (int b = 0; b < 3; ++b)
        skeleton.Bones[b].InverseWorld4x4[13] = -float(b); // the rest world is a lift by b
    info.Skeletons = {skeleton};

    const MaterialData material = {2, 0.5f, 2};
    // Type 1 is MaterialType, the second entry of TypeDefinitions.
    info.Materials = {{1, BytesOf(&material, 1)}};

    // Each vertex's weights add up to 255, as in 128 + 127. The last one has its whole weight in
    // the second slot, so weights and indices must be paired slot by slot.
    const Vertex vertices[3] = {{{0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 0}},
                                {{1, 1, 0}, {128, 127, 0, 0}, {0, 1, 0, 0}},
                                {{0, 2, 0}, {0, 255, 0, 0}, {1, 0, 0, 0}}};
    granny_mesh mesh;
    mesh.Name = "body";
    mesh.VertexType = 0;
    mesh.VertexCount = 3;
    mesh.Vertices = BytesOf(vertices, 3);
    mesh.Indices = {0, 1, 2};
    mesh.MaterialBindings = {0};
    mesh.BoneBindings = {"root", "arm"};
    info.Meshes = {mesh};

    info.Models = {{"unit", 0, {0}}};

    granny_track_group group;
    group.Name = "unit";
    group.InitialPlacement = At(10, 0, 0);
    // The last key times equal the animation's duration of 2 seconds set below.
    granny_transform_key rootStart{0, At(0, 0, 0)}, rootEnd{2, At(0, 0, 4)};
    granny_transform_key armStart{0, At(0, 1, 0)}, armEnd{2, At(0, 1, 0)};
    armEnd.Transform.Orientation[2] = 1; // half a turn about z
    armEnd.Transform.Orientation[3] = 0;
    group.TransformTracks = {{"root", {rootStart, rootEnd}}, {"arm", {armStart, armEnd}}};
    info.Animations = {{2.0f, {group}}};
    return info;
}

} // namespace SampleModel
