/*
 * Round-trips model data through ModelFile::Write and ModelFile::Read in memory and checks which
 * inputs the reader refuses. The tests start from SampleModel::Make or an empty info, change a few
 * fields, write the info to bytes and read those back through ReadBytes. The writer has to turn
 * even inconsistent info into bytes, because checking falls to the reader, which returns null and
 * gives a reason. The refusal table and the test of accepted edges form a pair: a limit moved in
 * the reader needs both sides changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Platform/Models/ModelFileReader.h"
#include "Platform/Models/ModelFileWriter.h"
#include "tests/Platform/Models/SampleModel.h"

namespace {

// An empty vector arrives at Read as size 0, perhaps with a null pointer, so the size has to be
// looked at before the data. With pReason left null the caller sees only whether a result came
// back.
std::unique_ptr<granny_file_info> ReadBytes(const std::vector<uint8_t>& bytes, std::string* pReason = nullptr)
{
    return ModelFile::Read(bytes.data(), bytes.size(), pReason);
}

TEST(ModelFile, ReadsBackWhatWasWrittenAndWritesTheSameBytes)
{
    granny_file_info info = SampleModel::Make();
    info.Skeletons[0].Bones[1].LocalTransform.Position[0] = -0.0f; // kept to the bit
    info.Materials.push_back({}); // one without extended data
    const std::vector<uint8_t> bytes = ModelFile::Write(info);
    std::string reason;
    auto read = ReadBytes(bytes, &reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(*read, info);
    // Float comparison takes -0.0f and 0.0f as equal, so only the sign bit shows that the value
    // kept its exact form.
    EXPECT_TRUE(std::signbit(read->Skeletons[0].Bones[1].LocalTransform.Position[0]));
    // Needs the writer to give the same bytes for the same info, and catches a difference that the
    // comparison of the two infos would pass over.
    EXPECT_EQ(ModelFile::Write(*read), bytes);
}

TEST(ModelFile, AnEmptyFileInfoMakesAFileOfEmptyTables)
{
    const std::vector<uint8_t> bytes = ModelFile::Write({});
    // 4 bytes of magic, version 1 as a little-endian 32-bit number, then a zero 32-bit count for
    // each of the six tables: 4 + 4 + 6 * 4 = 32 bytes.
    const std::vector<uint8_t> expected = {'V', 'L', 'M', 'C', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    auto read = ReadBytes(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, granny_file_info{});
}

TEST(ModelFile, AWriterClosesATypeWithoutItsEndMember)
{
    granny_file_info info = SampleModel::Make();
    // Drops the closing {} member, so the writer has to supply it for the type to read back equal
    // to the full MaterialType.
    info.TypeDefinitions[1].pop_back();
    // The written bytes are a temporary that is gone after this statement, so the info read from
    // them must hold its own data.
    auto read = ReadBytes(ModelFile::Write(info));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->TypeDefinitions[1], SampleModel::MaterialType());
}

// At namespace scope these need no capture, so the lambdas in the table below can use them and
// take their address.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Overwrites four bytes in place, low byte first, as the file stores its numbers: 2 at offset 4
// becomes 2, 0, 0, 0. The caller must see to it that at + 4 is within the vector.
void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(v >> (8 * i));
}

// Each case breaks one thing and names a fragment of the reason it expects. Limits are missed by
// as little as possible: 2^29 floats of 4 bytes make 2^31 bytes, one past the largest signed
// 32-bit size; index 3 meets a mesh of 3 vertices; 2147484 seconds are 2147484000 ms, above
// 2147483647.
TEST(ModelFile, RefusesDamagedFilesWithTheirReason)
{
    // A case fills in one of the two damage functions and leaves the other empty. damageInfo runs
    // before writing and suits wrong values in a well-formed file; damageBytes runs after and
    // suits a file whose layout is broken.
    struct Case {
        const char* szWhat;
        std::function<void(granny_file_info&)> damageInfo;
        std::function<void(std::vector<uint8_t>&)> damageBytes;
        const char* szReason;
    } cases[] = {
        {"magic", {}, [](auto& b) { b[0] = 'X'; }, "not a model file"},
        {"version", {}, [](auto& b) { SetU32(b, 4, 2); }, "version"},
        {"cut short", {}, [](auto& b) { b.resize(b.size() - 1); }, "count is more"},
        {"cut in the version", {}, [](auto& b) { b.resize(6); }, "ends inside"},
        {"trailing byte", {}, [](auto& b) { b.push_back(0); }, "follow the last table"},
        {"type count", {}, [](auto& b) { SetU32(b, 8, 0xFFFFFFFF); }, "count is more"},
        {"empty", {}, [](auto& b) { b.clear(); }, "ends inside"},
        {"member kind", [](auto& i) { i.TypeDefinitions[0][1].Type = granny_member_type(5); }, {}, "kind is unknown"},
        {"end member named", [](auto& i) { i.TypeDefinitions[0].back().Name = "x"; }, {}, "end member"},
        {"object past 32-bit size", [](auto& i) { i.TypeDefinitions.push_back({{GrannyReal32Member, "big", 1u << 29}, {}}); },
         {}, "larger than a 32-bit size"},
        {"later parent", [](auto& i) { i.Skeletons[0].Bones[1].ParentIndex = 2; }, {}, "earlier bone"},
        {"own parent", [](auto& i) { i.Skeletons[0].Bones[1].ParentIndex = 1; }, {}, "earlier bone"},
        {"bone NaN", [](auto& i) { i.Skeletons[0].Bones[2].InverseWorld4x4[5] = kNaN; }, {}, "not finite"},
        {"key infinite", [](auto& i) { i.Animations[0].TrackGroups[0].TransformTracks[1].Keys[0].Transform.Scale[1] = kInf; }, {},
         "not finite"},
        {"vertex NaN",
         [](auto& i) {
             // One 20-byte vertex plus 4 bytes is offset 24, the y of the second vertex's
             // position, so the reader has to check floats past the first vertex and the first
             // member.
             std::memcpy(i.Meshes[0].Vertices.data() + sizeof(SampleModel::Vertex) + 4, &kNaN, 4);
         },
         {}, "not finite"},
        {"material NaN", [](auto& i) { std::memcpy(i.Materials[0].ExtendedDataObject.data() + 4, &kNaN, 4); }, {},
         "not finite"},
        {"vertex bytes short", [](auto& i) { i.Meshes[0].Vertices.pop_back(); }, {}, "count times"},
        {"vertex count high", [](auto& i) { i.Meshes[0].VertexCount = 4; }, {}, "count times"},
        {"material object long", [](auto& i) { i.Materials[0].ExtendedDataObject.push_back(0); }, {}, "count times"},
        {"untyped material object", [](auto& i) { i.Materials.push_back({GrannyNoIndex, {1}}); }, {}, "without a type"},
        {"material type", [](auto& i) { i.Materials[0].ExtendedDataType = 2; }, {}, "out of range"},
        {"vertex type", [](auto& i) { i.Meshes[0].VertexType = 2; }, {}, "out of range"},
        {"mesh material", [](auto& i) { i.Meshes[0].MaterialBindings = {1}; }, {}, "out of range"},
        {"model skeleton", [](auto& i) { i.Models[0].Skeleton = 1; }, {}, "out of range"},
        {"model mesh", [](auto& i) { i.Models[0].MeshBindings = {0, 1}; }, {}, "out of range"},
        {"index at vertex count", [](auto& i) { i.Meshes[0].Indices[2] = 3; }, {}, "at or past"},
        {"bone binding", [](auto& i) { i.Meshes[0].BoneBindings[1] = "Arm"; }, {}, "lacks"},
        {"second model's skeleton",
         [](auto& i) {
             // The mesh fits the first model's skeleton but is bound to "arm", which this one does
             // not have. The check therefore has to run for each pair of model and mesh, not once
             // for a mesh.
             i.Skeletons.push_back({{i.Skeletons[0].Bones[0]}}); // the root alone
             i.Models.push_back({"other", 1, {0}});
         },
         {}, "lacks"},
        {"repeated binding", [](auto& i) { i.Meshes[0].BoneBindings = {"arm", "hand", "arm", "foot", "arm"}; }, {}, "lacks"},
        {"negative duration", [](auto& i) { i.Animations[0].Duration = -0.001f; }, {}, "duration"},
        {"duration past ms", [](auto& i) { i.Animations[0].Duration = 2147484.0f; }, {}, "duration"},
        {"keys out of order", [](auto& i) { i.Animations[0].TrackGroups[0].TransformTracks[0].Keys[1].Time = -1; }, {},
         "time order"},
    };
    // The sample is made anew for each case, so no damage carries over and a refusal comes from
    // this case alone.
    for (const Case& c : cases) {
        granny_file_info info = SampleModel::Make();
        // Calling an empty std::function throws, hence the test before each call.
        if (c.damageInfo)
            c.damageInfo(info);
        std::vector<uint8_t> bytes = ModelFile::Write(info);
        if (c.damageBytes)
            c.damageBytes(bytes);
        std::string reason;
        EXPECT_FALSE(ReadBytes(bytes, &reason)) << c.szWhat;
        // A refusal alone is not enough: a file turned down by some other check would hide that
        // the intended one is gone.
        EXPECT_NE(reason.find(c.szReason), std::string::npos) << c.szWhat << ": " << reason;
    }
}

TEST(ModelFile, AcceptsTheEdgesOfWhatItRefuses)
{
    // The edges are all put into one info, so a single refusal fails the test and the reason tells
    // which edge it was.
    granny_file_info info = SampleModel::Make();
    info.Animations[0].Duration = 2147483.0f;                                           // within 32-bit ms
    info.Animations[0].TrackGroups[0].TransformTracks[0].Keys[1].Time = 0;             // equal times keep order
    info.Meshes[0].Indices = {2, 2, 2};                                                 // the last vertex
    info.Skeletons[0].Bones[2].ParentIndex = 0;                                         // any earlier bone
    info.Meshes[0].BoneBindings = {"arm", "root", "arm"};                              // a name twice
    info.Models = {info.Models[0], {"again", 0, {0, 0}}, info.Models[0]};               // pairs repeated
    // (2^29 - 1) * 4 + 3 = 2^31 - 1. No mesh or material uses this type, so no object of that size
    // has to exist.
    info.TypeDefinitions.push_back({{GrannyReal32Member, "big", (1u << 29) - 1},
                                    {GrannyUInt8Member, "rest", 3}, {}});                 // 2^31 - 1 bytes
    std::string reason;
    EXPECT_TRUE(ReadBytes(ModelFile::Write(info), &reason)) << reason;
}

} // namespace
