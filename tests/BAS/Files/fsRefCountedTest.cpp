/*
 * Checks that reference counts stay exact across threads and that the last release destroys the
 * object on its own thread while the global lock is held. Watched records both facts in static
 * members, because the object itself is gone when a test looks; GlobalLock installs the lock and
 * removes it again.
 */
#include "BAS/Files/fsRefCounted.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Notes, when destroyed, on which thread that happened and whether another
// thread could have entered the global lock at that moment.
struct Watched : BAS::CFSRefCounted {
    ~Watched() override
    {
        m_destroyedOn = std::this_thread::get_id();
        BAS::CriticalSection* pLock = BAS::GetGlobalFSLock();
        if (pLock) {
            // The probe needs a thread of its own, since the question is whether others are kept
            // out, not the destroying thread.
            std::thread probe([&] {
                m_bOthersLockedOut = !pLock->TryEnter();
                if (!m_bOthersLockedOut)
                    pLock->Leave();
            });
            probe.join();
        }
    }
    static inline std::thread::id m_destroyedOn;
    static inline bool m_bOthersLockedOut = false;
};

// Installs a global lock for the test's duration.
struct GlobalLock {
    GlobalLock() { BAS::SetGlobalFSLock(&m_lock); }
    ~GlobalLock() { BAS::SetGlobalFSLock(nullptr); }
    BAS::CriticalSection m_lock;
};

TEST(FSRefCounted, LastReleaseDestroysOnItsThreadInsideTheLock)
{
    GlobalLock installed;
    BAS::RCPtr<Watched> p(new Watched);
    Watched::m_bOthersLockedOut = false;
    std::thread::id reader;
    std::thread worker([&] {
        reader = std::this_thread::get_id();
        // Moving empties p, so the worker holds the only reference and destroys the object when
        // the lambda ends.
        BAS::RCPtr<Watched> mine = std::move(p);
    });
    worker.join();
    EXPECT_EQ(Watched::m_destroyedOn, reader);
    EXPECT_TRUE(Watched::m_bOthersLockedOut);
}

TEST(FSRefCounted, CountsStayExactAcrossThreads)
{
    GlobalLock installed;
    BAS::RCPtr<Watched> p(new Watched);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&p] {
            for (int i = 0; i < 5000; ++i)
                BAS::RCPtr<Watched> copy(p);
        });
    }
    for (std::thread& th : threads)
        th.join();
    // The 4 * 5000 copies have each added and dropped one reference, so only p's is left.
    EXPECT_EQ(p->GetRefCount(), 1);
}

TEST(FSRefCounted, CountsWithoutALockWhenNoneIsInstalled)
{
    ASSERT_EQ(BAS::GetGlobalFSLock(), nullptr);
    BAS::RCPtr<Watched> p(new Watched);
    BAS::RCPtr<Watched> q(p);
    EXPECT_EQ(p->GetRefCount(), 2);
    q.Reset();
    p.Reset();
    EXPECT_EQ(Watched::m_destroyedOn, std::this_thread::get_id());
}

} // namespace
