#pragma once
// Writes a model file from its records, exactly as they stand: the reader is
// the one that judges a file. A type without its end member is closed with one.
#include <cstdint>
#include <vector>

#include "Platform/Models/GrannyTypes.h"

namespace ModelFile {

std::vector<uint8_t> Write(const granny_file_info& info);

} // namespace ModelFile
