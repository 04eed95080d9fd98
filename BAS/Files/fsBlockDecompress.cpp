// A compressed file is recognised by its tag only when it is opened for
// reading without the raw bit; a file that merely begins with a tag but is
// not valid then fails to open, and can still be read raw.
#include "BAS/Files/fsBlockDecompress.h"

#include <vector>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkZLIB.h"
#include "BAS/Files/fsForwarding.h"

namespace BAS {

namespace {

class CBlockDecompressFS : public CForwardingFS<IBlockDecompressFS> {
public:
    explicit CBlockDecompressFS(const RCPtr<IFileSystem>& pInner) : CForwardingFS(pInner) {}

    void RegisterCodec(uint32_t uTag, BlockCodecFactory factory) override
    {
        for (Codec& codec : m_codecs) {
            if (codec.uTag == uTag) {
                codec.factory = factory;
                return;
            }
        }
        m_codecs.push_back({uTag, factory});
    }

    RCPtr<IBlock> Open(const char* szPath, uint32_t uMode) override
    {
        RCPtr<IBlock> pBlock = m_pInner->Open(szPath, uMode);
        if (uMode & (FS::omRaw | FS::omWrite) || pBlock->GetSize() < 4)
            return pBlock;
        uint8_t tag[4];
        pBlock->Read(0, tag, 4);
        uint32_t uTag = uint32_t(tag[0]) | uint32_t(tag[1]) << 8 | uint32_t(tag[2]) << 16 | uint32_t(tag[3]) << 24;
        for (const Codec& codec : m_codecs)
            if (codec.uTag == uTag)
                return codec.factory(pBlock);
        return pBlock;
    }

    // The decompressed size for a compressed file.
    uint32_t GetFileSize(const char* szPath) override
    {
        if (m_codecs.empty())
            return m_pInner->GetFileSize(szPath);
        return Open(szPath, FS::omRead | FS::omShareRead)->GetSize();
    }


private:
    struct Codec {
        uint32_t uTag;
        BlockCodecFactory factory;
    };

    std::vector<Codec> m_codecs;
};

} // namespace

RCPtr<IBlockDecompressFS> CreateBlockDecompressFS(const RCPtr<IFileSystem>& pInner)
{
    return RCPtr<IBlockDecompressFS>(new CBlockDecompressFS(pInner));
}

void RegisterPageCodecs(IBlockDecompressFS& fs)
{
    fs.RegisterCodec(kTagLZSS, OpenLZSSBlock);
    fs.RegisterCodec(kTagLZIS, OpenLZISBlock);
    fs.RegisterCodec(kTagZLIB, OpenZlibBlock);
}

} // namespace BAS
