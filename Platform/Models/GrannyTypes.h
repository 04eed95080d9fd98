#pragma once
// What a model file holds, as plain records: the writer builds files from
// them and the reader hands them back as the file's info. References between
// records are indices into the tables of the file info.
#include <cstdint>
#include <string>
#include <vector>

using granny_int32 = int32_t;
using granny_uint32 = uint32_t;
using granny_real32 = float;

// The index that stands for "no record" (a root bone's parent, a material
// without extended data).
inline constexpr uint32_t GrannyNoIndex = 0xFFFFFFFFu;

enum granny_member_type : uint32_t {
    GrannyEndMember = 0,
    GrannyReal32Member = 1,
    GrannyInt32Member = 2,
    GrannyUInt8Member = 3,
    GrannyNormalUInt8Member = 4, // 0..255 standing for 0..1
};

struct granny_data_type_definition {
    granny_member_type Type = GrannyEndMember;
    std::string Name;
    uint32_t ArrayWidth = 0;
    bool operator==(const granny_data_type_definition&) const = default;
};

// The members of a type in order; the last is the end member.
using granny_type = std::vector<granny_data_type_definition>;

struct granny_transform {
    float Position[3] = {0, 0, 0};
    float Orientation[4] = {0, 0, 0, 1}; // quaternion x, y, z, w
    float Scale[3] = {1, 1, 1};
    bool operator==(const granny_transform&) const = default;
};

struct granny_bone {
    std::string Name;
    uint32_t ParentIndex = GrannyNoIndex; // an earlier bone or none
    granny_transform LocalTransform;      // the rest transform
    float InverseWorld4x4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool operator==(const granny_bone&) const = default;
};

struct granny_skeleton {
    std::vector<granny_bone> Bones;
    bool operator==(const granny_skeleton&) const = default;
};

struct granny_material {
    uint32_t ExtendedDataType = GrannyNoIndex; // a type definition or none
    std::vector<uint8_t> ExtendedDataObject;   // one object of that type
    bool operator==(const granny_material&) const = default;
};

struct granny_mesh {
    std::string Name;
    uint32_t VertexType = 0; // a type definition
    uint32_t VertexCount = 0;
    std::vector<uint8_t> Vertices; // VertexCount objects of VertexType
    std::vector<uint16_t> Indices;
    std::vector<uint32_t> MaterialBindings; // materials
    std::vector<std::string> BoneBindings;  // bones of the model's skeleton
    bool operator==(const granny_mesh&) const = default;
};

struct granny_model {
    std::string Name;
    uint32_t Skeleton = 0;               // a skeleton
    std::vector<uint32_t> MeshBindings;  // meshes
    bool operator==(const granny_model&) const = default;
};

struct granny_transform_key {
    float Time = 0; // seconds
    granny_transform Transform;
    bool operator==(const granny_transform_key&) const = default;
};

struct granny_transform_track {
    std::string BoneName;
    std::vector<granny_transform_key> Keys; // in time order
    bool operator==(const granny_transform_track&) const = default;
};

struct granny_track_group {
    std::string Name; // the model it animates
    granny_transform InitialPlacement;
    std::vector<granny_transform_track> TransformTracks;
    bool operator==(const granny_track_group&) const = default;
};

struct granny_animation {
    float Duration = 0; // seconds
    std::vector<granny_track_group> TrackGroups;
    bool operator==(const granny_animation&) const = default;
};

struct granny_file_info {
    std::vector<granny_type> TypeDefinitions;
    std::vector<granny_skeleton> Skeletons;
    std::vector<granny_material> Materials;
    std::vector<granny_mesh> Meshes;
    std::vector<granny_model> Models;
    std::vector<granny_animation> Animations;
    bool operator==(const granny_file_info&) const = default;
};
