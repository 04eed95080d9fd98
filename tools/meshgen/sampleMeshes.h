#pragma once
// The sample game's meshes and animations, each a file of data/ by its path
// below that folder. Built from fixed numbers only, so every run on every
// machine gives the same bytes.
#include <string>
#include <vector>

#include "tools/meshgen/meshWriters.h"

namespace MeshGen {

struct SampleFile {
    std::string strPath;
    Bytes bytes;
};

std::vector<SampleFile> BuildSampleMeshes();

} // namespace MeshGen
