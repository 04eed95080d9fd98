// meshgen: writes the sample entities' meshes and animations below a data
// folder, each beside its entity file.
//
//   meshgen DATA_FOLDER      e.g. data
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/meshgen/sampleMeshes.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: meshgen DATA_FOLDER\n");
        return 2;
    }
    for (const MeshGen::SampleFile& file : MeshGen::BuildSampleMeshes()) {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / file.strPath;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "meshgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
