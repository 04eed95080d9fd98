#pragma once
// The skeletal-model runtime: files read whole through a caller's reader,
// model instances playing animations through controls, poses sampled from
// them, meshes bound to skeletons, and the runtime's statistics. Objects
// come from New/Instantiate/Begin calls and go with the matching Free call.
#include <cstdint>

#include "Platform/Models/GrannyObjects.h"
#include "Platform/Models/GrannyTypes.h"

// A caller's source of file bytes. ReadAtMost reads up to count bytes at the
// position into the buffer and answers how many it read (fewer at the end);
// Close is called once when the runtime is done with the reader.
struct granny_file_reader {
    granny_uint32 (*ReadAtMost)(granny_file_reader* pReader, granny_uint32 position, granny_uint32 count, void* pBuffer);
    void (*Close)(granny_file_reader* pReader);
    void* pUserData = nullptr;
};

struct granny_file;
struct granny_model_instance;
struct granny_control;
struct granny_controlled_animation_builder;
struct granny_local_pose;
struct granny_world_pose;
struct granny_mesh_binding;

// Null when the file cannot be read whole or is refused (ModelFileReader.h).
granny_file* GrannyReadEntireFileFromReader(granny_file_reader* pReader);
void GrannyFreeFile(granny_file* pFile);
granny_file_info* GrannyGetFileInfo(granny_file* pFile);

// The model of the file info; its meshes and skeleton come from the same info.
granny_model_instance* GrannyInstantiateModel(const granny_file_info* pInfo, const granny_model* pModel);
// Its controls stay, unattached, until they are freed.
void GrannyFreeModelInstance(granny_model_instance* pInstance);
const granny_skeleton* GrannyGetSourceSkeleton(const granny_model_instance* pInstance);
void GrannySetModelClock(granny_model_instance* pInstance, granny_real32 seconds);

// A control plays its animation from the start time (seconds on the model
// clock) at speed 1, weight 1, once; loop count 0 plays it for ever.
granny_controlled_animation_builder* GrannyBeginControlledAnimation(granny_real32 startTime,
                                                                    const granny_animation* pAnimation);
// The track group of the animation named as the model; false when none is.
bool GrannyFindTrackGroupForModel(const granny_animation* pAnimation, const char* szModelName,
                                  granny_int32* pTrackGroupIndex);
void GrannySetTrackGroupTarget(granny_controlled_animation_builder* pBuilder, granny_int32 trackGroupIndex,
                               granny_model_instance* pInstance);
// Ends the builder; null when no track group was targeted at an instance.
granny_control* GrannyEndControlledAnimation(granny_controlled_animation_builder* pBuilder);
void GrannyFreeControl(granny_control* pControl);
void GrannySetControlSpeed(granny_control* pControl, granny_real32 speed);
void GrannySetControlLoopCount(granny_control* pControl, granny_int32 loopCount);
void GrannySetControlWeight(granny_control* pControl, granny_real32 weight);
// The control's time within its animation at the model clock.
granny_real32 GrannyGetControlLocalClock(const granny_control* pControl);

granny_local_pose* GrannyNewLocalPose(granny_int32 boneCount);
void GrannyFreeLocalPose(granny_local_pose* pPose);
granny_world_pose* GrannyNewWorldPoseNoComposite(granny_int32 boneCount);
void GrannyFreeWorldPose(granny_world_pose* pPose);
const granny_real32* GrannyGetWorldPose4x4(const granny_world_pose* pPose, granny_int32 bone);
// Bone after bone, 16 floats each.
const granny_real32* GrannyGetWorldPose4x4Array(const granny_world_pose* pPose);

// Scale, then turn, then move, for row vectors (v * M).
void GrannyBuildCompositeTransform4x4(const granny_transform* pTransform, granny_real32* pMatrix4x4);
// Samples the first bones of the instance at its clock into the local pose
// and, with the offset (4x4, or null for none) at the root, the world pose.
// Each bone blends the controls that drive it by weight; a bone no control
// drives, or only controls of weight 0, keeps its rest transform. World is
// local times the parent's world.
void GrannySampleModelAnimationsAccelerated(granny_model_instance* pInstance, granny_int32 boneCount,
                                            const granny_real32* pOffset4x4, granny_local_pose* pLocalPose,
                                            granny_world_pose* pWorldPose);

// The mesh's bone bindings found by name in the source skeleton and mapped
// to the bone of the same name in the destination; null when one is missing.
granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* pMesh, const granny_skeleton* pFrom,
                                          const granny_skeleton* pTo);
void GrannyFreeMeshBinding(granny_mesh_binding* pBinding);
granny_int32 GrannyGetMeshBindingBoneCount(const granny_mesh_binding* pBinding);
const granny_int32* GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* pBinding);

struct granny_stats {
    granny_int32 FrameCount = 0;
    granny_real32 TotalSeconds = 0; // spent sampling since the counters were reset
    granny_int32 AllocationCount = 0;
    granny_int32 AllocatedBytes = 0;
    granny_int32 InstanceCount = 0;
    granny_int32 MaxInstancesPerModel = 0;
    granny_int32 BoneCount = 0; // bones of all instances
    granny_int32 MaxBonesPerModel = 0;
};

granny_stats* GrannyCaptureCurrentStats(granny_int32 frameCount);
void GrannyFreeStats(granny_stats* pStats);
void GrannyResetCounters();
