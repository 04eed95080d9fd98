/*
 * Turns the animations playing on a model instance into one world matrix per bone. Sampling first
 * lists the controls with a positive weight and their local times, then blends each bone's tracks
 * into a local transform, and last walks the bones in order, multiplying each local matrix by its
 * parent's world matrix. The list and the transforms live in the caller's local pose, so two
 * samplings at once need separate poses. Matrices are for row vectors, with the translation in the
 * last row.
 */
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
    // Negated so that NaN is caught as well as zero; both become the turn that does nothing.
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
    // Finds the first key later than t. Among keys of equal time the last one stands before t, so
    // the gap divided by below is never zero. With keys at 1 and 3 seconds, t = 1.5 gives f =
    // 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](float time, const granny_transform_key& key) { return time < key.Time; });
    if (after == keys.begin() || after == keys.end()) {
        granny_transform held = after == keys.begin() ? keys.front().Transform : keys.back().Transform;
        Normalise(held.Orientation);
        return held;
    }
    const granny_transform& a = (after - 1)->Transform;
    const granny_transform& b = after->Transform;
    const float f = (t - (after - 1)->Time) / (after->Time - (after - 1)->Time);
    granny_transform out;
    for (int i = 0; i < 3; ++i) {
        out.Position[i] = a.Position[i] + f * (b.Position[i] - a.Position[i]);
        out.Scale[i] = a.Scale[i] + f * (b.Scale[i] - a.Scale[i]);
    }
    // q and -q are the same turn; flipping b when the dot product is negative keeps the lerp off
    // the long way round.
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

const granny_transform_track* TrackOf(const granny_control& control, size_t bone)
{
    const granny_transform_track* pTrack = bone < control.BoneTracks.size() ? control.BoneTracks[bone] : nullptr;
    // Dropping empty tracks here lets SampleTrack count on a first and a last key.
    return pTrack && !pTrack->Keys.empty() ? pTrack : nullptr;
}

// The bone's transform from the controls that weigh anything, or its rest
// transform when none of them drives it. One control alone, as most
// instances play, needs no sum.
granny_transform BlendBone(const std::vector<granny_local_pose::Playing>& playing, size_t bone,
                           const granny_transform& rest)
{
    if (playing.size() == 1) {
        const granny_transform_track* pTrack = TrackOf(*playing[0].pControl, bone);
        return pTrack ? SampleTrack(*pTrack, playing[0].Time) : rest;
    }
    // Starts from all zeros, not the default transform, whose scale of 1 and w of 1 would be added
    // to the sum.
    granny_transform sum = {{0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0}};
    float weight = 0;
    for (const granny_local_pose::Playing& p : playing)
        if (const granny_transform_track* pTrack = TrackOf(*p.pControl, bone))
            Accumulate(sum, weight, SampleTrack(*pTrack, p.Time), p.pControl->Weight);
    if (!(weight > 0))
        return rest;
    // The weights need not add up to 1: positions 0 and 4 with weights 1 and 3 sum to 12, and 12 /
    // 4 = 3. Controls without a track for the bone take no part in the division.
    const float inverse = 1.0f / weight;
    for (int i = 0; i < 3; ++i) {
        sum.Position[i] *= inverse;
        sum.Scale[i] *= inverse;
    }
    Normalise(sum.Orientation);
    return sum;
}

void Blend(const granny_model_instance& instance, size_t boneCount, granny_local_pose& local)
{
    // The list from the last sampling stays in the pose until this point. Each control's clock is
    // then read once, not once per bone.
    local.Controls.clear();
    for (const granny_control* pControl : instance.Controls)
        if (pControl->Weight > 0)
            local.Controls.push_back({pControl, GrannyGetControlLocalClock(pControl)});
    const auto& bones = instance.pSkeleton->Bones;
    for (size_t b = 0; b < boneCount; ++b)
        local.Bones[b] = BlendBone(local.Controls, b, bones[b].LocalTransform);
}

// out = a * b for row vectors. Each row is summed apart and stored whole, so
// that stores to out need not be taken as changing b.
void Multiply4x4(const float* a, const float* b, float* out)
{
    for (int r = 0; r < 4; ++r) {
        const float* pRow = a + r * 4;
        float row[4];
        for (int c = 0; c < 4; ++c)
            row[c] = pRow[0] * b[c] + pRow[1] * b[4 + c] + pRow[2] * b[8 + c] + pRow[3] * b[12 + c];
        // out may be a, whose row has been read by now, but not b, which later rows still need.
        std::copy_n(row, 4, out + r * 4);
    }
}

} // namespace

void GrannyBuildCompositeTransform4x4(const granny_transform* pTransform, granny_real32* m)
{
    const float x = pTransform->Orientation[0], y = pTransform->Orientation[1], z = pTransform->Orientation[2],
                w = pTransform->Orientation[3];
    // Assumes a unit quaternion. Scale multiplies whole rows, so with row vectors it acts before
    // the turn. A quarter turn about z, (0, 0, 0.7071, 0.7071), makes the first row {0, 1, 0}: x
    // goes to y.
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
    // The smallest of the request and the three sizes, so no buffer is overrun. Cutting the
    // skeleton short still works because a parent comes before its children.
    const size_t n = std::min({boneCount > 0 ? size_t(boneCount) : 0, bones.size(), pLocalPose->Bones.size(),
                               pWorldPose->Matrices.size() / 16});
    Blend(*pInstance, n, *pLocalPose);
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float local[16];
    for (size_t b = 0; b < n; ++b) {
        GrannyBuildCompositeTransform4x4(&pLocalPose->Bones[b], local);
        const uint32_t parent = bones[b].ParentIndex;
        // A parent's index is lower than its child's, so its matrix was already written in this
        // pass. The offset enters at the roots and reaches the other bones through them.
        const float* pParentWorld = parent == GrannyNoIndex ? (pOffset4x4 ? pOffset4x4 : kIdentity)
                                                            : &pWorldPose->Matrices[size_t(parent) * 16];
        Multiply4x4(local, pParentWorld, &pWorldPose->Matrices[b * 16]);
    }
    GrannyCounters::Sampled(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
