// Damaged packs: every case must be refused with an engine exception, never
// crash, and never write to the container.
#include <gtest/gtest.h>

#include <functional>

#include "BAS/Files/fsPack.h"
#include "tests/BAS/PoolFixtures.h"

using namespace PoolTest;
using BAS::IBlock;
using BAS::IFileSystem;
using BAS::IPool;
using BAS::RCPtr;

namespace {

struct Sample {
    std::vector<uint8_t> bytes;
    // The two freed ids let a patch bend the freed chain: the head is the row freed last in the
    // chain's order, and uFreedNext is the id that the head row links to.
    uint32_t uRoot = 0, uDir = 0, uFreedHead = 0, uFreedNext = 0;

    Sample()
    {
        RCPtr<TestFile> pFile(new TestFile);
        {
            // The inner scope ends the life of the pool and the file system before the bytes are
            // copied, so whatever they still store on release is part of the sample.
            RCPtr<IPool> pPool = BAS::CreateBlockPool(pFile, 8);
            RCPtr<IFileSystem> pFS = BAS::CreatePackFS(pPool);
            pFS->CreateDir("dir");
            for (const char* sz : {"top.txt", "gone1", "dir/a.bin", "gone2", "dir/b.txt"}) {
                // The block is released at the end of each turn. That matters for gone1 and gone2,
                // because Delete refuses a file that is still open.
                RCPtr<IBlock> p = pFS->Open(sz, 0x0E);
                p->SetSize(sz[0] == 'd' && sz[4] == 'a' ? 5000 : 30);
            }
            pFS->Delete("gone1");
            pFS->Delete("gone2");
            pFS->Flush();
            uRoot = pPool->GetRootId();
        }
        bytes = pFile->m_bytes;
        const PoolImage image(bytes);
        // Some patches rely on two entries in the hole list: one writes to the second 8-byte
        // entry, and another copies 16 bytes as the whole list.
        EXPECT_EQ(image.ListCount(), 2u);
        // Ids are handed out in order. The first CreateDir makes the root as block 1 and then
        // "dir" as block 2, before any file takes an id.
        uDir = 2;
        uFreedHead = image.FreeHead();
        // A freed row keeps the id of the next freed row in its first four bytes, where a live row
        // keeps the offset of its first extent.
        uFreedNext = U32At(bytes, RowAt(uFreedHead));
    }
    // Places are worked out from the undamaged bytes, not from the copy being patched, so a patch
    // with several writes still finds its targets after the first one.
    size_t RowAt(uint32_t uId) const { return PoolImage(bytes).RowAt(uId); }
    // Where the first extent of a block begins.
    size_t ExtentAt(uint32_t uId) const { return U32At(bytes, RowAt(uId)); }
    uint32_t EntryId(uint32_t uFolder, const std::string& name) const
    {
        return PoolImage(bytes).EntryId(uFolder, name);
    }
};

// Refused when the pack is opened, when it is read, when a file is added
// without reading anything first, or only when a read pack is changed.
enum class Stage { Open, Walk, Add, Write };

// Reads the whole tree.
void Walk(IFileSystem& fs, const std::string& folder)
{
    // The recursion has no depth limit of its own. For a folder that contains itself, the walk
    // ends only when the file system refuses the pack with an exception.
    for (RCPtr<BAS::FS::IEnum> p = fs.FindFirst(folder.c_str()); p->IsValid(); p->Next()) {
        const std::string path = p->GetPath();
        if (p->GetAttributes() & BAS::FS::faFolder) {
            Walk(fs, path);
            continue;
        }
        RCPtr<IBlock> pFile = fs.Open(path.c_str(), 0x11);
        std::vector<uint8_t> content(pFile->GetSize());
        pFile->Read(0, content.data(), uint32_t(content.size()));
    }
}

void Use(const RCPtr<TestFile>& pFile, Stage stage)
{
    RCPtr<IPool> pPool = BAS::OpenBlockPool(pFile);
    RCPtr<IFileSystem> pFS = BAS::CreatePackFS(pPool);
    // Nothing is enumerated before this open, so the damage has to be noticed by the lookup and
    // the creation of the entry themselves.
    if (stage == Stage::Add) {
        RCPtr<IBlock> p = pFS->Open("new", 0x0E);
        p->SetSize(100);
        return;
    }
    Walk(*pFS, "");
    // Damage of this stage survives a complete read. It has to be noticed once the pool needs room
    // for a new entry and for 100000 bytes.
    if (stage == Stage::Write) {
        RCPtr<IBlock> p = pFS->Open("dir/new", 0x0E);
        p->SetSize(100000);
    }
}

TEST(PackDamage, DamagedFilesAreRefusedWithoutWriting)
{
    const Sample sample;
    {
        // The sample itself is sound.
        RCPtr<TestFile> pFile(new TestFile(sample.bytes));
        EXPECT_NO_THROW(Use(pFile, Stage::Walk));
        EXPECT_EQ(pFile->m_iChanges, 0);
    }
    const uint32_t uSize = uint32_t(sample.bytes.size());
    using Patch = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* szWhat;
        Stage stage;
        Patch patch;
    };
    // With 8 extents per block the header takes 28 + 8 * 8 = 92 bytes, so a size of 93 fits no
    // count. A table row takes 64 bytes, which puts the eighth extent at 56 and 60, behind empty
    // ones. A hole count of 0x20000000 times 8 bytes is 0 in 32 bits, so a wrapped product would
    // look harmless. For the header past the end, 28 + 8 * (uSize / 8) exceeds uSize by at least
    // 21.
    const Case cases[] = {
        {"empty file", Stage::Open, [](auto& b) { b.clear(); }},
        {"truncated header", Stage::Open, [](auto& b) { b.resize(20); }},
        {"truncated table row", Stage::Open, [](auto& b) { b.resize(60); }},
        {"wrong magic", Stage::Open, [](auto& b) { b[0] = 'X'; }},
        {"header size not 28 + 8n", Stage::Open, [](auto& b) { PutU32(b, 4, 93); }},
        {"no extents per block", Stage::Open, [](auto& b) { PutU32(b, 8, 0), PutU32(b, 4, 28); }},
        {"header past the end", Stage::Open,
         [&](auto& b) { PutU32(b, 8, uSize / 8), PutU32(b, 4, 28 + 8 * (uSize / 8)); }},
        {"table extent past the end", Stage::Open, [&](auto& b) { PutU32(b, 32, uSize); }},
        {"table extent wrapping around", Stage::Open, [](auto& b) { PutU32(b, 32, 0xFFFFFF00); }},
        {"table extent in the header", Stage::Open, [](auto& b) { PutU32(b, 28, 4); }},
        {"table not whole rows", Stage::Open, [](auto& b) { PutU32(b, 32, U32At(b, 32) - 8); }},
        {"block extent past the end", Stage::Open,
         [&](auto& b) { PutU32(b, sample.RowAt(sample.uDir) + 4, uSize); }},
        {"extent after an empty one", Stage::Open,
         [&](auto& b) { PutU32(b, sample.RowAt(sample.uDir) + 56, 100), PutU32(b, sample.RowAt(sample.uDir) + 60, 4); }},
        {"freed chain in a cycle", Stage::Open,
         [&](auto& b) { PutU32(b, sample.RowAt(sample.uFreedNext), sample.uFreedHead); }},
        {"freed head on a live row", Stage::Open, [&](auto& b) { PutU32(b, 12, sample.uRoot); }},
        {"freed head beyond the table", Stage::Open, [](auto& b) { PutU32(b, 12, 1000); }},
        {"hole list past the end", Stage::Open, [&](auto& b) { PutU32(b, 16, uSize - 4); }},
        {"hole list count huge", Stage::Open, [](auto& b) { PutU32(b, 20, 0x20000000); }},
        {"hole inside the header", Stage::Write, [](auto& b) { PutU32(b, U32At(b, 16), 4); }},
        {"holes out of order", Stage::Write,
         [](auto& b) { PutU32(b, U32At(b, 16) + 8, U32At(b, U32At(b, 16)) - 100); }},
        {"root id never issued", Stage::Walk, [](auto& b) { PutU32(b, 24, 1000); }},
        {"root id freed", Stage::Walk, [&](auto& b) { PutU32(b, 24, sample.uFreedHead); }},
        {"entry length past its folder", Stage::Walk,
         [&](auto& b) { b[sample.ExtentAt(sample.uDir) + 8] = 200; }},
        {"entry with an empty name", Stage::Walk,
         [&](auto& b) { b[sample.ExtentAt(sample.uDir) + 8] = 0; }},
        {"entry cut short by its folder", Stage::Walk,
         [&](auto& b) { PutU32(b, sample.RowAt(sample.uDir) + 4, 12); }},
        {"entry with block id 0", Stage::Walk, [&](auto& b) { PutU32(b, sample.ExtentAt(sample.uDir), 0); }},
        {"folder inside itself", Stage::Walk,
         [&](auto& b) {
             // A folder entry is a 4-byte block id, 4 bytes of attributes, a 2-byte name length
             // and the name. The first entry of "dir" is a.bin, 15 bytes long, so cutting the
             // folder to 12 bytes splits its name. Here that entry becomes a folder whose block is
             // "dir" itself.
             const size_t uEntry = sample.ExtentAt(sample.uDir);
             PutU32(b, uEntry, sample.uDir), PutU32(b, uEntry + 4, BAS::FS::faFolder);
         }},
        {"folder inside its own child", Stage::Walk,
         [&](auto& b) {
             // The same entry now leads back to the root, so the cycle spans two folders and
             // comparing a folder with its direct parent would not find it.
             const size_t uEntry = sample.ExtentAt(sample.uDir);
             PutU32(b, uEntry, sample.uRoot), PutU32(b, uEntry + 4, BAS::FS::faFolder);
         }},
        {"entry with an id never issued", Stage::Walk,
         [&](auto& b) { PutU32(b, sample.ExtentAt(sample.uDir), 999); }},
        {"entry with a freed id", Stage::Walk,
         [&](auto& b) { PutU32(b, sample.ExtentAt(sample.uDir), sample.uFreedHead); }},
        {"root entry with a freed id, then an add", Stage::Add,
         [&](auto& b) { PutU32(b, sample.ExtentAt(sample.uRoot), sample.uFreedHead); }},
        {"two files sharing bytes", Stage::Write,
         [&](auto& b) {
             // Only the offset changes. Both files are 30 bytes long, so their extents then cover
             // exactly the same bytes and each can still be read.
             PutU32(b, sample.RowAt(sample.EntryId(sample.uRoot, "top.txt")),
                    U32At(b, sample.RowAt(sample.EntryId(sample.uDir, "b.txt"))));
         }},
        {"a file in a hole", Stage::Write,
         [&](auto& b) { PutU32(b, sample.RowAt(sample.EntryId(sample.uRoot, "top.txt")), U32At(b, U32At(b, 16))); }},
        {"hole list inside a file", Stage::Write,
         [&](auto& b) {
             // The 16 bytes of the list fit into the 30 bytes of top.txt. They are copied before
             // the header is redirected, because the old position is read from the header.
             const size_t uFile = sample.ExtentAt(sample.EntryId(sample.uRoot, "top.txt"));
             std::copy_n(b.begin() + U32At(b, 16), 16, b.begin() + uFile);
             PutU32(b, 16, uint32_t(uFile));
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = sample.bytes;
        c.patch(bytes);
        RCPtr<TestFile> pFile(new TestFile(bytes));
        if (c.stage == Stage::Open)
            EXPECT_THROW(BAS::OpenBlockPool(pFile), BAS::Exception) << c.szWhat;
        else if (c.stage == Stage::Walk || c.stage == Stage::Add)
            EXPECT_THROW(Use(pFile, c.stage), BAS::Exception) << c.szWhat;
        else {
            // Both halves count: the pack must be readable in full, and the change must be
            // refused. Each Use opens the container anew, so the second gains nothing from the
            // first.
            EXPECT_NO_THROW(Use(pFile, Stage::Walk)) << c.szWhat;
            EXPECT_THROW(Use(pFile, Stage::Write), BAS::Exception) << c.szWhat;
        }
        // Checked after every use of the container, including the read that succeeds in the Write
        // stage.
        EXPECT_EQ(pFile->m_iChanges, 0) << c.szWhat;
        EXPECT_EQ(pFile->m_bytes, bytes) << c.szWhat;
    }
}

} // namespace
