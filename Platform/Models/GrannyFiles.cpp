/*
 * Drains a caller's reader into memory, has the bytes parsed into a file info, and wraps that with
 * the byte count so that freeing can take the same amount off the statistics.
 */
#include <algorithm>
#include <vector>

#include "Platform/Models/GrannyCounters.h"
#include "Platform/Models/GrannyRuntime.h"
#include "Platform/Models/ModelFileReader.h"

namespace {

constexpr granny_uint32 kReadChunk = 1u << 16;

// The reader's bytes to the end, which a short read marks; the reader is closed either way.
std::vector<uint8_t> ReadWhole(granny_file_reader* pReader)
{
    std::vector<uint8_t> bytes;
    for (;;) {
        const size_t at = bytes.size();
        if (at > 0xFFFFFFFFu - kReadChunk)
            break; // positions are 32-bit: the file cannot be longer
        bytes.resize(at + kReadChunk);
        const granny_uint32 got = pReader->ReadAtMost(pReader, granny_uint32(at), kReadChunk, bytes.data() + at);
        // Shrinks to what was read, so that a short last chunk leaves no zero padding; the min
        // holds the size down if the reader reports more than it was asked for.
        bytes.resize(at + std::min(got, kReadChunk));
        if (got < kReadChunk)
            break;
    }
    pReader->Close(pReader);
    return bytes;
}

} // namespace

granny_file* GrannyReadEntireFileFromReader(granny_file_reader* pReader)
{
    const std::vector<uint8_t> bytes = ReadWhole(pReader);
    // The parsed info owns copies, so the bytes can go when this function returns.
    auto pInfo = ModelFile::Read(bytes.data(), bytes.size(), nullptr);
    if (!pInfo)
        return nullptr;
    GrannyCounters::Allocated(bytes.size());
    return new granny_file{std::move(pInfo), bytes.size()};
}

void GrannyFreeFile(granny_file* pFile)
{
    if (!pFile)
        return;
    GrannyCounters::Freed(pFile->Bytes);
    delete pFile;
}

granny_file_info* GrannyGetFileInfo(granny_file* pFile)
{
    return pFile->pInfo.get();
}
