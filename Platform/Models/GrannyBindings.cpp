/*
 * Maps each bone a mesh is bound to onto that bone's index in a target skeleton, by name, and
 * hands out the resulting table by pointer until the binding is freed.
 */
#include <algorithm>

#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/GrannyRuntime.h"

namespace {

// The bone's index in the skeleton by name, or -1.
int32_t FindBone(const granny_skeleton& skeleton, const std::string& name)
{
    const auto& bones = skeleton.Bones;
    auto it = std::find_if(bones.begin(), bones.end(), [&](const granny_bone& bone) { return bone.Name == name; });
    return it == bones.end() ? -1 : int32_t(it - bones.begin());
}

} // namespace

granny_mesh_binding* GrannyNewMeshBinding(const granny_mesh* pMesh, const granny_skeleton* pFrom,
                                          const granny_skeleton* pTo)
{
    std::vector<int32_t> indices;
    indices.reserve(pMesh->BoneBindings.size());
    // The name must exist in both skeletons, though only the target index is kept, in the mesh's
    // binding order. Bindings "hip", "arm" against a target with arm at 0 and hip at 3 give {3,
    // 0}. One missing name fails the whole binding, before anything is counted.
    for (const std::string& name : pMesh->BoneBindings) {
        const int32_t from = FindBone(*pFrom, name);
        const int32_t to = from < 0 ? -1 : FindBone(*pTo, name);
        if (to < 0)
            return nullptr;
        indices.push_back(to);
    }
    GrannyCounters::Allocated(sizeof(granny_mesh_binding) + indices.size() * 4);
    return new granny_mesh_binding{std::move(indices)};
}

void GrannyFreeMeshBinding(granny_mesh_binding* pBinding)
{
    if (!pBinding)
        return;
    GrannyCounters::Freed(sizeof(granny_mesh_binding) + pBinding->ToBoneIndices.size() * 4);
    delete pBinding;
}

granny_int32 GrannyGetMeshBindingBoneCount(const granny_mesh_binding* pBinding)
{
    return granny_int32(pBinding->ToBoneIndices.size());
}

const granny_int32* GrannyGetMeshBindingToBoneIndices(const granny_mesh_binding* pBinding)
{
    return pBinding->ToBoneIndices.data();
}
