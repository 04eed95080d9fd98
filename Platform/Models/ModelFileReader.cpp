/*
 * Parses the bytes of a model file into a file info, refusing the file at the first rule it
 * breaks. One cursor moves forward through the tables in a fixed order, types, skeletons,
 * materials, meshes, models, animations, because later records hold indices that are checked
 * against tables already stored. A refusal is thrown from where it is found and caught in Read,
 * which returns null and drops what was built. Sampling relies on these checks, such as parents
 * before children and keys in time order.
 */
#include "Platform/Models/ModelFileReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Platform/Models/GrannyObjects.h"
#include "Platform/Models/ModelFileFormat.h"

namespace ModelFile {
namespace {

// A type of its own, so that other exceptions, such as a failed allocation, pass through Read to
// its caller.
struct Refusal {
    std::string reason;
};

[[noreturn]] void Refuse(std::string reason)
{
    throw Refusal{std::move(reason)};
}

// The fewest bytes each record takes, against which counts are weighed.
constexpr uint64_t kMemberBytes = 12;
constexpr uint64_t kTransformBytes = 40;
// A name length, a parent index, a transform and 16 floats: 112 bytes with an empty name. A figure
// above the true minimum would refuse good files; one below it only loosens the limit on memory.
constexpr uint64_t kBoneBytes = 4 + 4 + kTransformBytes + 64;
constexpr uint64_t kMaterialBytes = 8;
// Seven 32-bit fields: name length, vertex type, vertex count, vertex byte length, and the counts
// of indices, materials and bones.
constexpr uint64_t kMeshBytes = 28;
constexpr uint64_t kModelBytes = 12;
constexpr uint64_t kAnimationBytes = 8;
constexpr uint64_t kGroupBytes = 4 + kTransformBytes + 4;
constexpr uint64_t kTrackBytes = 8;
constexpr uint64_t kKeyBytes = 4 + kTransformBytes;
// The longest duration whose milliseconds fit a signed 32-bit count.
constexpr double kLongestDuration = 2147483647.0 / 1000.0;

// Reads forward through a byte range it does not own. Every read goes through Take, so the bounds
// are checked in one place.
class Cursor {
public:
    Cursor(const uint8_t* p, size_t size) : m_p(p), m_end(p + size) {}

    size_t Left() const { return size_t(m_end - m_p); }
    const uint8_t* Take(uint64_t size)
    {
        // Compared with the bytes left before the pointer moves, since a pointer advanced past the
        // end could itself overflow.
        if (size > Left())
            Refuse("the file ends inside a record");
        const uint8_t* p = m_p;
        m_p += size;
        return p;
    }
    uint32_t U32()
    {
        const uint8_t* p = Take(4);
        // Put together byte by byte, lowest first, so the host's byte order and alignment do not
        // matter: 01 02 00 00 is 513.
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    uint16_t U16()
    {
        const uint8_t* p = Take(2);
        return uint16_t(p[0] | p[1] << 8);
    }
    float F32()
    {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, 4);
        // Infinity and NaN stop here, so range and order checks on floats further on need not
        // allow for them.
        if (!std::isfinite(f))
            Refuse("a float is not finite");
        return f;
    }
    void Floats(float* p, int count)
    {
        for (int i = 0; i < count; ++i)
            p[i] = F32();
    }
    std::string Name()
    {
        const uint32_t length = U32();
        // Take judges the length before the string is allocated.
        const uint8_t* p = Take(length);
        return std::string(reinterpret_cast<const char*>(p), length);
    }
    granny_transform Transform()
    {
        granny_transform t;
        Floats(t.Position, 3);
        Floats(t.Orientation, 4);
        Floats(t.Scale, 3);
        return t;
    }
    // A count of records of at least the given size each, weighed against the bytes left.
    uint32_t Count(uint64_t recordBytes)
    {
        const uint32_t count = U32();
        // recordBytes is 64-bit, so the product cannot wrap. A count of 100 bones needs 11200
        // bytes and is refused when 1000 are left.
        if (count * recordBytes > Left())
            Refuse("a count is more than the bytes left can hold");
        return count;
    }
    template <class Record, class ReadOne> std::vector<Record> Table(uint64_t recordBytes, ReadOne readOne)
    {
        const uint32_t count = Count(recordBytes);
        std::vector<Record> records;
        // The count has passed the check, so the reservation stays in proportion to the file's
        // size.
        records.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            records.push_back(readOne(i));
        return records;
    }
    uint32_t Index(size_t tableSize)
    {
        const uint32_t index = U32();
        if (index >= tableSize)
            Refuse("an index is out of range");
        return index;
    }

private:
    const uint8_t* m_p;
    const uint8_t* m_end;
};

granny_type ReadType(Cursor& in)
{
    granny_type type;
    // Each pass takes at least 12 bytes or refuses, so a type without an end member runs out of
    // file instead of looping.
    for (;;) {
        if (kMemberBytes > in.Left())
            Refuse("the file ends inside a type");
        granny_data_type_definition member;
        const uint32_t kind = in.U32();
        if (kind > GrannyNormalUInt8Member)
            Refuse("a member kind is unknown");
        member.Type = granny_member_type(kind);
        member.Name = in.Name();
        member.ArrayWidth = in.U32();
        const bool end = member.Type == GrannyEndMember;
        if (end && (!member.Name.empty() || member.ArrayWidth != 0))
            Refuse("an end member has a name or a width");
        type.push_back(std::move(member));
        if (end)
            break;
    }
    // Object sizes are answered as signed 32-bit counts.
    if (ObjectSize(type.data()) > 0x7FFFFFFF)
        Refuse("a type's object is larger than a 32-bit size");
    return type;
}

// Every real32 element of the objects must be finite.
void CheckObjectFloats(const granny_type& type, const std::vector<uint8_t>& bytes, uint64_t objectSize)
{
    // The caller has made sure that the bytes are a whole number of objects and that objectSize is
    // not zero, so offset stays inside and the loop moves on.
    for (uint64_t object = 0; object < bytes.size(); object += objectSize) {
        uint64_t offset = object;
        for (const granny_data_type_definition& member : type) {
            if (member.Type != GrannyReal32Member) {
                offset += uint64_t(MemberElementSize(member.Type)) * member.ArrayWidth;
                continue;
            }
            for (uint32_t i = 0; i < member.ArrayWidth; ++i, offset += 4) {
                float f;
                std::memcpy(&f, bytes.data() + offset, 4);
                if (!std::isfinite(f))
                    Refuse("a float is not finite");
            }
        }
    }
}

std::vector<uint8_t> ReadObjects(Cursor& in, const granny_type& type, uint64_t count)
{
    const uint32_t length = in.U32();
    const uint64_t objectSize = ObjectSize(type.data());
    // The remainder is tested as well as the quotient: for 3 objects of 32 bytes, 96 fits, 100
    // leaves 4 over and 64 makes only 2. A type of size 0 takes no bytes whatever the count, and
    // is split off to avoid dividing by zero.
    const bool fits = objectSize == 0 ? length == 0 : length % objectSize == 0 && length / objectSize == count;
    if (!fits)
        Refuse("object bytes are not the object count times the type's size");
    const uint8_t* p = in.Take(length);
    std::vector<uint8_t> bytes(p, p + length);
    if (objectSize > 0)
        CheckObjectFloats(type, bytes, objectSize);
    return bytes;
}

granny_skeleton ReadSkeleton(Cursor& in)
{
    granny_skeleton skeleton;
    skeleton.Bones = in.Table<granny_bone>(kBoneBytes, [&](uint32_t index) {
        granny_bone bone;
        bone.Name = in.Name();
        bone.ParentIndex = in.U32();
        // The first bone can only be a root, and no chain of parents can form a cycle. Sampling
        // depends on this order to finish every parent before its children.
        if (bone.ParentIndex != GrannyNoIndex && bone.ParentIndex >= index)
            Refuse("a bone's parent is not an earlier bone");
        bone.LocalTransform = in.Transform();
        in.Floats(bone.InverseWorld4x4, 16);
        return bone;
    });
    return skeleton;
}

granny_material ReadMaterial(Cursor& in, const std::vector<granny_type>& types)
{
    granny_material material;
    material.ExtendedDataType = in.U32();
    // Tested before the range check, which would refuse this value. The byte length is still in
    // the file and must be 0.
    if (material.ExtendedDataType == GrannyNoIndex) {
        if (in.U32() != 0)
            Refuse("a material without a type has object bytes");
        return material;
    }
    if (material.ExtendedDataType >= types.size())
        Refuse("an index is out of range");
    material.ExtendedDataObject = ReadObjects(in, types[material.ExtendedDataType], 1);
    return material;
}

granny_mesh ReadMesh(Cursor& in, const granny_file_info& info)
{
    granny_mesh mesh;
    mesh.Name = in.Name();
    mesh.VertexType = in.Index(info.TypeDefinitions.size());
    mesh.VertexCount = in.U32();
    mesh.Vertices = ReadObjects(in, info.TypeDefinitions[mesh.VertexType], mesh.VertexCount);
    mesh.Indices = in.Table<uint16_t>(2, [&](uint32_t) {
        const uint16_t index = in.U16();
        // A mesh with no vertices can therefore have no indices.
        if (index >= mesh.VertexCount)
            Refuse("an index is at or past the vertex count");
        return index;
    });
    mesh.MaterialBindings = in.Table<uint32_t>(4, [&](uint32_t) { return in.Index(info.Materials.size()); });
    mesh.BoneBindings = in.Table<std::string>(4, [&](uint32_t) { return in.Name(); });
    return mesh;
}

// Whether a mesh names only bones of a skeleton. Models may repeat a skeleton
// and a mesh any number of times, so each skeleton's names are hashed once and
// each pair is judged once over the mesh's distinct names: a file costs about
// its size to the power 1.5 at worst, not the product of its counts.
class BindingCheck {
public:
    explicit BindingCheck(const granny_file_info& info)
        : m_info(info), m_boneNames(info.Skeletons.size()), m_meshNames(info.Meshes.size())
    {
    }

    bool Holds(uint32_t skeleton, uint32_t mesh)
    {
        if (!m_judged.insert({skeleton, mesh}).second)
            return true; // a pair judged false has refused the file already
        const auto& bones = BoneNames(skeleton);
        const auto& names = MeshNames(mesh);
        // A mesh without bindings fits any skeleton.
        return std::all_of(names.begin(), names.end(), [&](std::string_view name) { return bones.contains(name); });
    }

private:
    const std::unordered_set<std::string_view>& BoneNames(uint32_t skeleton)
    {
        auto& names = m_boneNames[skeleton];
        if (!names) {
            names.emplace();
            for (const granny_bone& bone : m_info.Skeletons[skeleton].Bones)
                names->insert(bone.Name);
        }
        return *names;
    }
    const std::vector<std::string_view>& MeshNames(uint32_t mesh)
    {
        auto& names = m_meshNames[mesh];
        if (!names) {
            const auto& bindings = m_info.Meshes[mesh].BoneBindings;
            names.emplace(bindings.begin(), bindings.end());
            // unique removes only neighbours, hence the sort: b, a, b becomes a, b.
            std::sort(names->begin(), names->end());
            names->erase(std::unique(names->begin(), names->end()), names->end());
        }
        return *names;
    }

    const granny_file_info& m_info;
    // The views point into the info's own strings, so its skeletons and meshes must stay unchanged
    // while the check lives. The optional tells names not yet gathered from a list that is empty.
    std::vector<std::optional<std::unordered_set<std::string_view>>> m_boneNames;
    std::vector<std::optional<std::vector<std::string_view>>> m_meshNames;
    std::set<std::pair<uint32_t, uint32_t>> m_judged;
};

granny_model ReadModel(Cursor& in, const granny_file_info& info, BindingCheck& bindings)
{
    granny_model model;
    model.Name = in.Name();
    model.Skeleton = in.Index(info.Skeletons.size());
    model.MeshBindings = in.Table<uint32_t>(4, [&](uint32_t) { return in.Index(info.Meshes.size()); });
    // Meshes that no model lists are not judged against any skeleton.
    for (uint32_t mesh : model.MeshBindings)
        if (!bindings.Holds(model.Skeleton, mesh))
            Refuse("a mesh is bound to a bone its model's skeleton lacks");
    return model;
}

granny_transform_track ReadTrack(Cursor& in)
{
    granny_transform_track track;
    track.BoneName = in.Name();
    track.Keys = in.Table<granny_transform_key>(kKeyBytes, [&](uint32_t) {
        granny_transform_key key;
        key.Time = in.F32();
        key.Transform = in.Transform();
        return key;
    });
    // Equal times pass. SampleTrack's binary search needs the order, and two keys at one time make
    // a jump.
    for (size_t i = 1; i < track.Keys.size(); ++i)
        if (track.Keys[i].Time < track.Keys[i - 1].Time)
            Refuse("keys are out of time order");
    return track;
}

granny_animation ReadAnimation(Cursor& in)
{
    granny_animation animation;
    animation.Duration = in.F32();
    if (animation.Duration < 0 || animation.Duration > kLongestDuration)
        Refuse("a duration is negative or past 32-bit milliseconds");
    animation.TrackGroups = in.Table<granny_track_group>(kGroupBytes, [&](uint32_t) {
        granny_track_group group;
        group.Name = in.Name();
        group.InitialPlacement = in.Transform();
        group.TransformTracks = in.Table<granny_transform_track>(kTrackBytes, [&](uint32_t) { return ReadTrack(in); });
        return group;
    });
    return animation;
}

void ReadAll(Cursor& in, granny_file_info& info)
{
    if (std::memcmp(in.Take(4), kMagic, 4) != 0)
        Refuse("the file is not a model file");
    if (in.U32() != kVersion)
        Refuse("the file's version is not known");
    info.TypeDefinitions = in.Table<granny_type>(kMemberBytes, [&](uint32_t) { return ReadType(in); });
    info.Skeletons = in.Table<granny_skeleton>(4, [&](uint32_t) { return ReadSkeleton(in); });
    info.Materials = in.Table<granny_material>(kMaterialBytes, [&](uint32_t) { return ReadMaterial(in, info.TypeDefinitions); });
    info.Meshes = in.Table<granny_mesh>(kMeshBytes, [&](uint32_t) { return ReadMesh(in, info); });
    // Built only now because it sizes its caches by the skeleton and mesh tables and refers to
    // their strings.
    BindingCheck bindings(info);
    info.Models = in.Table<granny_model>(kModelBytes, [&](uint32_t) { return ReadModel(in, info, bindings); });
    info.Animations = in.Table<granny_animation>(kAnimationBytes, [&](uint32_t) { return ReadAnimation(in); });
    // The tables must account for the whole file, so nothing unread goes by silently.
    if (in.Left() != 0)
        Refuse("bytes follow the last table");
}

} // namespace

// The info holds copies, so pData may go once this returns. pReason may be null and is written
// only on refusal.
std::unique_ptr<granny_file_info> Read(const uint8_t* pData, size_t size, std::string* pReason)
{
    auto info = std::make_unique<granny_file_info>();
    Cursor in(pData, size);
    try {
        ReadAll(in, *info);
    } catch (const Refusal& refusal) {
        if (pReason)
            *pReason = refusal.reason;
        return nullptr;
    }
    return info;
}

} // namespace ModelFile
