// Random sequences of pack operations checked against an in-memory model of
// the tree after every step: names, attributes, entry order and contents,
// failures included; after each reopen also that the stored pool accounts
// for every byte exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "BAS/Files/fsException.h"
#include "BAS/Files/fsPack.h"
#include "BAS/Files/fsPackDir.h"
#include "tests/BAS/PoolFixtures.h"

using namespace PoolTest;
using BAS::IBlock;
using BAS::IFileSystem;
using BAS::IPool;
using BAS::RCPtr;
namespace FS = BAS::FS;

namespace {

// Keeps files small over a long run. CreateFile makes at most 2999 bytes, Resize at most 11999,
// and Append overwrites instead of growing when the sum would pass 12000.
constexpr uint32_t kMaxFileSize = 12000;

// One file or folder of the expected tree. A parent owns its children, and their order is the
// entry order expected from the pack. The root has no parent and an empty name.
struct Node {
    std::string name;
    uint32_t uAttributes = 0;
    std::vector<uint8_t> content;
    std::vector<std::unique_ptr<Node>> children;
    Node* pParent = nullptr;

    bool IsFolder() const { return uAttributes & FS::faFolder; }
    // The root yields an empty path, so names directly below it get no leading slash: "a", then
    // "a/b".
    std::string Path() const
    {
        if (!pParent)
            return {};
        const std::string parent = pParent->Path();
        return parent.empty() ? name : parent + "/" + name;
    }
    // Uses the pack's own name comparison, so "Bb" finds a child stored as "bB" and the model sees
    // the same collisions as the pack.
    Node* Find(const std::string& wanted)
    {
        for (auto& p : children)
            if (BAS::PackNamesEqual(p->name, wanted))
                return p.get();
        return nullptr;
    }
    // Climbs from p to the root. A node contains itself, which covers renaming a folder to a path
    // directly inside it.
    bool Contains(const Node* p) const
    {
        for (; p; p = p->pParent)
            if (p == this)
                return true;
        return false;
    }
    // Detaches a child and hands over its ownership. The argument must be a child of this node.
    // The node keeps its address, so raw pointers to it stay good while the result is held; its
    // pParent stays as it was until Add sets it.
    std::unique_ptr<Node> Take(Node* pChild)
    {
        auto it = std::find_if(children.begin(), children.end(), [&](auto& p) { return p.get() == pChild; });
        std::unique_ptr<Node> p = std::move(*it);
        children.erase(it);
        return p;
    }
    // Appends at the end, where the pack puts new and changed entries. The reference is to the
    // node itself, so later growth of the vector does not invalidate it.
    Node& Add(std::unique_ptr<Node> p)
    {
        p->pParent = this;
        children.push_back(std::move(p));
        return *children.back();
    }
};

std::unique_ptr<Node> MakeNode(const std::string& name, uint32_t uAttributes)
{
    auto p = std::make_unique<Node>();
    p->name = name;
    p->uAttributes = uAttributes;
    return p;
}

// Applies each operation to a pack and to the model, then compares the two trees. One seeded
// generator drives the choices and the contents, so a seed repeats its run.
class ModelRun {
public:
    ModelRun(uint32_t uSeed, uint32_t uExtents) : m_random(uSeed)
    {
        m_pPool = BAS::CreateBlockPool(m_pFile, uExtents);
        m_pFS = BAS::CreatePackFS(m_pPool);
        m_root.uAttributes = FS::faFolder;
    }

    // Makes one random operation. Three of the twelve outcomes append, so files grow in small
    // pieces between other changes. An operation that finds no suitable node does nothing, and the
    // comparison still runs.
    void Step()
    {
        switch (Pick(12)) {
        case 0:
        case 1: CreateFile(); break;
        case 2:
        case 3:
        case 4: Append(); break;
        case 5: Resize(); break;
        case 6: Rename(); break;
        case 7: Delete(); break;
        case 8: MakeFolder(); break;
        case 9: ChangeAttributes(); break;
        case 10: Reopen(); break;
        default: m_pFS->Flush(); break;
        }
        // A fatal failure inside Compare only leaves Compare, so it has to be passed on here for
        // the run to stop.
        ASSERT_NO_FATAL_FAILURE(Compare(m_root));
    }
    void Reopen()
    {
        m_pFS->Flush();
        // The file system goes before the pool it works on. With both gone, the accounting check
        // and the new pool see only what was stored.
        m_pFS.Reset();
        m_pPool.Reset();
        ASSERT_NO_FATAL_FAILURE(CheckAccounting(m_pFile->m_bytes));
        m_pPool = BAS::OpenBlockPool(m_pFile);
        m_pFS = BAS::CreatePackFS(m_pPool);
        // The results must not depend on the directory cache, so each reopen picks a size from
        // none to ample.
        const uint32_t sizes[] = {0, 1, 2, 512};
        BAS::DynamicCast<BAS::CPackFS>(m_pFS)->SetDirCacheSize(sizes[Pick(4)]);
    }

    // Set by the operations before they act and used in failure messages. Flush and Reopen leave
    // it alone, so after them it still names an earlier operation.
    std::string m_strLast;

private:
    // Gives 0 to uCount - 1, so Pick(12) gives 0 to 11. The count must not be 0, as the upper
    // bound would wrap around.
    uint32_t Pick(uint32_t uCount) { return std::uniform_int_distribution<uint32_t>(0, uCount - 1)(m_random); }

    // A new name as it will be stored.
    std::string Name()
    {
        // Few names, several differing only in case, make collisions frequent. Without regard to
        // case there are just six.
        static const char* names[] = {"a", "A", "b", "Bb", "bB", "c.txt", "C.TXT", "d", "a_longer_name.dat"};
        return Spell(names[Pick(std::size(names))]);
    }
    // The path with letters in random case: the pack must not care.
    std::string Spell(std::string path)
    {
        // Flipping bit 0x20 changes the case of an ASCII letter: 'a' is 0x61 and becomes 0x41,
        // 'A'. Other characters stay, since the flip would turn them into different names.
        for (char& c : path)
            if (std::isalpha(static_cast<unsigned char>(c)) && Pick(2))
                c = char(c ^ 0x20);
        return path;
    }
    // Only the folder part is respelled. The last name is left exactly as given, because it is
    // what a new entry stores and what Compare expects back.
    std::string Join(const Node& folder, const std::string& name)
    {
        const std::string parent = folder.Path();
        return parent.empty() ? name : Spell(parent) + "/" + name;
    }
    void Collect(Node& node, std::vector<Node*>& nodes)
    {
        nodes.push_back(&node);
        for (auto& p : node.children)
            Collect(*p, nodes);
    }
    // Picks evenly among the nodes of the wanted kinds. The root is governed by bRoot alone. The
    // result is null when nothing fits, which cannot happen with bRoot set, so those callers
    // dereference it at once.
    Node* Any(bool bFolders, bool bFiles, bool bRoot)
    {
        std::vector<Node*> all, wanted;
        Collect(m_root, all);
        for (Node* p : all)
            if ((p == &m_root) ? bRoot : (p->IsFolder() ? bFolders : bFiles))
                wanted.push_back(p);
        return wanted.empty() ? nullptr : wanted[Pick(uint32_t(wanted.size()))];
    }
    std::vector<uint8_t> Bytes(uint32_t uCount)
    {
        std::vector<uint8_t> bytes(uCount);
        for (uint8_t& b : bytes)
            b = uint8_t(m_random());
        return bytes;
    }
    void WriteAt(IBlock& block, uint32_t uAt, const std::vector<uint8_t>& bytes)
    {
        block.Write(uAt, bytes.data(), uint32_t(bytes.size()));
    }

    void CreateFile()
    {
        Node& folder = *Any(true, false, true);
        const std::string name = Name();
        const std::string path = Join(folder, name);
        m_strLast = "create " + path;
        Node* pExisting = folder.Find(name);
        // A folder of that name refuses the open. An existing file is emptied and rewritten
        // instead.
        if (pExisting && pExisting->IsFolder()) {
            EXPECT_THROW(m_pFS->Open(path.c_str(), 0x0E), FS::ExAccessDenied) << m_strLast;
            return;
        }
        const std::vector<uint8_t> content = Bytes(Pick(3000));
        RCPtr<IBlock> p = m_pFS->Open(path.c_str(), 0x0E);
        p->SetSize(uint32_t(content.size()));
        WriteAt(*p, 0, content);
        // An overwritten file keeps its place, its attributes and its first spelling: creating "A"
        // over "a" leaves "a" in the listing.
        Node& node = pExisting ? *pExisting : folder.Add(MakeNode(name, 0));
        node.content = content;
    }
    void Append()
    {
        Node* pFile = Any(false, true, false);
        if (!pFile)
            return;
        m_strLast = "append " + pFile->Path();
        RCPtr<IBlock> p = m_pFS->Open(Spell(pFile->Path()).c_str(), 0x03);
        const std::vector<uint8_t> more = Bytes(1 + Pick(1500));
        if (pFile->content.size() + more.size() > kMaxFileSize) {
            // Overwrite in place instead of growing past the limit.
            const uint32_t uAt = Pick(uint32_t(pFile->content.size() - std::min(pFile->content.size(), more.size())) + 1);
            // With 11500 bytes stored and 1000 to write, the sum passes 12000, uAt falls between 0
            // and 10500, and all 1000 bytes fit without growing the file.
            const uint32_t uCount = uint32_t(std::min(more.size(), pFile->content.size() - uAt));
            p->Write(uAt, more.data(), uCount);
            std::copy(more.begin(), more.begin() + uCount, pFile->content.begin() + uAt);
            return;
        }
        const uint32_t uAt = p->GetSize();
        p->SetSize(uAt + uint32_t(more.size()));
        WriteAt(*p, uAt, more);
        pFile->content.insert(pFile->content.end(), more.begin(), more.end());
    }
    void Resize()
    {
        Node* pFile = Any(false, true, false);
        if (!pFile)
            return;
        m_strLast = "resize " + pFile->Path();
        RCPtr<IBlock> p = m_pFS->Open(Spell(pFile->Path()).c_str(), 0x33);
        const uint32_t uOld = uint32_t(pFile->content.size());
        const uint32_t uNew = Pick(kMaxFileSize);
        p->SetSize(uNew);
        pFile->content.resize(uNew);
        // The bytes gained by growing are written at once, so the model makes no assumption about
        // what the pack leaves in them.
        if (uNew > uOld) {
            const std::vector<uint8_t> tail = Bytes(uNew - uOld);
            WriteAt(*p, uOld, tail);
            std::copy(tail.begin(), tail.end(), pFile->content.begin() + uOld);
        }
    }
    void Rename()
    {
        Node* pNode = Any(true, true, false);
        if (!pNode)
            return;
        // The target may be the node itself or a folder below it, which gives the refused moves of
        // a folder into itself.
        Node& target = *Any(true, false, true);
        const std::string name = Name();
        const std::string from = Spell(pNode->Path());
        const std::string to = Join(target, name);
        m_strLast = "rename " + from + " to " + to;
        // The name may be taken by the node being renamed, so changing only the case of a name
        // within its folder is refused as well.
        if (target.Find(name) || (pNode->IsFolder() && pNode->Contains(&target))) {
            EXPECT_THROW(m_pFS->Rename(from.c_str(), to.c_str()), FS::ExAccessDenied) << m_strLast;
            return;
        }
        m_pFS->Rename(from.c_str(), to.c_str());
        // The renamed entry goes to the end of its new folder, even if that is the folder it came
        // from. The paths were built before this, while the node was still in its old place.
        std::unique_ptr<Node> p = pNode->pParent->Take(pNode);
        p->name = name;
        target.Add(std::move(p));
    }
    void Delete()
    {
        Node* pNode = Any(true, true, false);
        if (!pNode)
            return;
        const std::string path = Spell(pNode->Path());
        m_strLast = "delete " + path;
        if (!pNode->children.empty()) {
            EXPECT_THROW(m_pFS->Delete(path.c_str()), FS::ExAccessDenied) << m_strLast;
            return;
        }
        m_pFS->Delete(path.c_str());
        // The returned owner is dropped here, which destroys the node, so pNode must not be used
        // afterwards.
        pNode->pParent->Take(pNode);
    }
    void MakeFolder()
    {
        Node& folder = *Any(true, false, true);
        const std::string name = Name();
        const std::string path = Join(folder, name);
        m_strLast = "mkdir " + path;
        // Only a file of that name is an error. Making a folder that exists succeeds and changes
        // neither its spelling nor its place.
        Node* pExisting = folder.Find(name);
        if (pExisting && !pExisting->IsFolder()) {
            EXPECT_THROW(m_pFS->CreateDir(path.c_str()), FS::ExAccessDenied) << m_strLast;
            return;
        }
        m_pFS->CreateDir(path.c_str());
        if (!pExisting)
            folder.Add(MakeNode(name, FS::faFolder));
    }
    void ChangeAttributes()
    {
        Node* pNode = Any(true, true, false);
        if (!pNode)
            return;
        // The folder bit is left out because changing it is refused.
        const uint32_t bits[] = {0, FS::faReadOnly, FS::faHidden, 0x100};
        const uint32_t uSet = bits[Pick(4)], uClear = bits[Pick(4)];
        m_strLast = "attributes " + pNode->Path();
        m_pFS->SetAttributes(Spell(pNode->Path()).c_str(), uSet, uClear);
        // Clearing wins over setting: 0x100 in both leaves the bit clear. If the outcome equals
        // the old value the entry stays where it is, otherwise it moves to the end.
        const uint32_t uNew = (pNode->uAttributes | uSet) & ~uClear;
        if (uNew == pNode->uAttributes)
            return;
        pNode->uAttributes = uNew;
        Node& parent = *pNode->pParent;
        parent.Add(parent.Take(pNode));
    }

    void Compare(const Node& folder)
    {
        const std::string path = folder.Path();
        size_t i = 0;
        for (RCPtr<FS::IEnum> p = m_pFS->FindFirst(Spell(path).c_str()); p->IsValid(); p->Next(), ++i) {
            // Checked before indexing, so an extra entry in the pack fails the test instead of
            // reading past the model's children.
            ASSERT_LT(i, folder.children.size()) << "after " << m_strLast << " in '" << path << "'";
            const Node& node = *folder.children[i];
            ASSERT_EQ(p->GetName(), node.name) << "after " << m_strLast;
            ASSERT_EQ(p->GetAttributes(), node.uAttributes) << "after " << m_strLast;
            if (node.IsFolder()) {
                Compare(node);
                continue;
            }
            // The size is asked for by path here and taken from the opened block below, so both
            // answers are checked against the model.
            ASSERT_EQ(m_pFS->GetFileSize(Spell(node.Path()).c_str()), node.content.size()) << "after " << m_strLast;
            RCPtr<IBlock> pFile = m_pFS->Open(Spell(node.Path()).c_str(), 0x11);
            std::vector<uint8_t> content(pFile->GetSize());
            pFile->Read(0, content.data(), uint32_t(content.size()));
            ASSERT_TRUE(content == node.content) << node.Path() << " after " << m_strLast;
        }
        // Catches entries missing from the end, which the loop itself would not notice.
        ASSERT_EQ(i, folder.children.size()) << "after " << m_strLast << " in '" << path << "'";
    }

    std::mt19937 m_random;
    // Declared before the pool and the file system, so it is created before them and destroyed
    // after them.
    RCPtr<TestFile> m_pFile{new TestFile};
    RCPtr<IPool> m_pPool;
    RCPtr<IFileSystem> m_pFS;
    Node m_root;
};

TEST(PackModel, RandomOperationsMatchTheModel)
{
    struct Case {
        uint32_t uSeed, uExtents, uSteps;
    };
    // Few extents per block force compaction and relocation often.
    for (Case c : {Case{1, 8, 500}, Case{2, 8, 500}, Case{3, 2, 400}, Case{4, 3, 400}}) {
        SCOPED_TRACE(testing::Message() << "seed " << c.uSeed << ", " << c.uExtents << " extents");
        ModelRun run(c.uSeed, c.uExtents);
        for (uint32_t u = 0; u < c.uSteps; ++u) {
            ASSERT_NO_FATAL_FAILURE(run.Step()) << "step " << u;
            // Failed expectations inside an operation are not fatal. Pack and model may differ
            // from then on, so the run stops at the first one rather than reporting what follows
            // from it.
            if (testing::Test::HasFailure())
                return;
        }
        // A reopen is drawn only about once in twelve steps, so one more makes sure the final
        // state is stored and accounted for.
        ASSERT_NO_FATAL_FAILURE(run.Reopen());
    }
}

} // namespace
