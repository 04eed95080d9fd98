/*
 * Ties animations to model instances and works out where each one stands in time. A control is
 * prepared inside a builder, targeted at an instance, then moved to the heap and listed in that
 * instance's Controls. Instance and control point at each other, so freeing either one unhooks it
 * from the other and they may go in any order. Models, skeletons and animations are only pointed
 * at and must outlive both.
 */
#include <algorithm>
#include <cmath>

#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/GrannyRuntime.h"

// The model's skeleton index must be valid for this file info, because it is used unchecked.
granny_model_instance* GrannyInstantiateModel(const granny_file_info* pInfo, const granny_model* pModel)
{
    auto* pInstance = new granny_model_instance;
    pInstance->pModel = pModel;
    pInstance->pSkeleton = &pInfo->Skeletons[pModel->Skeleton];
    GrannyCounters::Allocated(sizeof(granny_model_instance));
    GrannyCounters::Instantiated(pModel, pInstance->pSkeleton->Bones.size());
    return pInstance;
}

void GrannyFreeModelInstance(granny_model_instance* pInstance)
{
    if (!pInstance)
        return;
    // Controls belong to the caller, so they are detached and not freed; otherwise they would
    // point at a deleted instance.
    for (granny_control* pControl : pInstance->Controls)
        pControl->pInstance = nullptr;
    GrannyCounters::Uninstantiated(pInstance->pModel, pInstance->pSkeleton->Bones.size());
    GrannyCounters::Freed(sizeof(granny_model_instance));
    delete pInstance;
}

const granny_skeleton* GrannyGetSourceSkeleton(const granny_model_instance* pInstance)
{
    return pInstance->pSkeleton;
}

void GrannySetModelClock(granny_model_instance* pInstance, granny_real32 seconds)
{
    pInstance->Clock = seconds;
}

granny_controlled_animation_builder* GrannyBeginControlledAnimation(granny_real32 startTime,
                                                                    const granny_animation* pAnimation)
{
    auto* pBuilder = new granny_controlled_animation_builder;
    pBuilder->Control.pAnimation = pAnimation;
    pBuilder->Control.StartTime = startTime;
    return pBuilder;
}

// Takes the first group whose name is equal; the index is left unwritten when there is none.
bool GrannyFindTrackGroupForModel(const granny_animation* pAnimation, const char* szModelName,
                                  granny_int32* pTrackGroupIndex)
{
    const auto& groups = pAnimation->TrackGroups;
    auto it = std::find_if(groups.begin(), groups.end(), [&](const granny_track_group& g) { return g.Name == szModelName; });
    if (it == groups.end())
        return false;
    *pTrackGroupIndex = granny_int32(it - groups.begin());
    return true;
}

// Resolves names once, so that BoneTracks[b] is the track for skeleton bone b, or null when the
// group has none. Targeting again replaces the earlier target, and an index out of range changes
// nothing.
void GrannySetTrackGroupTarget(granny_controlled_animation_builder* pBuilder, granny_int32 trackGroupIndex,
                               granny_model_instance* pInstance)
{
    granny_control& control = pBuilder->Control;
    const auto& groups = control.pAnimation->TrackGroups;
    if (trackGroupIndex < 0 || size_t(trackGroupIndex) >= groups.size())
        return;
    control.pTrackGroup = &groups[trackGroupIndex];
    control.pInstance = pInstance;
    const auto& bones = pInstance->pSkeleton->Bones;
    const auto& tracks = control.pTrackGroup->TransformTracks;
    control.BoneTracks.assign(bones.size(), nullptr);
    for (size_t b = 0; b < bones.size(); ++b) {
        auto it = std::find_if(tracks.begin(), tracks.end(),
                               [&](const granny_transform_track& t) { return t.BoneName == bones[b].Name; });
        if (it != tracks.end())
            control.BoneTracks[b] = &*it;
    }
}

// The builder is gone after this call, whatever the result.
granny_control* GrannyEndControlledAnimation(granny_controlled_animation_builder* pBuilder)
{
    granny_control* pControl = nullptr;
    if (pBuilder->Control.pInstance) {
        // The instance stores the control's address, so it is listed only once it has its final
        // place on the heap.
        pControl = new granny_control(std::move(pBuilder->Control));
        pControl->pInstance->Controls.push_back(pControl);
        GrannyCounters::Allocated(sizeof(granny_control));
    }
    delete pBuilder;
    return pControl;
}

void GrannyFreeControl(granny_control* pControl)
{
    if (!pControl)
        return;
    if (pControl->pInstance)
        std::erase(pControl->pInstance->Controls, pControl);
    GrannyCounters::Freed(sizeof(granny_control));
    delete pControl;
}

void GrannySetControlSpeed(granny_control* pControl, granny_real32 speed)
{
    pControl->Speed = speed;
}

void GrannySetControlLoopCount(granny_control* pControl, granny_int32 loopCount)
{
    pControl->LoopCount = loopCount;
}

void GrannySetControlWeight(granny_control* pControl, granny_real32 weight)
{
    pControl->Weight = weight;
}

// Scales the time since the start by the speed, then holds or wraps it. With start 2, speed 1,
// duration 4 and 2 loops, clock 9 gives 7, wrapped to 3, while clock 10 reaches 8 and stays at 4.
granny_real32 GrannyGetControlLocalClock(const granny_control* pControl)
{
    // A detached control has no clock; using its start time makes the elapsed time 0.
    const float clock = pControl->pInstance ? pControl->pInstance->Clock : pControl->StartTime;
    const float t = (clock - pControl->StartTime) * pControl->Speed;
    const float duration = pControl->pAnimation->Duration;
    // Written as a negation so that a NaN duration is caught along with zero and negative ones,
    // before the division in fmod.
    if (!(duration > 0))
        return 0;
    if (pControl->LoopCount > 0) {
        if (t <= 0)
            return 0;
        if (t >= duration * float(pControl->LoopCount))
            return duration; // held at the end of the last pass
    }
    const float wrapped = std::fmod(t, duration);
    // fmod keeps the sign of its first argument, so when looping for ever a time of -1 in a
    // duration of 4 becomes 3.
    return wrapped < 0 ? wrapped + duration : wrapped;
}
