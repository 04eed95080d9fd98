// Opens a block pool from arbitrary bytes, walks its pack tree, reads every
// file and makes one change. Damaged input must end in an engine exception,
// never in a crash. A change that was flushed must survive: the pool opens
// again and shows the new file with its size and bytes. Work per input is
// bounded: the walk stops at a depth, an entry count and a read budget.
#include <cstdint>
#include <cstring>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsException.h"
#include "BAS/Files/fsPack.h"

namespace {

constexpr int kMaxDepth = 8;
constexpr int kMaxEntries = 512;
constexpr uint32_t kMaxRead = 1 << 20;

struct Budget {
    int iEntries = kMaxEntries;
    uint32_t uRead = kMaxRead;
};

void Walk(BAS::IFileSystem& fs, const std::string& folder, int iDepth, Budget& budget)
{
    if (iDepth > kMaxDepth)
        return;
    for (BAS::RCPtr<BAS::FS::IEnum> p = fs.FindFirst(folder.c_str()); p->IsValid() && budget.iEntries-- > 0;
         p->Next()) {
        const std::string path = p->GetPath();
        if (p->GetAttributes() & BAS::FS::faFolder) {
            Walk(fs, path, iDepth + 1, budget);
            continue;
        }
        BAS::RCPtr<BAS::IBlock> pFile = fs.Open(path.c_str(), 0x11);
        const uint32_t uSize = std::min(pFile->GetSize(), budget.uRead);
        budget.uRead -= uSize;
        std::string content(uSize, '\0');
        pFile->Read(0, content.data(), uSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    BAS::RCPtr<BAS::IBlock> pFile = BAS::CreateMemBlock(256);
    pFile->SetSize(uint32_t(uSize));
    pFile->Write(0, pData, uint32_t(uSize));
    const std::string written(3000, 'n');
    bool bFlushed = false;
    try {
        BAS::RCPtr<BAS::IFileSystem> pFS = BAS::CreatePackFS(BAS::OpenBlockPool(pFile));
        Budget budget;
        Walk(*pFS, "", 0, budget);
        pFS->CreateDir("fuzz");
        BAS::RCPtr<BAS::IBlock> pNew = pFS->Open("fuzz/new.bin", 0x0E);
        pNew->SetSize(uint32_t(written.size()));
        pNew->Write(0, written.data(), uint32_t(written.size()));
        pNew = nullptr;
        pFS->Flush();
        bFlushed = true;
    } catch (const BAS::Exception&) {
    }
    if (bFlushed) { // nothing catches here: a refusal of what was just written is a fault
        BAS::RCPtr<BAS::IFileSystem> pFS = BAS::CreatePackFS(BAS::OpenBlockPool(pFile));
        BAS::RCPtr<BAS::IBlock> pNew = pFS->Open("fuzz/new.bin", 0x11);
        std::string content(pNew->GetSize(), '\0');
        pNew->Read(0, content.data(), uint32_t(content.size()));
        if (content != written)
            __builtin_trap();
    }
    return 0;
}
