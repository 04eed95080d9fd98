#include <algorithm>
#include <chrono>
#include <cmath>

#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/GrannyRuntime.h"

namespace {

float Dot4(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

void Normalise(float* q)
{
    const float lengthSquared = Dot4(q, q);
    if (!(lengthSquared > 0)) {
        q[0] = q[1] = q[2] = 0;
        q[3] = 1;
        return;
    }
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    for (int i = 0; i < 4; ++i)
        q[i] *= inverse;
}

// The track at the time: its first key before it, its last after it, keys
// lerped between, the turn normalised-lerped on the shorter arc.
granny_transform SampleTrack(const granny_transform_track& track, float t)
{
    const auto& keys = track.Keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const granny_transform_key& key) { return time < key.Time; });
    if (after == keys.begin())
        return keys.front().Transform;
    if (after == keys.end())
        return keys.back().Transform;
    const granny_transform& a = (after - 1)->Transform;
    const granny_transform& b = after->Transform;
    const float f = (t - (after - 1)->Time) / (after->Time - (after - 1)->Time);
    granny_transform out;
    for (int i = 0; i < 3; ++i) {
        out.Position[i] = a.Position[i] + f * (b.Position[i] - a.Position[i]);
        out.Scale[i] = a.Scale[i] + f * (b.Scale[i] - a.Scale[i]);
    }
    const float sign = Dot4(a.Orientation, b.Orientation) < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        out.Orientation[i] = a.Orientation[i] + f * (sign * b.Orientation[i] - a.Orientation[i]);
    Normalise(out.Orientation);
    return out;
}

// Adds the weighted transform to the bone's sum; turns join the sum's hemisphere.
void Accumulate(granny_transform& sum, float& sumWeight, const granny_transform& t, float weight)
{
    const float sign = sumWeight > 0 && Dot4(sum.Orientation, t.Orientation) < 0 ? -weight : weight;
    for (int i = 0; i < 3; ++i) {
        sum.Position[i] += weight * t.Position[i];
        sum.Scale[i] += weight * t.Scale[i];
    }
    for (int i = 0; i < 4; ++i)
        sum.Orientation[i] += sign * t.Orientation[i];
    sumWeight += weight;
}

void Blend(const granny_model_instance& instance, size_t boneCount, granny_local_pose& local)
{
    const granny_transform zero = {{0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}};
    std::fill_n(local.Bones.begin(), boneCount, zero);
    std::fill_n(local.Weights.begin(), boneCount, 0.0f);
    for (const granny_control* pControl : instance.Controls) {
        if (!(pControl->Weight > 0))
            continue;
        const float t = GrannyGetControlLocalClock(pControl);
        const size_t driven = std::min(boneCount, pControl->BoneTracks.size());
        for (size_t b = 0; b < driven; ++b) {
            const granny_transform_track* pTrack = pControl->BoneTracks[b];
            if (pTrack && !pTrack->Keys.empty())
                Accumulate(local.Bones[b], local.Weights[b], SampleTrack(*pTrack, t), pControl->Weight);
        }
    }
    const auto& bones = instance.pSkeleton->Bones;
    for (size_t b = 0; b < boneCount; ++b) {
        granny_transform& t = local.Bones[b];
        const float weight = local.Weights[b];
        if (!(weight > 0)) {
            t = bones[b].LocalTransform;
            continue;
        }
        for (int i = 0; i < 3; ++i) {
            t.Position[i] /= weight;
            t.Scale[i] /= weight;
        }
        Normalise(t.Orientation);
    }
}

// out = a * b for row vectors; out is neither input.
void Multiply4x4(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] + a[r * 4 + 3] * b[12 + c];
}

} // namespace

void GrannyBuildCompositeTransform4x4(const granny_transform* pTransform, granny_real32* m)
{
    const float x = pTransform->Orientation[0], y = pTransform->Orientation[1], z = pTransform->Orientation[2],
                w = pTransform->Orientation[3];
    const float rows[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y)},
                              {2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x)},
                              {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r * 4 + c] = pTransform->Scale[r] * rows[r][c];
        m[r * 4 + 3] = 0;
    }
    for (int c = 0; c < 3; ++c)
        m[12 + c] = pTransform->Position[c];
    m[15] = 1;
}

void GrannySampleModelAnimationsAccelerated(granny_model_instance* pInstance, granny_int32 boneCount,
                                            const granny_real32* pOffset4x4, granny_local_pose* pLocalPose,
                                            granny_world_pose* pWorldPose)
{
    const auto start = std::chrono::steady_clock::now();
    const auto& bones = pInstance->pSkeleton->Bones;
    const size_t n = std::min({boneCount > 0 ? size_t(boneCount) : 0, bones.size(), pLocalPose->Bones.size(),
                               pWorldPose->Matrices.size() / 16});
    Blend(*pInstance, n, *pLocalPose);
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float local[16];
    for (size_t b = 0; b < n; ++b) {
        GrannyBuildCompositeTransform4x4(&pLocalPose->Bones[b], local);
        const uint32_t parent = bones[b].ParentIndex;
        const float* pParentWorld = parent == GrannyNoIndex ? (pOffset4x4 ? pOffset4x4 : kIdentity)
                                                            : &pWorldPose->Matrices[size_t(parent) * 16];
        Multiply4x4(local, pParentWorld, &pWorldPose->Matrices[b * 16]);
    }
    GrannyCounters::Sampled(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
