// The handle table against a model of its free lists, its stream form and
// its refusals.
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BAS/Core/crException.h"
#include "BAS/Data/dtIni.h"
#include "tests/TOK/LogCapture.h"
#include "tests/TOK/PersistBytes.h"
#include "TOK/World/geHandle.h"

#include <gtest/gtest.h>

namespace {

using namespace TOK;

// Stand-ins for objects: only their addresses are stored.
GameObject* Fake(int i) { return reinterpret_cast<GameObject*>(static_cast<uintptr_t>(0x10000 + 16 * i)); }

// Gives a test a table of ten slots, four of them asynchronous. Asynchronous indices run from -1
// down to -4 and synchronous ones from 1 up to 5: slot 0 belongs to neither range, so 10 - 4 - 1 =
// 5 remain. A test may call Create again for another size; TearDown then frees that later table.
class HandleTest : public ::testing::Test {
protected:
    void SetUp() override { HandleManager::Create(kPool, kAsync); }
    void TearDown() override { HandleManager::FreeTables(); }

    // AllocAsync returns 0 when no asynchronous slot is free, which becomes the zero handle here.
    // Otherwise the handle joins the index to the slot's present generation, so a later release of
    // the slot makes it stale.
    static Handle Take(GameObject* pObject)
    {
        const int32_t i = g_pHandleManager->AllocAsync(pObject);
        return i ? Handle::Make(i, g_pHandleManager->GetGeneration(i)) : Handle();
    }

    static constexpr int32_t kPool = 10;
    static constexpr int32_t kAsync = 4;
};

// The free slots form a queue. After three takes only -4 is left; freeing -1 appends it, so the
// next takes give -4 and then -1, now with generation 1.
TEST_F(HandleTest, FirstHandlesAndFreedSlotsGoToTheBack)
{
    std::vector<Handle> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(Take(Fake(i)));
    // The index sits above the low 8 bits, which hold the generation, so index -1 with generation
    // 0 reads as -256.
    EXPECT_EQ(static_cast<int32_t>(handles[0].m_value), -1 * 256);
    EXPECT_EQ(static_cast<int32_t>(handles[2].m_value), -3 * 256);
    g_pHandleManager->FreeAsync(-1);
    Handle next = Take(Fake(9));
    EXPECT_EQ(next.Index(), -4);
    Handle stale = handles[0];
    EXPECT_EQ(stale.GetObject(), nullptr);
    EXPECT_EQ(stale.m_value, 0u);
    EXPECT_EQ(Take(Fake(5)).m_value, Handle::Make(-1, 1).m_value);
    EXPECT_FALSE(g_pHandleManager->HasFreeAsync());
    EXPECT_EQ(Take(Fake(6)).m_value, 0u);
    g_pHandleManager->FreeAsync(-2);
    EXPECT_EQ(Take(Fake(7)).Index(), -2);
    // The take refused on the empty queue is not counted: 3 + 1 + 1 + 1 = 6.
    EXPECT_EQ(g_pHandleManager->GetAllocCount(), 6);
}

TEST_F(HandleTest, ResolutionClearsOnlyStaleCopies)
{
    Handle live = Take(Fake(1));
    struct Case {
        Handle handle;
        bool bCleared;
    };
    // With indices from -4 to 5, the second and third rows lie one step outside either end (6 and
    // -5). The fourth has a valid index but generation 1 where the slot has 0. The last matches
    // its slot's generation, so it resolves to null yet keeps its value.
    const Case cases[] = {
        {Handle(), false},
        {Handle::Make(kPool - kAsync, 0), true},
        {Handle::Make(-kAsync - 1, 0), true},
        {Handle::Make(live.Index(), 1), true},
        {Handle::Make(-2, 0), false},  // free slot: no object
    };
    for (const Case& c : cases) {
        Handle h = c.handle;
        EXPECT_EQ(h.GetObject(), nullptr) << c.handle.m_value;
        EXPECT_EQ(h.m_value == 0, c.handle.m_value == 0 || c.bCleared) << c.handle.m_value;
    }
    Handle copy = live;
    EXPECT_EQ(copy.GetObject(), Fake(1));
    EXPECT_EQ(copy.Validate(), -1);
    Handle stale = Handle::Make(-1, 7);
    // Validate gives -1 for the stale handle as it did for the live one; the zeroed value is what
    // tells them apart.
    EXPECT_EQ(stale.Validate(), -1);
    EXPECT_EQ(stale.m_value, 0u);
}

TEST_F(HandleTest, ChurnMatchesTheModel)
{
    HandleManager::Create(40, 20);
    std::mt19937 random(7);
    std::deque<int32_t> freeModel;
    for (int32_t i = -1; i >= -20; --i) freeModel.push_back(i);
    std::map<int32_t, uint8_t> generation;
    std::vector<std::pair<Handle, GameObject*>> live, dead;
    for (int step = 0; step < 5000; ++step) {
        // When the queue is empty all 20 slots are live, and when nothing is live this branch is
        // taken, so the other branch has something to release and its modulo is not by zero.
        if (!freeModel.empty() && (live.empty() || random() % 2)) {
            GameObject* pObject = Fake(step);
            Handle h = Take(pObject);
            ASSERT_EQ(h.Index(), freeModel.front());
            ASSERT_EQ(h.Generation(), generation[h.Index()]);
            freeModel.pop_front();
            live.emplace_back(h, pObject);
        } else {
            const size_t k = random() % live.size();
            auto [h, pObject] = live[k];
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(k));
            g_pHandleManager->FreeAsync(h.Index());
            // The generation moves on release, not on allocation. The model's uint8_t wraps like
            // the 8 bits in the handle.
            ++generation[h.Index()];
            freeModel.push_back(h.Index());
            dead.emplace_back(h, pObject);
        }
    }
    for (auto [h, pObject] : live) EXPECT_EQ(h.GetObject(), pObject);
    // A copy kept across 256 reuses of its slot matches again: generations
    // are 8 bits. Copies from fewer reuses are stale.
    for (auto [h, pObject] : dead) {
        Handle copy = h;
        GameObject* pNow = copy.GetObject();
        if (generation[h.Index()] % 256 != h.Generation()) {
            EXPECT_EQ(pNow, nullptr);
        }
    }
    EXPECT_EQ(g_pHandleManager->GetAsyncCount(), static_cast<int32_t>(live.size()));
}

TEST_F(HandleTest, GenerationsWrapAfter256Releases)
{
    // With a single asynchronous slot, each take must reuse -1, so one release is one step of its
    // generation. After 255 of them it stands at 255, and the next brings it back to 0.
    HandleManager::Create(3, 1);
    Take(Fake(0));
    for (int i = 0; i < 255; ++i) {
        g_pHandleManager->FreeAsync(-1);
        ASSERT_EQ(Take(Fake(i)).Generation(), static_cast<uint8_t>(i + 1));
    }
    g_pHandleManager->FreeAsync(-1);
    EXPECT_EQ(Take(Fake(1)).Generation(), 0);
}

TEST_F(HandleTest, StreamRoundTrip)
{
    for (int i = 0; i < 3; ++i) Take(Fake(i));
    g_pHandleManager->FreeAsync(-2);
    const std::string bytes = SaveBytes([](BAS::IPersistStream& s) { g_pHandleManager->Persist(s); });
    // Counts 2 and 0, the free list -4, -2 with generations 0 and 1, then
    // the five synchronous slots 1..5.
    std::string expected = U32Bytes(2) + U32Bytes(0) + U32Bytes(uint32_t(-4)) + '\0' + U32Bytes(uint32_t(-2)) + '\1';
    for (uint32_t i = 1; i <= 5; ++i) expected += U32Bytes(i) + '\0';
    EXPECT_EQ(bytes, expected);

    // Emptying the table first makes sure the counts and the free order checked below come from
    // the stream.
    g_pHandleManager->Reset();
    LoadBytes(bytes, [](BAS::IPersistStream& s) { g_pHandleManager->Persist(s); });
    EXPECT_EQ(g_pHandleManager->GetAsyncCount(), 2);
    EXPECT_EQ(g_pHandleManager->GetGeneration(-2), 1);
    EXPECT_EQ(Take(Fake(8)).Index(), -4);
    EXPECT_EQ(Take(Fake(9)).m_value, Handle::Make(-2, 1).m_value);
    EXPECT_FALSE(g_pHandleManager->HasFreeAsync());
    // Slots -1 and -3 were in use when saved. They count as taken after loading, which leaves the
    // queue empty after two takes, but their objects are not in the stream.
    EXPECT_EQ(Handle::Make(-1, 0).GetObject(), nullptr);
}

TEST_F(HandleTest, DamagedStreamsResetTheTable)
{
    const std::string syncTail = [] {
        std::string s;
        for (uint32_t i = 1; i <= 5; ++i) s += U32Bytes(i) + '\0';
        return s;
    }();
    // In order: an end after the first count; 5 asynchronous handles where 4 fit; a negative
    // synchronous count; a positive index in the asynchronous list; index -5 below the lowest; -3
    // listed twice; synchronous index 6 above the highest; and an end before the free lists. The
    // valid tail leaves the asynchronous entry as the one fault in its rows.
    const std::string cases[] = {
        U32Bytes(2),
        U32Bytes(5) + U32Bytes(0),
        U32Bytes(0) + U32Bytes(uint32_t(-1)),
        U32Bytes(3) + U32Bytes(0) + U32Bytes(2) + '\0' + syncTail,
        U32Bytes(3) + U32Bytes(0) + U32Bytes(uint32_t(-5)) + '\0' + syncTail,
        U32Bytes(2) + U32Bytes(0) + U32Bytes(uint32_t(-3)) + '\0' + U32Bytes(uint32_t(-3)) + '\0' + syncTail,
        U32Bytes(4) + U32Bytes(4) + U32Bytes(6) + '\0',
        U32Bytes(3) + U32Bytes(0),
    };
    for (const std::string& bytes : cases) {
        // A handle in use beforehand makes the zero count below proof of a reset, and index -1
        // shows the queue back in its first order.
        Take(Fake(1));
        EXPECT_ANY_THROW(LoadBytes(bytes, [](BAS::IPersistStream& s) { g_pHandleManager->Persist(s); }));
        EXPECT_EQ(g_pHandleManager->GetAsyncCount(), 0);
        EXPECT_EQ(Take(Fake(2)).Index(), -1);
        g_pHandleManager->Reset();
    }
}

TEST_F(HandleTest, SerializeHandleKeepsOnlyCurrentHandles)
{
    Handle live = Take(Fake(1));
    Handle stale = Handle::Make(-1, 9);
    Handle outside = Handle::Make(200, 0);
    // Writing changes its argument: the stale handle is stored as zero and also zeroed in the
    // caller.
    const std::string bytes = SaveBytes([&](BAS::IPersistStream& s) {
        SerializeHandle(s, live);
        SerializeHandle(s, stale);
        SerializeHandle(s, outside);
    });
    EXPECT_EQ(bytes, U32Bytes(live.m_value) + U32Bytes(0) + U32Bytes(0));
    EXPECT_EQ(stale.m_value, 0u);

    Handle read[3];
    // Reading takes the generation from the stream into the slot, so slot -3 goes to 42. Index 500
    // is outside the table and gives zero. The value 7 is index 0 with generation 7.
    LoadBytes(U32Bytes(Handle::Make(-3, 42).m_value) + U32Bytes(Handle::Make(500, 3).m_value) + U32Bytes(7),
              [&](BAS::IPersistStream& s) {
                  for (Handle& h : read) SerializeHandle(s, h);
              });
    EXPECT_EQ(read[0].m_value, Handle::Make(-3, 42).m_value);
    EXPECT_EQ(g_pHandleManager->GetGeneration(-3), 42);
    EXPECT_EQ(read[1].m_value, 0u);
    EXPECT_EQ(g_pHandleManager->GetGeneration(0), 7);
}

TEST(HandleManagerCreate, RefusesSizesThatCannotWork)
{
    // The first four pairs leave no asynchronous or no synchronous slot: 10 - 9 - 1 = 0. The last
    // two need indices that do not fit in the signed 24 bits above the generation, whose range is
    // -8388608 to 8388607.
    const std::pair<int32_t, int32_t> cases[] = {{10, 0}, {10, 9}, {5, 5}, {0, 0}, {1 << 25, 4}, {(1 << 24) + 10, 1 << 24}};
    for (auto [iPool, iAsync] : cases) {
        try {
            HandleManager::Create(iPool, iAsync);
            ADD_FAILURE() << iPool << " " << iAsync;
        } catch (const BAS::ExCritical& e) {
            EXPECT_NE(e.GetMessage().find("[HandleManager] PoolSize"), std::string::npos);
            EXPECT_NE(e.GetMessage().find("AsyncHandles"), std::string::npos);
        }
    }
    // This test has no fixture, so no table exists beforehand and a refused Create must leave the
    // pointer null.
    EXPECT_EQ(g_pHandleManager, nullptr);
    BAS::RCPtr<BAS::IIni> pIni = BAS::CreateIni();
    pIni->SetInt("HandleManager", "PoolSize", 12);
    pIni->SetInt("HandleManager", "AsyncHandles", 5);
    HandleManager::CreateFromConfig(*pIni);
    EXPECT_EQ(g_pHandleManager->GetLowestIndex(), -5);
    EXPECT_EQ(g_pHandleManager->GetHighestIndex(), 6);
    HandleManager::FreeTables();
}

} // namespace

namespace {

TEST_F(HandleTest, StatisticsLine)
{
    LogCapture log;
    Take(Fake(1));
    g_pHandleManager->LogStats();
    EXPECT_EQ(log.Take("Allocated"),
              std::vector<std::string>{"[Handle] Allocated sync: 0 (out of 5), Allocated async 1 (out of 4)"});
}

} // namespace
