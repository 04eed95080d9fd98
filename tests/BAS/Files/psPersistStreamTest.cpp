// Persist streams: the exact bytes of values and object references, back
// references and cycles, and refusal of every truncated or corrupted input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "tests/LeakCheck.h"

using namespace BAS;

namespace {

using Bytes = std::vector<uint8_t>;

// The tests' plain objects live in an arena: those a test makes, and those
// a load made once it has succeeded (a failed load's go with its stream).
std::vector<std::unique_ptr<IPersistent>>& Arena()
{
    // Node links do not own their targets, so this flat list can free shared and cyclic graphs
    // with each object deleted once.
    static std::vector<std::unique_ptr<IPersistent>> s_arena;
    return s_arena;
}

// 'gobj'-coded node: its Persist hands the stream two links and a 16-bit field.
struct Node : IPersistent {
    static constexpr uint32_t kCode = PersistCode("gobj");
    Node* pFirst = nullptr;
    Node* pSecond = nullptr;
    int16_t value = 0;
    // Raised by saving and by loading. A loaded node is a new object, so 1 there means that its
    // fields were read a single time.
    int persistCalls = 0;

    void Persist(IPersistStream& s) override
    {
        ++persistCalls;
        // The order is the format: a linked object seen for the first time is written in full
        // right here, so a node's value follows everything below its links.
        PersistObjectAs(s, pFirst);
        PersistObjectAs(s, pSecond);
        s.Persist(value);
    }
    uint32_t GetPersistId() override { return kCode; }
};

Node* NewNode(int16_t value = 0)
{
    auto* pNode = new Node;
    pNode->value = value;
    // The arena owns the node from here on; callers must not delete it.
    Arena().emplace_back(pNode);
    return pNode;
}

// Every value kind once, for the exact byte layout.
struct Values : IPersistent {
    float f = 1.0f;
    int32_t i32 = -2;
    int16_t i16 = -3;
    int8_t i8 = -4;
    uint32_t u32 = 0x01020304;
    uint16_t u16 = 0xBEEF;
    uint8_t u8 = 7;
    bool b = true;
    // Has no terminating zero, so it must be compared by length.
    char raw[3] = {'a', 'b', 'c'};

    void Persist(IPersistStream& s) override
    {
        s.Tag("Values");
        // 22 bytes in this order: 11 on this line, 8 on the next and 3 raw ones. The test of
        // encodings depends on these positions.
        s.Persist(f), s.Persist(i32), s.Persist(i16), s.Persist(i8);
        s.Persist(u32), s.Persist(u16), s.Persist(u8), s.Persist(b);
        s.PersistBytes(raw, 3);
    }
    uint32_t GetPersistId() override { return PersistCode("vals"); }
};

struct Counted : IPersistentRC, CRefCounted {
    static constexpr uint32_t kCode = PersistCode("rcnt");
    // A counted link, so it goes through PersistRefAs, which numbers its objects apart from the
    // plain ones.
    RCPtr<Counted> pNext;
    uint8_t value = 0;
    void Persist(IPersistStream& s) override
    {
        PersistRefAs(s, pNext);
        s.Persist(value);
    }
    uint32_t GetPersistId() override { return kCode; }
};

// A second plain class, to be found where a Node is expected.
struct Other : IPersistent {
    // Reads and writes nothing; in a stream the object is its class code alone.
    void Persist(IPersistStream&) override {}
    uint32_t GetPersistId() override { return PersistCode("othr"); }
};

// A link that owns one object and shares another, as a parent shares a
// child with a map; it logs its destruction and the links it forgets.
std::vector<std::string> s_linkLog;
// Must be back at 0 after each ownership test: above 0 means a leak, below 0 a double delete.
int s_iLinksAlive = 0;
struct Link : IPersistent {
    static constexpr uint32_t kCode = PersistCode("link");
    int8_t id = 0;
    Link* pOwned = nullptr;
    Link* pShared = nullptr;

    Link() { ++s_iLinksAlive; }
    ~Link() override
    {
        --s_iLinksAlive;
        // Logged before the deletes, so an owner appears ahead of what it owns.
        s_linkLog.push_back("~" + std::to_string(id));
        delete pOwned;
        // A finished link deletes its shared object too. That is right only while nobody else
        // does, hence ForgetReadLinks for objects the stream destroys itself.
        delete pShared;
    }
    void Persist(IPersistStream& s) override
    {
        s.Persist(id);
        PersistOwnedAs(s, pOwned);
        PersistObjectAs(s, pShared);
        // Tells the stream that this link now answers for the object too, so after a successful
        // read only the root is left to be taken.
        s.ShareObject(pShared);
        // A closing byte after both links. Cutting it off makes a read fail at a point where the
        // owned and shared objects already exist.
        uint8_t end = 0;
        s.Persist(end);
    }
    uint32_t GetPersistId() override { return kCode; }
    void ForgetReadLinks() override
    {
        s_linkLog.push_back("forget " + std::to_string(id));
        // Only the shared link is dropped, since the stream deletes that object itself. pOwned
        // stays, because an owned object goes with its owner.
        pShared = nullptr;
    }
};

// These run during static initialization, before any test. Each code must equal the class's
// GetPersistId, or a saved object could not be created again on loading.
const PersistRegistration s_nodeReg(Node::kCode, []() -> IPersistent* { return new Node; });
const PersistRegistration s_valuesReg(PersistCode("vals"), []() -> IPersistent* { return new Values; });
const PersistRegistration s_otherReg(PersistCode("othr"), []() -> IPersistent* { return new Other; });
const PersistRegistration s_linkReg(Link::kCode, []() -> IPersistent* { return new Link; });
// The lambda is called on the spot; the bool exists only to give the call a place at namespace
// scope. Counted classes fill an RCPtr instead of returning a raw pointer.
const bool s_countedReg = [] {
    GetPersistFactory()->RegisterRef(Counted::kCode, [](RCPtr<IPersistentRC>& out) { out = new Counted; });
    return true;
}();

Bytes BytesOf(const RCPtr<IBlock>& block)
{
    Bytes bytes(block->GetSize());
    block->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
}

RCPtr<IBlock> BlockOf(const Bytes& bytes)
{
    RCPtr<IBlock> block = CreateMemBlock(256);
    // The block must end where the bytes end, since the truncation tests rely on the reader
    // running out there.
    block->SetSize(static_cast<uint32_t>(bytes.size()));
    block->Write(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return block;
}

Bytes SaveRoot(IPersistent* root)
{
    RCPtr<IBlock> block = CreateMemBlock(256);
    // Mode 1 writes and mode 0 reads. The stream is a temporary, gone before the block is read
    // back.
    CreatePersistStream(1, block)->PersistObject(root);
    return BytesOf(block);
}

// The stream's objects, taken into the arena.
void TakeAll(IPersistStream& in)
{
    // Taking an object does not remove it from the numbering, so the index moves on by one each
    // time until null marks the end.
    for (uint32_t i = 0; IPersistent* pObject = in.GetObjectRead(i); ++i) {
        // Ownership has to leave the stream before the arena takes it, or both would delete the
        // object.
        in.TakeObject(pObject);
        Arena().emplace_back(pObject);
    }
}

Node* LoadNode(const Bytes& bytes)
{
    Node* root = nullptr;
    RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(bytes));
    PersistObjectAs(*in, root);
    // Not reached when the read throws; the stream then goes out of scope and destroys the objects
    // it had made.
    TakeAll(*in);
    return root;
}

class PersistStream : public ::testing::Test {
protected:
    void TearDown() override { Arena().clear(); }
};

} // namespace

TEST_F(PersistStream, SelfReferenceNullAndFieldBytes)
{
    Node* a = NewNode(5);
    a->pFirst = a;
    const Bytes bytes = SaveRoot(a);
    // 18 bytes: the class code with its low byte first, the back tag with number 0, the null tag
    // and the value 5. The node can refer to itself because it gets its number before its own
    // Persist runs.
    EXPECT_EQ(bytes, (Bytes{0x6A, 0x62, 0x6F, 0x67, 0x61, 0x63, 0x73, 0x65, 0, 0, 0, 0, 0x61, 0x76, 0x6E, 0x69, 0x05, 0x00}));

    Node* loaded = LoadNode(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, a);
    EXPECT_EQ(loaded->pFirst, loaded);
    EXPECT_EQ(loaded->pSecond, nullptr);
    EXPECT_EQ(loaded->value, 5);
    EXPECT_EQ(loaded->persistCalls, 1);
}

TEST_F(PersistStream, ValueEncodings)
{
    // May live on the stack: a writing stream does not take ownership of what it saves.
    Values v;
    const Bytes bytes = SaveRoot(&v);
    // Little-endian throughout: -2 becomes FE FF FF FF, and 1.0f, which is 0x3F800000, becomes 00
    // 00 80 3F.
    EXPECT_EQ(bytes, (Bytes{'s', 'l', 'a', 'v', 0x00, 0x00, 0x80, 0x3F, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFC,
                            0x04, 0x03, 0x02, 0x01, 0xEF, 0xBE, 0x07, 0x01, 'a', 'b', 'c'}));
    Bytes changed = bytes;
    // Index 22 is the 4-byte class code plus the 18 bytes of values ahead of the boolean. Loading
    // must turn the 2 into true.
    changed[22] = 2;  // a boolean stored as 2
    RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(changed));
    std::unique_ptr<IPersistent> back(in->PersistObject(nullptr));
    // Until this call both the stream and the unique_ptr would delete the object.
    in->TakeObject(back.get());
    const Values& w = dynamic_cast<Values&>(*back);
    EXPECT_EQ(w.f, 1.0f);
    EXPECT_EQ(w.i32, -2);
    EXPECT_EQ(w.i16, -3);
    EXPECT_EQ(w.i8, -4);
    EXPECT_EQ(w.u32, 0x01020304u);
    EXPECT_EQ(w.u16, 0xBEEF);
    EXPECT_EQ(w.u8, 7);
    EXPECT_TRUE(w.b);
    EXPECT_EQ(std::memcmp(w.raw, "abc", 3), 0);
}

TEST_F(PersistStream, SharedObjectsAreWrittenOnce)
{
    Node* root = NewNode(1);
    Node* shared = NewNode(2);
    root->pFirst = shared;
    root->pSecond = shared;
    shared->pFirst = root;  // a cycle back to the object being written
    // Objects are numbered as they are first met: root is 0, shared is 1. The second link to
    // shared therefore costs 8 bytes instead of a second copy, 32 bytes in all.
    const Bytes bytes = SaveRoot(root);
    // root code, shared code, back to root (0), null, field 2, back to shared (1), field 1
    EXPECT_EQ(bytes.size(), 4u + 4 + 8 + 4 + 2 + 8 + 2);

    Node* loaded = LoadNode(bytes);
    ASSERT_NE(loaded->pFirst, nullptr);
    EXPECT_EQ(loaded->pFirst, loaded->pSecond);
    EXPECT_EQ(loaded->pFirst->pFirst, loaded);
    EXPECT_EQ(loaded->pFirst->persistCalls, 1);
    EXPECT_EQ(loaded->pFirst->value, 2);
}

TEST_F(PersistStream, CountedObjectsNumberOnTheirOwn)
{
    RCPtr<Counted> c(new Counted);
    c->value = 9;
    RCPtr<IBlock> block = CreateMemBlock(256);
    {
        RCPtr<IPersistStream> out = CreatePersistStream(1, block);
        EXPECT_TRUE(out->IsWriting());
        Node* n = NewNode(3);
        // n becomes object 0 and c becomes reference 0. With one common count c would be number 1,
        // and the search for refBack below would fail.
        out->PersistObject(n);
        PersistRefAs(*out, c);
        PersistRefAs(*out, c);
        out->PersistObject(n);
    }
    const Bytes bytes = BytesOf(block);
    const Bytes refBack = {0x72, 0x63, 0x73, 0x65, 0, 0, 0, 0};  // escr, number 0
    EXPECT_TRUE(std::search(bytes.begin(), bytes.end(), refBack.begin(), refBack.end()) != bytes.end());
    const Bytes objBack = {0x61, 0x63, 0x73, 0x65, 0, 0, 0, 0};  // esca, number 0
    // The second write of n comes last, so its back reference must be the final 8 bytes.
    EXPECT_TRUE(std::equal(objBack.begin(), objBack.end(), bytes.end() - 8));

    RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(bytes));
    EXPECT_FALSE(in->IsWriting());
    Node* n = nullptr;
    RCPtr<Counted> first, second;
    // Nothing in the calls names a position, so reading must ask for the same kinds in the same
    // order as they were written.
    PersistObjectAs(*in, n);
    PersistRefAs(*in, first);
    PersistRefAs(*in, second);
    Node* again = nullptr;
    PersistObjectAs(*in, again);
    EXPECT_EQ(again, n);
    // Takes the plain objects only; the counted one is kept alive by its references.
    TakeAll(*in);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->value, 9);
    EXPECT_EQ(first->GetRefCount(), 3);  // two here, one held by the stream
    in = nullptr;
    EXPECT_EQ(first->GetRefCount(), 2);
}

TEST_F(PersistStream, ModesAndTags)
{
    EXPECT_THROW(CreatePersistStream(2, CreateMemBlock(256)), Persist::Exception);
    RCPtr<IBlock> block = CreateMemBlock(256);
    CreatePersistStream(1, block)->Tag("nothing");
    // A tag leaves no bytes behind, so adding one does not change the format.
    EXPECT_EQ(block->GetSize(), 0u);
    // A class registered under a reserved tag could not be told from a null link in the bytes, so
    // it is refused.
    EXPECT_THROW(GetPersistFactory()->Register(Persist::kNullTag, []() -> IPersistent* { return nullptr; }),
                 Persist::Exception);
    // Create answers null for reserved and unregistered codes alike; it is left to the caller to
    // refuse the input.
    EXPECT_EQ(GetPersistFactory()->Create(Persist::kObjectBackTag), nullptr);
    EXPECT_EQ(GetPersistFactory()->Create(PersistCode("none")), nullptr);
}

TEST_F(PersistStream, BytesUpToWriteAllAndReadWhatIsLeft)
{
    RCPtr<IBlock> block = CreateMemBlock(256);
    char text[] = "abcdefg";
    EXPECT_EQ(CreatePersistStream(1, block)->PersistBytesUpTo(text, 7), 7u);
    EXPECT_EQ(BytesOf(block), (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g'}));

    RCPtr<IPersistStream> in = CreatePersistStream(0, block);
    char read[16] = {};
    in->PersistBytes(read, 2);
    // Asks for 16 with 5 bytes left and gets those 5. The array was zeroed, so the text is
    // terminated for the comparison.
    EXPECT_EQ(in->PersistBytesUpTo(read + 2, 16), 5u);
    EXPECT_STREQ(read, "abcdefg");
    // At the end of the data PersistBytesUpTo returns 0, while PersistBytes, which needs its full
    // count, throws.
    EXPECT_EQ(in->PersistBytesUpTo(read, 16), 0u);
    EXPECT_THROW(in->PersistBytes(read, 1), Persist::Exception);
}

TEST_F(PersistStream, EveryTruncationIsRefused)
{
    Node* root = NewNode(1);
    root->pFirst = NewNode(2);
    root->pSecond = NewNode(3);
    // The last node links back to both earlier ones, so the cuts also fall inside back tags and
    // their numbers.
    root->pSecond->pFirst = root->pFirst;
    root->pSecond->pSecond = root;
    const Bytes bytes = SaveRoot(root);
    // The whole input loads, so a refusal below is due to the cut alone. The 42 bytes give cuts of
    // 0 to 41 bytes, the empty input included.
    ASSERT_NE(LoadNode(bytes), nullptr);
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_THROW(LoadNode(Bytes(bytes.begin(), bytes.begin() + cut)), Persist::Exception) << cut;
    // Many cuts come after some nodes were made; those must have been destroyed with their stream.
    EXPECT_FALSE(LeaksFound());
}

TEST_F(PersistStream, CorruptionsAreRefused)
{
    auto word = [](uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; };
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes all;
        for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // What follows a node's code when it has no links: two null tags and a zero value, 10 bytes.
    const Bytes noLinks = join({word(Persist::kNullTag), word(Persist::kNullTag), {0, 0}});
    // In the case numbered as the count, the node itself is object 0, so number 1 is the first
    // that does not exist yet.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"unknown class", join({word(PersistCode("nope")), noLinks})},
        {"reserved tag as class", join({word(Persist::kRefBackTag), noLinks})},
        {"back reference to itself before it exists", join({word(Persist::kObjectBackTag), word(0)})},
        {"back reference numbered as the count",
         join({word(Node::kCode), word(Persist::kObjectBackTag), word(1), word(Persist::kNullTag), {0, 0}})},
        {"object of another class", join({word(PersistCode("othr"))})},
        {"link to another class", join({word(Node::kCode), word(PersistCode("othr")), word(Persist::kNullTag), {0, 0}})},
    };
    for (const auto& c : cases) EXPECT_THROW(LoadNode(c.bytes), Persist::Exception) << c.name;
    EXPECT_FALSE(LeaksFound());

    // A back reference past the objects read so far: three read, number 3.
    const Bytes three = join({word(Node::kCode), word(Node::kCode), noLinks, word(Node::kCode), noLinks, {0, 0}});
    // Proves the prefix good by itself: a root with two children, numbered 0, 1 and 2. The refusal
    // below then comes from number 3.
    ASSERT_NE(LoadNode(three), nullptr);
    RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(join({three, word(Persist::kObjectBackTag), word(3)})));
    Node* n = nullptr;
    PersistObjectAs(*in, n);
    EXPECT_THROW(PersistObjectAs(*in, n), Persist::Exception);
    // The first read had succeeded, so its three nodes can still be taken after the second one
    // throws.
    TakeAll(*in);

    // No counted object has been read at all, so even number 0 is out of range.
    RCPtr<IPersistStream> counted = CreatePersistStream(0, BlockOf(join({word(Persist::kRefBackTag), word(0)})));
    RCPtr<Counted> c;
    EXPECT_THROW(PersistRefAs(*counted, c), Persist::Exception);
}

TEST_F(PersistStream, NestingIsBoundedBothWays)
{
    // A chain through first links, as deep as the bound allows, round-trips.
    auto chain = [](uint32_t depth) {
        Node* root = NewNode();
        Node* node = root;
        // Evaluated from right to left: make a node, hang it on the current one, step to it.
        // Starting at 1 counts the root, so depth is the number of nodes.
        for (uint32_t i = 1; i < depth; ++i) node = node->pFirst = NewNode();
        return root;
    };
    const Bytes deepest = SaveRoot(chain(Persist::kMaxNesting));
    EXPECT_NE(LoadNode(deepest), nullptr);

    // The bound holds on saving too, so a graph that could not be loaded again is not written.
    EXPECT_THROW(SaveRoot(chain(Persist::kMaxNesting + 1)), Persist::Exception);

    // The same chain one deeper, written by hand: each node opens the next.
    Bytes crafted;
    auto put = [&](uint32_t v) { crafted.insert(crafted.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); };
    // The <= puts one code more than the bound allows.
    for (uint32_t i = 0; i <= Persist::kMaxNesting; ++i) put(Node::kCode);
    EXPECT_THROW(LoadNode(crafted), Persist::Exception);
}

TEST_F(PersistStream, ObjectNumbersCanBeAskedInBothDirections)
{
    Node* root = NewNode(1);
    Node* second = NewNode(2);
    Node* unwritten = NewNode(3);
    root->pFirst = second;
    RCPtr<IBlock> block = CreateMemBlock(256);
    RCPtr<IPersistStream> out = CreatePersistStream(1, block);
    // Set to a number no object here has, so the checks for 0 and 1 show that the call filled it
    // in.
    uint32_t uIndex = 99;
    // Objects get their numbers by being written, so even the root is unknown before that.
    EXPECT_FALSE(out->FindObjectIndex(root, uIndex));
    out->PersistObject(root);
    ASSERT_TRUE(out->FindObjectIndex(root, uIndex));
    EXPECT_EQ(uIndex, 0u);
    ASSERT_TRUE(out->FindObjectIndex(second, uIndex));
    EXPECT_EQ(uIndex, 1u);
    EXPECT_FALSE(out->FindObjectIndex(unwritten, uIndex));
    EXPECT_EQ(out->GetObjectRead(0), nullptr);

    RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(BytesOf(block)));
    EXPECT_EQ(in->GetObjectRead(0), nullptr);
    Node* loaded = nullptr;
    PersistObjectAs(*in, loaded);
    TakeAll(*in);
    ASSERT_NE(loaded, nullptr);
    // Still answered after TakeAll: taking an object changes its owner, not its number.
    EXPECT_EQ(in->GetObjectRead(0), loaded);
    EXPECT_EQ(in->GetObjectRead(1), loaded->pFirst);
    EXPECT_EQ(in->GetObjectRead(2), nullptr);
    EXPECT_EQ(in->GetObjectRead(0xFFFFFFFFu), nullptr);
    // The search by object belongs to writing. A reading stream answers false even for an object
    // it has read itself.
    EXPECT_FALSE(in->FindObjectIndex(loaded, uIndex));
}

namespace {

Bytes Word(uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A link's bytes: its code, id, owned and shared references, end byte.
Bytes LinkBytes(int8_t id, const Bytes& owned, const Bytes& shared)
{
    // The smallest link, with both references null, takes 4 + 1 + 4 + 4 + 1 = 14 bytes.
    return Join({Word(Link::kCode), {uint8_t(id)}, owned, shared, {0}});
}

const Bytes kNull = Word(Persist::kNullTag);
// Needs at least one byte. On a link's bytes it removes the end byte of the outermost link,
// leaving all nested ones whole.
Bytes Cut(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.end() - 1); }
// n counts from 0 in the order the class codes stand in the bytes, whereas the ids in these tests
// start at 1: Back(1) is the link with id 2.
Bytes Back(uint32_t n) { return Join({Word(Persist::kObjectBackTag), Word(n)}); }

class PersistOwnership : public ::testing::Test {
protected:
    // The log is shared by all tests in the process, so each one starts by emptying it.
    void SetUp() override { s_linkLog.clear(); }
    void TearDown() override { EXPECT_EQ(s_iLinksAlive, 0); }

    // Reads a root link and takes it; null when the read is refused.
    static std::unique_ptr<Link> Load(const Bytes& bytes)
    {
        RCPtr<IPersistStream> in = CreatePersistStream(0, BlockOf(bytes));
        Link* pRoot = nullptr;
        try {
            PersistObjectAs(*in, pRoot);
            EXPECT_EQ(in->GetOwnedCount(), 1u) << "only the root waits for its taker";
            // Comes after the count is checked. If the read throws, the stream keeps the objects
            // and destroys them on the way out of Load, so the log is complete when the caller
            // looks.
            in->TakeObject(pRoot);
        } catch (const Persist::Exception&) {
            return nullptr;
        }
        EXPECT_EQ(in->GetOwnedCount(), 0u);
        return std::unique_ptr<Link>(pRoot);
    }
};

} // namespace

TEST_F(PersistOwnership, AFailedReadDestroysWhatNobodyTookLastMadeFirst)
{
    // 1 owns 2 and shares 3; the end byte of 1 is cut off.
    const Bytes whole = LinkBytes(1, LinkBytes(2, kNull, kNull), LinkBytes(3, kNull, kNull));
    std::unique_ptr<Link> pWhole = Load(whole);
    ASSERT_NE(pWhole, nullptr);
    EXPECT_EQ(pWhole->pOwned->id, 2);
    EXPECT_EQ(pWhole->pShared->id, 3);
    // A successful read neither forgets links nor destroys anything.
    EXPECT_TRUE(s_linkLog.empty());
    pWhole.reset();
    // Deleting the whole tree has just logged its three destructors, which must not mix with those
    // of the failed read.
    s_linkLog.clear();

    // The links are forgotten in the order made. Then 3, made last, is deleted, and 1 takes 2
    // along. Had 1 kept its link to 3, it would delete 3 again.
    EXPECT_EQ(Load(Cut(whole)), nullptr);
    // Every object forgets its links first; 2 goes with its owner.
    EXPECT_EQ(s_linkLog, (std::vector<std::string>{"forget 1", "forget 2", "forget 3", "~3", "~1", "~2"}));
}

TEST_F(PersistOwnership, TwoOwnersOrAnOwnedAncestorAreRefusedAndASharedAncestorStaysTheStreams)
{
    // In the first case link 2 is owned by 1 and then claimed by 3 through Back(1). In the last, 2
    // shares its own ancestor 1, so the stream must delete both, each once.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"owned twice", LinkBytes(1, LinkBytes(2, kNull, kNull), LinkBytes(3, Back(1), kNull))},
        {"owned by itself", LinkBytes(1, Back(0), kNull)},
        {"owning its parent", LinkBytes(1, LinkBytes(2, Back(0), kNull), kNull)},
        {"a node where a link is owned", LinkBytes(1, Join({Word(Node::kCode), kNull, kNull, {0, 0}}), kNull)},
        {"a node where a link is shared", LinkBytes(1, kNull, Join({Word(Node::kCode), kNull, kNull, {0, 0}}))},
        {"cut after sharing its sharer", Cut(LinkBytes(1, kNull, LinkBytes(2, kNull, Back(0))))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.bytes), nullptr) << c.name;
        // Checked after each case, so a leak or a double delete is reported under the name of the
        // input that caused it.
        EXPECT_EQ(s_iLinksAlive, 0) << c.name;
    }
}
