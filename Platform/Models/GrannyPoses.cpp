/*
 * Creates and frees the buffers that sampling fills, one transform or one 4x4 matrix per bone, and
 * reports the same byte count at both ends, which holds only while nothing resizes a buffer in
 * between.
 */
#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/GrannyRuntime.h"

namespace {

size_t Count(granny_int32 boneCount)
{
    // A negative count makes an empty pose instead of a huge size_t.
    return boneCount > 0 ? size_t(boneCount) : 0;
}

} // namespace

granny_local_pose* GrannyNewLocalPose(granny_int32 boneCount)
{
    auto* pPose = new granny_local_pose;
    pPose->Bones.resize(Count(boneCount));
    GrannyCounters::Allocated(sizeof(granny_local_pose) + Count(boneCount) * sizeof(granny_transform));
    return pPose;
}

void GrannyFreeLocalPose(granny_local_pose* pPose)
{
    if (!pPose)
        return;
    GrannyCounters::Freed(sizeof(granny_local_pose) + pPose->Bones.size() * sizeof(granny_transform));
    delete pPose;
}

granny_world_pose* GrannyNewWorldPoseNoComposite(granny_int32 boneCount)
{
    auto* pPose = new granny_world_pose;
    // The matrices start as zeros, not identities, and hold no pose until one is sampled.
    pPose->Matrices.resize(Count(boneCount) * 16);
    GrannyCounters::Allocated(sizeof(granny_world_pose) + Count(boneCount) * 64);
    return pPose;
}

void GrannyFreeWorldPose(granny_world_pose* pPose)
{
    if (!pPose)
        return;
    GrannyCounters::Freed(sizeof(granny_world_pose) + pPose->Matrices.size() * 4);
    delete pPose;
}

const granny_real32* GrannyGetWorldPose4x4(const granny_world_pose* pPose, granny_int32 bone)
{
    // The caller keeps bone below the pose's bone count; bone 2 starts at float 32.
    return pPose->Matrices.data() + size_t(bone) * 16;
}

const granny_real32* GrannyGetWorldPose4x4Array(const granny_world_pose* pPose)
{
    return pPose->Matrices.data();
}
