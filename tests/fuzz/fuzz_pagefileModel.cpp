// Page-compressed files against a plain byte array: the input is a program
// of writes, resizes, reads, flushes and reopens on a new "LZSS" or "LZIS"
// file with a small page size, and every read must give the model's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "BAS/Files/blkLZIS.h"
#include "BAS/Files/blkLZSS.h"
#include "BAS/Files/blkMemBlock.h"

namespace {

constexpr uint32_t kMaxContent = 1u << 16;

struct Program {
    const uint8_t* p;
    const uint8_t* end;
    bool More() const { return p < end; }
    uint32_t Byte() { return p < end ? *p++ : 0; }
    uint32_t Word() { return Byte() | Byte() << 8; }
};

BAS::RCPtr<BAS::IBlock> Reopen(const BAS::RCPtr<BAS::IBlock>& pInner, bool bLZSS)
{
    return bLZSS ? BAS::OpenLZSSBlock(pInner) : BAS::OpenLZISBlock(pInner);
}

void CheckAll(BAS::IBlock& file, const std::vector<uint8_t>& model)
{
    if (file.GetSize() != model.size())
        __builtin_trap();
    std::vector<uint8_t> content(model.size());
    if (!content.empty())
        file.Read(0, content.data(), uint32_t(content.size()));
    if (content != model)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 2 || uSize > 4096)
        return 0;
    Program program{pData, pData + uSize};
    const bool bLZSS = program.Byte() & 1;
    const uint32_t uPageSize = 16u << (program.Byte() % 8); // 16 bytes to 2 KB: many pages
    BAS::RCPtr<BAS::IBlock> pInner = BAS::CreateMemBlock(256);
    BAS::RCPtr<BAS::IBlock> pFile = bLZSS ? BAS::CreateLZSSBlock(pInner, uPageSize, 0xC4)
                                          : BAS::CreateLZISBlock(pInner, uPageSize, 1 + program.Byte() % 3);
    std::vector<uint8_t> model;
    while (program.More()) {
        switch (program.Byte() % 5) {
        case 0: { // write a run of one byte value, or of counting bytes
            const uint32_t uAt = program.Word() % (model.size() + 64);
            const uint32_t uCount = std::min<uint32_t>(program.Word() % 2048, kMaxContent - std::min<uint32_t>(uAt, kMaxContent));
            const uint32_t uValue = program.Byte();
            std::vector<uint8_t> bytes(uCount);
            for (uint32_t i = 0; i < uCount; ++i)
                bytes[i] = uint8_t(uValue & 1 ? uValue : i * uValue);
            if (uAt + uCount > model.size()) {
                pFile->SetSize(uAt + uCount);
                model.resize(uAt + uCount, 0);
            }
            if (uCount != 0)
                pFile->Write(uAt, bytes.data(), uCount);
            std::copy(bytes.begin(), bytes.end(), model.begin() + uAt);
            break;
        }
        case 1: { // resize; grown bytes read as zeros
            const uint32_t uNewSize = program.Word() % kMaxContent;
            pFile->SetSize(uNewSize);
            model.resize(uNewSize, 0);
            break;
        }
        case 2: { // read a piece
            if (model.empty())
                break;
            const uint32_t uAt = program.Word() % model.size();
            const uint32_t uCount = std::min<uint32_t>(program.Word() % 4096, uint32_t(model.size()) - uAt);
            std::vector<uint8_t> piece(uCount);
            if (uCount != 0)
                pFile->Read(uAt, piece.data(), uCount);
            if (!std::equal(piece.begin(), piece.end(), model.begin() + uAt))
                __builtin_trap();
            break;
        }
        case 3:
            pFile->Flush();
            break;
        case 4: // close, then open what was written
            pFile = nullptr;
            pFile = Reopen(pInner, bLZSS);
            CheckAll(*pFile, model);
            break;
        }
    }
    pFile = nullptr;
    CheckAll(*Reopen(pInner, bLZSS), model);
    return 0;
}
