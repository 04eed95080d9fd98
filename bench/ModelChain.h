#pragma once
// A chain of bones for the model benchmarks: a skeleton of the model "unit",
// each bone one up from its parent, and two animations turning every bone
// about z, each bone keyed at even steps.
#include <cmath>
#include <string>

#include "Platform/Models/GrannyTypes.h"

inline granny_file_info MakeModelChain(int iBones, int iKeys, float fKeyStep)
{
    granny_file_info info;
    granny_skeleton skeleton;
    for (int b = 0; b < iBones; ++b) {
        granny_bone bone;
        bone.Name = "bone" + std::to_string(b);
        bone.ParentIndex = b == 0 ? GrannyNoIndex : uint32_t(b - 1);
        bone.LocalTransform.Position[1] = 1;
        skeleton.Bones.push_back(bone);
    }
    info.Skeletons = {skeleton};
    info.Models = {{"unit", 0, {}}};
    for (int a = 0; a < 2; ++a) {
        granny_track_group group;
        group.Name = "unit";
        for (const granny_bone& bone : skeleton.Bones) {
            granny_transform_track track{bone.Name, {}};
            for (int k = 0; k < iKeys; ++k) {
                granny_transform_key key{float(k) * fKeyStep, bone.LocalTransform};
                const float half = 0.05f * float(k) + float(a);
                key.Transform.Orientation[2] = std::sin(half);
                key.Transform.Orientation[3] = std::cos(half);
                track.Keys.push_back(key);
            }
            group.TransformTracks.push_back(track);
        }
        info.Animations.push_back({float(iKeys) * fKeyStep, {group}});
    }
    return info;
}
