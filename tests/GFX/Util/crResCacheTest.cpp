// The resource cache over a loader that counts its loads, in both kinds of
// cache: those that count references and the shader cache's kind, which never drops.
#include <gtest/gtest.h>

#include <set>

#include "GFX/Util/crResCache.h"
#include "tests/TOK/LogCapture.h"

namespace {

// Counts its live instances, so a test can tell a destroyed object from one that was merely let go
// by a pointer.
struct Resource : BAS::CRefCounted {
    explicit Resource(std::string strPath) : m_strPath(std::move(strPath)) { ++s_iLive; }
    ~Resource() override { --s_iLive; }
    std::string m_strPath;
    static inline int s_iLive = 0;
};

class CountingCache : public GFX::ResCache<Resource> {
public:
    explicit CountingCache(bool bCountsReferences) : m_bCounts(bCountsReferences) {}
    // Clear has to run here: once this destructor is done, virtual calls from the base no longer
    // reach this class's ReleaseObject and GetRefCount.
    ~CountingCache() override { Clear(); }
    bool LoadObject(const char* szPath, BAS::RCPtr<Resource>& out, uint32_t) override
    {
        // Counts attempts, failed ones included; the output pointer is set just on success.
        ++m_iLoads;
        if (!m_files.count(szPath)) return false;
        out = new Resource(szPath);
        return true;
    }
    void ReleaseObject(BAS::RCPtr<Resource>& p) override { p = nullptr; }
    uint32_t GetRefCount(const BAS::RCPtr<Resource>& p) override
    {
        // The base class's answer stands for a cache that does not count references.
        return m_bCounts ? uint32_t(p->GetRefCount()) : ResCache::GetRefCount(p);
    }

    bool m_bCounts;
    int m_iLoads = 0;
    std::set<std::string> m_files{"a", "A", "x/y", "x\\y", std::string(400, 'n')};
};

TEST(ResCache, LoadsEachNameOnceAndTellsNamesApartByteForByte)
{
    CountingCache cache(true);
    BAS::RCPtr<Resource> p1 = cache.Get("a"), p2 = cache.Get("a");
    EXPECT_EQ(p1.Get(), p2.Get());
    EXPECT_EQ(cache.m_iLoads, 1);
    EXPECT_NE(cache.Get("A").Get(), p1.Get());
    EXPECT_NE(cache.Get("x/y").Get(), cache.Get("x\\y").Get());
    EXPECT_TRUE(cache.Get(std::string(400, 'n'))) << "names of any length";
    // "a", "A", "x/y", "x\y" and the name of 400 characters: case and kind of slash both matter.
    EXPECT_EQ(cache.GetInsertCounter(), 5u);

    // "x" and "/y" join to "x/y", which is cached already, so the entry count stays at 5.
    cache.SetNamePrefix("x");
    EXPECT_TRUE(cache.Get("/y")) << "the prefix goes first";
    EXPECT_EQ(cache.GetEntryCount(), 5u);
}

// A failure is not remembered: no entry is left for "b", so the next Get asks the loader again and
// finds the file added meanwhile.
TEST(ResCache, AFailedLoadLeavesNothingAndALaterOneWorks)
{
    CountingCache cache(true);
    BAS::RCPtr<Resource> pKept = cache.Get("a");
    EXPECT_FALSE(cache.Find("b", pKept));
    EXPECT_EQ(pKept->m_strPath, "a") << "a failed Find leaves the pointer";
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    cache.m_files.insert("b");
    EXPECT_TRUE(cache.Get("b"));
}

// The object starts with three holders: the cache, p1 and p2. Releasing p1 leaves p2, so the
// object stays cached. Releasing p2 leaves the cache alone, which then drops it, and the next Get
// has to load a second time.
TEST(ResCache, ReleaseDropsAnObjectOnlyWithItsLastOutsideHolder)
{
    CountingCache cache(true);
    BAS::RCPtr<Resource> p1 = cache.Get("a"), p2 = p1;
    cache.Release(p1);
    EXPECT_FALSE(p1);
    EXPECT_EQ(cache.Get("a").Get(), p2.Get());
    EXPECT_EQ(cache.m_iLoads, 1);
    cache.Release(p2);
    EXPECT_EQ(Resource::s_iLive, 0);
    EXPECT_TRUE(cache.Get("a"));
    EXPECT_EQ(cache.m_iLoads, 2);

    BAS::RCPtr<Resource> pStranger = new Resource("s");
    cache.Release(pStranger);
    EXPECT_TRUE(pStranger) << "not the cache's: left alone";
}

TEST(ResCache, ClearReportsObjectsHeldElsewhereAndLeavesThemUsable)
{
    LogCapture log;
    CountingCache cache(true);
    BAS::RCPtr<Resource> pHeld = cache.Get("a");
    // The returned pointer dies with this statement, so "A" is held by the cache alone and Clear
    // has nothing to report for it.
    cache.Get("A");
    cache.Clear();
    EXPECT_EQ(log.Take("ResCache: object with ref count > 1 - 'a'").size(), 1u);
    EXPECT_EQ(log.Take("ResCache:").size(), 0u);
    EXPECT_EQ(pHeld->m_strPath, "a");
    EXPECT_NE(cache.Get("a").Get(), pHeld.Get()) << "a second, separate object";
}

// Release empties the caller's pointer but keeps the entry, even when that was the last outside
// holder, so the same address comes back. Clear stays silent about pHeld although it still holds
// the object.
TEST(ResCache, ACacheThatCountsNothingNeverDropsAndNeverReports)
{
    LogCapture log;
    CountingCache cache(false);
    BAS::RCPtr<Resource> p = cache.Get("a");
    Resource* pObject = p.Get();
    cache.Release(p);
    EXPECT_FALSE(p);
    EXPECT_EQ(cache.Get("a").Get(), pObject);
    BAS::RCPtr<Resource> pHeld = cache.Get("a");
    cache.Clear();
    EXPECT_TRUE(log.Take("ResCache:").empty());
}

} // namespace
