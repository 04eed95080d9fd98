#pragma once
// The decompressing file system: a wrapper that opens every file whose first
// four bytes are a registered codec tag as its decompressed content. Opens for
// writing and raw opens (FS::omRaw) see the stored bytes; everything else
// passes to the wrapped file system unchanged. It is the outermost member of
// the start-up chain, over the mount table.
#include <cstdint>

#include "BAS/Files/fs.h"

namespace BAS {

// Takes the stored block, answers a block of its decompressed content;
// throws for a malformed file.
using BlockCodecFactory = RCPtr<IBlock> (*)(const RCPtr<IBlock>& pStored);

class IBlockDecompressFS : public IFileSystem {
public:
    // A tag is the file's first four bytes read as a little-endian u32.
    // Registering a tag again replaces its factory.
    virtual void RegisterCodec(uint32_t uTag, BlockCodecFactory factory) = 0;
};

RCPtr<IBlockDecompressFS> CreateBlockDecompressFS(const RCPtr<IFileSystem>& pInner);

// The page-compressed formats, in the order start-up registers them:
// "LZSS", "LZIS", "ZLIB".
void RegisterPageCodecs(IBlockDecompressFS& fs);

} // namespace BAS
