#pragma once
// The runtime's objects, shared by its sources; callers see them only by pointer.
#include <memory>
#include <vector>

#include "Platform/Models/Granny.h"

struct granny_file {
    std::unique_ptr<granny_file_info> pInfo;
    size_t Bytes = 0; // the file's size, as the statistics count it
};

struct granny_model_instance {
    const granny_model* pModel = nullptr;
    const granny_skeleton* pSkeleton = nullptr;
    float Clock = 0;
    std::vector<granny_control*> Controls;
};

struct granny_control {
    const granny_animation* pAnimation = nullptr;
    const granny_track_group* pTrackGroup = nullptr;
    granny_model_instance* pInstance = nullptr; // null once the instance is gone
    float StartTime = 0;
    float Speed = 1;
    int32_t LoopCount = 1;
    float Weight = 1;
    // Per bone of the instance's skeleton, the track that drives it, or null.
    std::vector<const granny_transform_track*> BoneTracks;
};

struct granny_controlled_animation_builder {
    granny_control Control;
};

struct granny_local_pose {
    std::vector<granny_transform> Bones;
    // The controls that weigh anything and their times, while sampling.
    struct Playing {
        const granny_control* pControl;
        float Time;
    };
    std::vector<Playing> Controls;
};

struct granny_world_pose {
    std::vector<float> Matrices; // 16 per bone
};

struct granny_mesh_binding {
    std::vector<int32_t> ToBoneIndices;
};
