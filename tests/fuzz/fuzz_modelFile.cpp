// Any bytes through the model reader: a file it accepts writes back to the
// same bytes, its materials convert by member name, and every model of it
// instantiates, binds its meshes and samples every animation that has a
// track group for it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Models/Granny.h"
#include "Platform/Models/ModelFileWriter.h"

namespace {

struct Bytes : granny_file_reader {
    const uint8_t* p;
    size_t size;
};

granny_uint32 ReadAtMost(granny_file_reader* pReader, granny_uint32 position, granny_uint32 count, void* pBuffer)
{
    auto* self = static_cast<Bytes*>(pReader);
    if (position >= self->size)
        return 0;
    const size_t n = count < self->size - position ? count : self->size - position;
    std::memcpy(pBuffer, self->p + position, n);
    return granny_uint32(n);
}

void Exercise(const granny_file_info& info, const granny_model& model)
{
    granny_model_instance* pInstance = GrannyInstantiateModel(&info, &model);
    const granny_skeleton* pSkeleton = GrannyGetSourceSkeleton(pInstance);
    for (uint32_t mesh : model.MeshBindings) {
        granny_mesh_binding* pBinding = GrannyNewMeshBinding(&info.Meshes[mesh], pSkeleton, pSkeleton);
        if (!pBinding)
            std::abort(); // the reader let through a binding the skeleton lacks
        GrannyFreeMeshBinding(pBinding);
    }
    std::vector<granny_control*> controls;
    for (const granny_animation& animation : info.Animations) {
        granny_int32 group;
        if (!GrannyFindTrackGroupForModel(&animation, model.Name.c_str(), &group))
            continue;
        granny_controlled_animation_builder* pBuilder = GrannyBeginControlledAnimation(0, &animation);
        GrannySetTrackGroupTarget(pBuilder, group, pInstance);
        controls.push_back(GrannyEndControlledAnimation(pBuilder));
        GrannySetControlLoopCount(controls.back(), granny_int32(controls.size() % 3));
        GrannySetControlWeight(controls.back(), 0.5f);
    }
    const granny_int32 bones = granny_int32(pSkeleton->Bones.size());
    granny_local_pose* pLocal = GrannyNewLocalPose(bones);
    granny_world_pose* pWorld = GrannyNewWorldPoseNoComposite(bones);
    for (float clock : {-1.0f, 0.0f, 0.37f, 5.0f}) {
        GrannySetModelClock(pInstance, clock);
        GrannySampleModelAnimationsAccelerated(pInstance, bones, nullptr, pLocal, pWorld);
    }
    GrannyFreeWorldPose(pWorld);
    GrannyFreeLocalPose(pLocal);
    for (granny_control* pControl : controls)
        GrannyFreeControl(pControl);
    GrannyFreeModelInstance(pInstance);
}

// Into the three members a mesh loader reads, whatever the material's own type.
void ConvertMaterials(const granny_file_info& info)
{
    static const granny_type kInto = {{GrannyInt32Member, "Material index", 1},
                                      {GrannyInt32Member, "Wind", 1},
                                      {GrannyInt32Member, "MaxBonesPerVertex", 1},
                                      {}};
    for (const granny_material& material : info.Materials) {
        if (material.ExtendedDataType == GrannyNoIndex)
            continue;
        const granny_type& type = info.TypeDefinitions[material.ExtendedDataType];
        if (size_t(GrannyGetTotalObjectSize(type.data())) != material.ExtendedDataObject.size())
            std::abort(); // the reader let through an object of another size
        int32_t out[3];
        GrannyConvertSingleObject(type.data(), material.ExtendedDataObject.data(), kInto.data(), out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    Bytes reader;
    reader.ReadAtMost = ReadAtMost;
    reader.Close = [](granny_file_reader*) {};
    reader.p = pData;
    reader.size = uSize;
    granny_file* pFile = GrannyReadEntireFileFromReader(&reader);
    if (!pFile)
        return 0;
    const granny_file_info& info = *GrannyGetFileInfo(pFile);
    const std::vector<uint8_t> written = ModelFile::Write(info);
    if (written.size() != uSize || std::memcmp(written.data(), pData, uSize) != 0)
        std::abort(); // a file that reads must write back the same bytes
    ConvertMaterials(info);
    for (const granny_model& model : info.Models)
        Exercise(info, model);
    GrannyFreeFile(pFile);
    return 0;
}
