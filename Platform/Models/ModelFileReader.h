#pragma once
// Reads a model file (ModelFileFormat.h) into its records, or refuses it
// whole with the reason: a wrong magic or version, a count the bytes left
// cannot hold, an index out of range, a bone whose parent is not an earlier
// bone, an unknown member kind, vertex bytes other than count x stride,
// material objects other than one object of their type, an index at or past
// the vertex count, a bone binding the model's skeleton lacks, a non-finite
// float, a duration negative or past 32-bit milliseconds, keys out of time
// order, or bytes after the last table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Models/GrannyTypes.h"

namespace ModelFile {

std::unique_ptr<granny_file_info> Read(const uint8_t* pData, size_t size, std::string* pReason);

} // namespace ModelFile
