/*
 * Exercises the model runtime from file to world pose: reading files through callbacks, converting
 * objects by member name, binding mesh bones, playing and blending animations, and counting what
 * is alive. Model data comes from SampleModel, either directly or written out by ModelFile and
 * read back through MemoryReader. The Animated fixture carries the playback path: Play attaches a
 * control to the instance, and BoneAt sets the clock, samples into the poses and reads a bone's
 * position. Tests that change keys edit the fixture's own copy of the data before they call Play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Platform/Models/Granny.h"
#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/ModelFileWriter.h"
#include "tests/Platform/Models/SampleModel.h"

namespace {

// Bytes served through the reader callbacks in the sizes the runtime asks for.
struct MemoryReader : granny_file_reader {
    std::vector<uint8_t> bytes;
    // Counts the Close calls, so a test can tell a missing close from a repeated one.
    int closes = 0;

    explicit MemoryReader(std::vector<uint8_t> file) : bytes(std::move(file))
    {
        // The callback receives only the base pointer, so it casts back to reach the bytes. This
        // works because the runtime is handed the address of a MemoryReader.
        ReadAtMost = [](granny_file_reader* p, granny_uint32 position, granny_uint32 count, void* pBuffer) {
            auto* self = static_cast<MemoryReader*>(p);
            // A read at or past the end gives 0 bytes. The check must come before the subtraction
            // below, which would wrap round for a position beyond the size.
            if (position >= self->bytes.size())
                return granny_uint32(0);
            const granny_uint32 n = std::min<granny_uint32>(count, granny_uint32(self->bytes.size() - position));
            std::memcpy(pBuffer, self->bytes.data() + position, n);
            return n;
        };
        Close = [](granny_file_reader* p) { ++static_cast<MemoryReader*>(p)->closes; };
    }
};

TEST(GrannyFile, ReadsAFileThroughTheReaderAndClosesItOnce)
{
    granny_file_info info = SampleModel::Make();
    info.Meshes[0].Indices.assign(40000, 2); // more than one read of the runtime
    MemoryReader reader(ModelFile::Write(info));
    granny_file* pFile = GrannyReadEntireFileFromReader(&reader);
    ASSERT_TRUE(pFile);
    // The read itself closes the reader; freeing the file comes later and has no part in it.
    EXPECT_EQ(reader.closes, 1);
    EXPECT_EQ(*GrannyGetFileInfo(pFile), info);
    GrannyFreeFile(pFile);
}

TEST(GrannyFile, ARefusedFileIsNoFileAndItsReaderIsClosed)
{
    std::vector<uint8_t> bytes = ModelFile::Write(SampleModel::Make());
    // One byte too many is enough to have the file refused: its length must match its contents
    // exactly.
    bytes.push_back(0);
    MemoryReader reader(bytes);
    EXPECT_FALSE(GrannyReadEntireFileFromReader(&reader));
    EXPECT_EQ(reader.closes, 1);
}

TEST(GrannyObjects, ConvertsMembersByNameWhateverTheirCaseAndKind)
{
    const SampleModel::MaterialData source = {7, -2.7f, 3};
    const granny_type sourceType = SampleModel::MaterialType();
    // Members are packed without padding: 4 + 2 * 4 + 4 + 4 + 1 = 21 bytes, at offsets 0, 4, 12,
    // 16 and 20. The empty member ends the list.
    const granny_type destType = {{GrannyReal32Member, "maxbonespervertex", 1},
                                  {GrannyInt32Member, "WIND", 2},
                                  {GrannyInt32Member, "Extra", 1},
                                  {GrannyInt32Member, std::string("Wind\0x", 6), 1},
                                  {GrannyUInt8Member, "MaterialIndex", 1},
                                  {}};
    // ASSERT, because the conversion writes into a buffer of exactly this size.
    ASSERT_EQ(GrannyGetTotalObjectSize(destType.data()), 21);
    uint8_t dest[21];
    // Filled with a non-zero pattern, so the zeros expected for missing members must have been
    // written by the conversion.
    std::memset(dest, 0xAB, sizeof dest);
    GrannyConvertSingleObject(sourceType.data(), &source, destType.data(), dest);
    float bones;
    int32_t wind[2], extra, windWithTail;
    // Copied out rather than read through a cast pointer, as a packed buffer promises no alignment
    // for a float or an int.
    std::memcpy(&bones, dest, 4);
    std::memcpy(wind, dest + 4, 8);
    std::memcpy(&extra, dest + 12, 4);
    std::memcpy(&windWithTail, dest + 16, 4);
    EXPECT_EQ(bones, 3.0f);
    EXPECT_EQ(wind[0], -2);      // truncated towards zero
    EXPECT_EQ(wind[1], 0);       // an element the source lacks
    EXPECT_EQ(extra, 0);         // a member the source lacks
    EXPECT_EQ(windWithTail, 0);  // a name is all its bytes, not the text before a NUL
    EXPECT_EQ(dest[20], 7);
}

TEST(GrannyObjects, IntegersSaturateAndNormalisedBytesStandForZeroToOne)
{
    const granny_type floats = {{GrannyReal32Member, "a", 4}, {}};
    const float values[4] = {1e10f, -1e10f, 300.5f, 0.5f};
    // Takes only the first two of the four source values; both lie outside the 32-bit range and
    // stop at its ends.
    const granny_type ints = {{GrannyInt32Member, "a", 2}, {}};
    int32_t asInts[2];
    GrannyConvertSingleObject(floats.data(), values, ints.data(), asInts);
    EXPECT_EQ(asInts[0], 2147483647);
    EXPECT_EQ(asInts[1], -2147483647 - 1);
    // The second member also matches "a" but has a count of 0, so it takes up no bytes and the
    // object stays 3 bytes long. 300.5 is above 255 and stops there.
    const granny_type bytes = {{GrannyUInt8Member, "a", 3}, {GrannyNormalUInt8Member, "A", 0}, {}};
    uint8_t asBytes[3];
    GrannyConvertSingleObject(floats.data(), values, bytes.data(), asBytes);
    EXPECT_EQ(asBytes[0], 255);
    EXPECT_EQ(asBytes[1], 0);
    EXPECT_EQ(asBytes[2], 255);
    const granny_type normal = {{GrannyNormalUInt8Member, "n", 2}, {}};
    // A normalised byte is divided by 255: 255 gives 1 and 51 gives 0.2.
    const uint8_t n[2] = {255, 51};
    const granny_type real = {{GrannyReal32Member, "n", 2}, {}};
    float asReal[2];
    GrannyConvertSingleObject(normal.data(), n, real.data(), asReal);
    EXPECT_EQ(asReal[0], 1.0f);
    EXPECT_FLOAT_EQ(asReal[1], 0.2f);
}

TEST(GrannyBindings, MapBoneNamesToTheDestinationSkeleton)
{
    const granny_file_info info = SampleModel::Make();
    const granny_skeleton& skeleton = info.Skeletons[0];
    granny_mesh_binding* pSame = GrannyNewMeshBinding(&info.Meshes[0], &skeleton, &skeleton);
    ASSERT_TRUE(pSame);
    ASSERT_EQ(GrannyGetMeshBindingBoneCount(pSame), 2);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(pSame)[0], 0);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(pSame)[1], 1);
    GrannyFreeMeshBinding(pSame);

    granny_skeleton reordered;
    // The same bones in reverse order: the mesh's first bone moves from index 0 to 2, while the
    // middle one stays at 1.
    reordered.Bones = {skeleton.Bones[2], skeleton.Bones[1], skeleton.Bones[0]};
    granny_mesh_binding* pOther = GrannyNewMeshBinding(&info.Meshes[0], &skeleton, &reordered);
    ASSERT_TRUE(pOther);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(pOther)[0], 2);
    EXPECT_EQ(GrannyGetMeshBindingToBoneIndices(pOther)[1], 1);
    GrannyFreeMeshBinding(pOther);

    // Holds only the first of the two bones the mesh needs. The binding fails whether the gap is
    // in the destination skeleton or in the source.
    granny_skeleton lacking;
    lacking.Bones = {skeleton.Bones[0]};
    EXPECT_FALSE(GrannyNewMeshBinding(&info.Meshes[0], &skeleton, &lacking));
    EXPECT_FALSE(GrannyNewMeshBinding(&info.Meshes[0], &lacking, &skeleton));
}

// One instance of the sample model, its poses and the controls a test starts.
class Animated : public testing::Test {
protected:
    // Declared before the instance and controls, which are made from pointers into it, so it must
    // stay in place until TearDown has freed them.
    granny_file_info info = SampleModel::Make();
    granny_model_instance* pInstance = nullptr;
    // Room for more bones than the model's three: a local pose may be larger than the skeleton
    // sampled into it.
    granny_local_pose* pLocal = GrannyNewLocalPose(128);
    granny_world_pose* pWorld = GrannyNewWorldPoseNoComposite(3);
    std::vector<granny_control*> controls;

    void SetUp() override { pInstance = GrannyInstantiateModel(&info, &info.Models[0]); }
    // Frees whatever is still in the controls list, then the instance and the poses. A test that
    // frees a control itself must take it off the list, or it would be freed twice.
    void TearDown() override
    {
        for (granny_control* pControl : controls)
            GrannyFreeControl(pControl);
        GrannyFreeModelInstance(pInstance);
        GrannyFreeWorldPose(pWorld);
        GrannyFreeLocalPose(pLocal);
    }

    // Start is the model clock at which the animation's own time is 0, and 0 loops means it
    // repeats for ever. The track group is looked up by the model's name and aimed at the instance
    // before the builder is ended, since a builder without a target gives no control.
    granny_control* Play(float start, int32_t loops = 0, float speed = 1, float weight = 1)
    {
        granny_controlled_animation_builder* pBuilder = GrannyBeginControlledAnimation(start, &info.Animations[0]);
        granny_int32 group = -1;
        EXPECT_TRUE(GrannyFindTrackGroupForModel(&info.Animations[0], info.Models[0].Name.c_str(), &group));
        GrannySetTrackGroupTarget(pBuilder, group, pInstance);
        granny_control* pControl = GrannyEndControlledAnimation(pBuilder);
        GrannySetControlLoopCount(pControl, loops);
        GrannySetControlSpeed(pControl, speed);
        GrannySetControlWeight(pControl, weight);
        controls.push_back(pControl);
        return pControl;
    }

    // The world position of the bone's origin after sampling at the clock.
    std::array<float, 3> BoneAt(float clock, int bone, const float* pOffset = nullptr)
    {
        // The clock must be set before sampling, which takes the controls' times from it. The
        // position is the last row of the matrix, elements 12 to 14. pWorld keeps the sampled
        // pose, so a test can read further elements after the call.
        GrannySetModelClock(pInstance, clock);
        GrannySampleModelAnimationsAccelerated(pInstance, 3, pOffset, pLocal, pWorld);
        const float* m = GrannyGetWorldPose4x4(pWorld, bone);
        return {m[12], m[13], m[14]};
    }
};

TEST_F(Animated, AControlsTimeWrapsForEverOrIsHeldAfterItsLoops)
{
    // Local time is (clock - start) * speed, in an animation 2 s long. Looping for ever, it wraps:
    // clock 3.5 gives 2.5, so 0.5, and clock 0 gives -1, so 1. With a loop count it is held at the
    // ends: 2 loops at clock 6 give 5, past the limit of 4, so the time stays at 2 rather than
    // wrapping to 0.
    struct Case {
        float start, speed;
        int32_t loops;
        float clock, expected;
    } cases[] = {
        {1, 1, 0, 1, 0},     {1, 1, 0, 2.5f, 1.5f}, {1, 1, 0, 3.5f, 0.5f}, {1, 1, 0, 0, 1},
        {1, 1, 1, 0, 0},     {1, 1, 1, 2, 1},       {1, 1, 1, 4, 2},       {1, 1, 2, 4, 1},
        {1, 1, 2, 6, 2},     {1, 2, 0, 2, 0},       {1, 0.5f, 0, 3, 1},    {1, -1, 0, 1.5f, 1.5f},
    };
    for (const Case& c : cases) {
        granny_control* pControl = Play(c.start, c.loops, c.speed);
        GrannySetModelClock(pInstance, c.clock);
        EXPECT_FLOAT_EQ(GrannyGetControlLocalClock(pControl), c.expected)
            << "start " << c.start << " speed " << c.speed << " loops " << c.loops << " clock " << c.clock;
        // Freed within the loop so that the next case runs with a single control, and popped so
        // that TearDown does not free it again.
        GrannyFreeControl(pControl);
        controls.pop_back();
    }
}

TEST_F(Animated, KeysAreLerpedAndHeldBeyondTheTrack)
{
    // The keys now cover 0.5 s to 1.5 s. At 0.75 s a quarter of the way is done, so z = 0.25 * 2 =
    // 0.5 and the x scale is 1 + 0.25 * 2 = 1.5. Before and after the keys the nearest one holds.
    info.Animations[0].TrackGroups[0].TransformTracks[0].Keys[0].Time = 0.5f;
    info.Animations[0].TrackGroups[0].TransformTracks[0].Keys[1].Time = 1.5f;
    info.Animations[0].TrackGroups[0].TransformTracks[0].Keys[1].Transform.Position[2] = 2;
    info.Animations[0].TrackGroups[0].TransformTracks[0].Keys[1].Transform.Scale[0] = 3;
    Play(0);
    struct Case {
        float clock, z, scaleX;
    } cases[] = {{0, 0, 1}, {0.5f, 0, 1}, {0.75f, 0.5f, 1.5f}, {1, 1, 2}, {1.5f, 2, 3}, {1.9f, 2, 3}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BoneAt(c.clock, 0)[2], c.z) << c.clock;
        // Reads the pose that BoneAt sampled on the line above.
        EXPECT_FLOAT_EQ(GrannyGetWorldPose4x4(pWorld, 0)[0], c.scaleX) << c.clock; // the root does not turn
    }
}

TEST_F(Animated, ChildrenFollowTheirParentsFromTheOffset)
{
    Play(0);
    float offset[16];
    const granny_transform placement = info.Animations[0].TrackGroups[0].InitialPlacement;
    GrannyBuildCompositeTransform4x4(&placement, offset);
    // At 1 s the root has risen to z = 2 and the arm has turned a quarter about z,
    // which swings the hand's rest offset (0, 1, 0) round to (-1, 0, 0).
    const auto root = BoneAt(1, 0, offset);
    const auto arm = BoneAt(1, 1, offset);
    const auto hand = BoneAt(1, 2, offset);
    // The placement adds 10 along x. The arm sits 1 above the root in y, at (10, 1, 2), and the
    // hand at the arm plus (-1, 0, 0).
    const float expected[3][3] = {{10, 0, 2}, {10, 1, 2}, {9, 1, 2}};
    const std::array<float, 3>* got[3] = {&root, &arm, &hand};
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((*got[b])[i], expected[b][i], 1e-6f) << "bone " << b << " axis " << i;
}

TEST_F(Animated, AHeldKeyTurnsByItsNormalisedQuaternionAloneOrBlended)
{
    auto& root = info.Animations[0].TrackGroups[0].TransformTracks[0].Keys;
    // A single key leaves nothing to blend towards, so it holds at any time.
    root = {root[0]};
    // Used at length 2 without normalising, the first matrix element would be 1 - 2 * 2 * 2 = -7
    // instead of -1.
    root[0].Transform.Orientation[2] = 2; // half a turn about z, written at length 2
    root[0].Transform.Orientation[3] = 0;
    // Controls from earlier passes are not freed, so the second pass blends two. The loop variable
    // hides the fixture's list of the same name, but Play still adds to that list.
    for (int controls = 1; controls <= 2; ++controls) {
        Play(0);
        BoneAt(1, 0);
        EXPECT_FLOAT_EQ(GrannyGetWorldPose4x4(pWorld, 0)[0], -1) << controls << " controls";
        EXPECT_FLOAT_EQ(GrannyGetWorldPose4x4(pWorld, 0)[5], -1) << controls << " controls";
    }
}

TEST_F(Animated, TheOffsetTurnsAndMovesTheRootAfterItsOwnTransform)
{
    Play(0);
    // Built here instead of taken from the animation, so that the offset has a turn as well as a
    // shift.
    granny_transform placement = SampleModel::At(10, 0, 0);
    placement.Orientation[0] = std::sqrt(0.5f); // a quarter turn about x
    placement.Orientation[3] = std::sqrt(0.5f);
    float offset[16];
    GrannyBuildCompositeTransform4x4(&placement, offset);
    // At 1 s the root stands at (0, 0, 2) of its own; the offset turns that to (0, -2, 0).
    const auto root = BoneAt(1, 0, offset);
    EXPECT_NEAR(root[0], 10, 1e-6f);
    EXPECT_NEAR(root[1], -2, 1e-6f);
    EXPECT_NEAR(root[2], 0, 1e-6f);
}

TEST(GrannyPlacement, ScalesThenTurnsThenMoves)
{
    granny_transform t = SampleModel::At(1, 2, 3);
    t.Scale[0] = 2;
    t.Orientation[2] = std::sqrt(0.5f); // a quarter turn about z
    t.Orientation[3] = std::sqrt(0.5f);
    float m[16];
    GrannyBuildCompositeTransform4x4(&t, m);
    struct Case {
        float in[3], out[3];
    } cases[] = {{{1, 0, 0}, {1, 4, 3}}, {{0, 1, 0}, {0, 2, 3}}, {{0, 0, 1}, {1, 2, 4}}};
    for (const Case& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c.in[0] * m[i] + c.in[1] * m[4 + i] + c.in[2] * m[8 + i] + m[12 + i], c.out[i], 1e-6f)
                << c.in[0] << " " << c.in[1] << " " << c.in[2] << " axis " << i;
    // The last column must be (0, 0, 0, 1), so that points keep w = 1 and the matrix can be
    // multiplied with others.
    EXPECT_EQ(m[3], 0);
    EXPECT_EQ(m[7], 0);
    EXPECT_EQ(m[11], 0);
    EXPECT_EQ(m[15], 1);
}

TEST_F(Animated, ControlsBlendByWeightAndUndrivenBonesRest)
{
    Play(0, 0, 1, 1);  // the root rises 2 a second: z = 1 at clock 0.5
    Play(-1, 0, 1, 3); // a second ahead: z = 3
    // The sum is divided by the total weight: (1 * 1 + 3 * 3) / 4 = 2.5.
    EXPECT_FLOAT_EQ(BoneAt(0.5f, 0)[2], (1 + 3 * 3) / 4.0f);
    GrannySetControlWeight(controls[0], 0);
    EXPECT_FLOAT_EQ(BoneAt(0.5f, 0)[2], 3);
    // With a total weight of 0 there is nothing to divide by, so the bones fall back to their rest
    // pose.
    GrannySetControlWeight(controls[1], 0);
    const auto rest = BoneAt(0.5f, 2);
    EXPECT_EQ(rest, (std::array<float, 3>{0, 2, 0})); // the rest chain: two lifts of 1
}

TEST_F(Animated, TurnsTakeTheShorterArc)
{
    // The same turn written as q and -q: halfway is the turn itself, not a collapse.
    auto& arm = info.Animations[0].TrackGroups[0].TransformTracks[1].Keys;
    // The dot product of the two keys is -1, the sign that one has to be negated before blending;
    // a plain average at the halfway point would be zero.
    arm[0].Transform.Orientation[2] = std::sqrt(0.5f);
    arm[0].Transform.Orientation[3] = std::sqrt(0.5f);
    arm[1].Transform.Orientation[2] = -std::sqrt(0.5f);
    arm[1].Transform.Orientation[3] = -std::sqrt(0.5f);
    Play(0);
    const auto hand = BoneAt(1, 2);
    // The quarter turn takes the hand's rest offset (0, 1, 0) to (-1, 0, 0), added to the arm's y
    // of 1.
    EXPECT_NEAR(hand[0], -1, 1e-6f);
    EXPECT_NEAR(hand[1], 1, 1e-6f);
}

TEST_F(Animated, AControlOutlivesItsInstanceUnattached)
{
    granny_control* pControl = Play(0);
    GrannyFreeModelInstance(pInstance);
    pInstance = nullptr;
    // With its instance gone the control has no clock to follow and reports 0. It stays valid and
    // remains in the list for TearDown to free.
    EXPECT_FLOAT_EQ(GrannyGetControlLocalClock(pControl), 0);
    // Gives TearDown an instance to free again.
    pInstance = GrannyInstantiateModel(&info, &info.Models[0]);
}

TEST_F(Animated, ATrackGroupIsFoundByTheModelsName)
{
    granny_int32 group = -1;
    EXPECT_FALSE(GrannyFindTrackGroupForModel(&info.Animations[0], "Unit", &group));
    granny_controlled_animation_builder* pBuilder = GrannyBeginControlledAnimation(0, &info.Animations[0]);
    // The result is no control, so nothing is added to the fixture's list.
    EXPECT_FALSE(GrannyEndControlledAnimation(pBuilder)); // never targeted
}

TEST(GrannyStats, CountWhatLivesAndTheTimeSinceTheCountersWereReset)
{
    // The counters are shared by the whole process, and the exact counts below need them to start
    // from zero.
    GrannyCounters::Reset();
    const granny_file_info info = SampleModel::Make();
    MemoryReader reader(ModelFile::Write(info));
    granny_file* pFile = GrannyReadEntireFileFromReader(&reader);
    ASSERT_TRUE(pFile);
    // A reference into the file's own data. The instances are made from it, so the file is freed
    // last.
    const granny_file_info& read = *GrannyGetFileInfo(pFile);
    granny_model_instance* pFirst = GrannyInstantiateModel(&read, &read.Models[0]);
    granny_model_instance* pSecond = GrannyInstantiateModel(&read, &read.Models[0]);
    granny_local_pose* pLocal = GrannyNewLocalPose(3);
    granny_world_pose* pWorld = GrannyNewWorldPoseNoComposite(3);
    GrannySampleModelAnimationsAccelerated(pFirst, 3, nullptr, pLocal, pWorld);

    // The argument comes back as FrameCount.
    granny_stats* pStats = GrannyCaptureCurrentStats(10);
    EXPECT_EQ(pStats->FrameCount, 10);
    // One file, two instances and two poses; the captured stats do not count themselves.
    EXPECT_EQ(pStats->AllocationCount, 5);
    EXPECT_GE(pStats->AllocatedBytes, granny_int32(reader.bytes.size()));
    EXPECT_EQ(pStats->InstanceCount, 2);
    EXPECT_EQ(pStats->MaxInstancesPerModel, 2);
    // Bones are summed over instances, two of three bones, while MaxBonesPerModel looks at one
    // model alone.
    EXPECT_EQ(pStats->BoneCount, 6);
    EXPECT_EQ(pStats->MaxBonesPerModel, 3);
    GrannyFreeStats(pStats);

    // Restarts the measured time, not the counts of what is alive: after one instance is freed, 4
    // of the 5 allocations remain. No sampling follows, so the time is exactly 0.
    GrannyResetCounters();
    GrannyFreeModelInstance(pSecond);
    pStats = GrannyCaptureCurrentStats(1);
    EXPECT_EQ(pStats->TotalSeconds, 0);
    EXPECT_EQ(pStats->AllocationCount, 4);
    EXPECT_EQ(pStats->InstanceCount, 1);
    EXPECT_EQ(pStats->BoneCount, 3);
    GrannyFreeStats(pStats);

    GrannyFreeWorldPose(pWorld);
    GrannyFreeLocalPose(pLocal);
    GrannyFreeModelInstance(pFirst);
    GrannyFreeFile(pFile);
    pStats = GrannyCaptureCurrentStats(1);
    EXPECT_EQ(pStats->AllocationCount, 0); // every allocation counted is counted free again
    EXPECT_EQ(pStats->AllocatedBytes, 0);
    EXPECT_EQ(pStats->InstanceCount, 0);
    EXPECT_EQ(pStats->MaxBonesPerModel, 0);
    GrannyFreeStats(pStats);
}

} // namespace
