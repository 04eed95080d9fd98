/*
 * Throws exceptions through nested frames, from two threads and across the file-system family, and
 * checks what the handlers receive. A throw site is recorded first and read when the exception is
 * built, so the tests put other throws and other threads between the steps to prove that an
 * exception keeps its own file and line.
 */
#include "BAS/Core/crException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "BAS/Files/fsException.h"

namespace {

int g_iSiteLine = 0;

[[noreturn]] void ThrowDeep(int iDepth)
{
    if (iDepth > 0)
        ThrowDeep(iDepth - 1);
    // Names the line of the throw just below, so the two statements must stay on adjacent lines.
    g_iSiteLine = __LINE__ + 1;
    BAS_THROW(BAS::ExCritical, "disk on fire");
}

void ThrowAndSwallowOthers()
{
    for (int i = 0; i < 3; ++i) {
        try {
            BAS_THROW(BAS::FS::ExDiskFull);
        } catch (const BAS::Exception&) {
        }
    }
}

TEST(Exception, CarriesItsThrowSiteThroughFramesAndLaterThrows)
{
    try {
        try {
            ThrowDeep(5);
        } catch (const BAS::Exception&) {
            // Three further throws record new sites while the first exception is still being
            // handled. The rethrown one must still report the site from ThrowDeep.
            ThrowAndSwallowOthers();
            BAS_RETHROW();
        }
        FAIL() << "nothing thrown";
    } catch (const BAS::ExCritical& ex) {
        EXPECT_STREQ(ex.GetFile(), "tests/BAS/Core/crExceptionTest");
        EXPECT_EQ(ex.GetLine(), g_iSiteLine);
        EXPECT_EQ(ex.GetMessage(), "disk on fire");

        const BAS::ExCritical copy(ex);
        EXPECT_EQ(copy.GetFile(), ex.GetFile());
        EXPECT_EQ(copy.GetLine(), ex.GetLine());
        EXPECT_EQ(copy.GetMessage(), ex.GetMessage());
    }
}

TEST(Exception, ThreadsKeepTheirOwnSites)
{
    // Each thread sets a site and builds its exception later; a site set by
    // the other thread in between must not leak into it.
    auto throwAt = [](int iLine) {
        BAS::SetThrowSite("other", iLine);
        // Gives the other thread a chance to record its site between this thread's two steps. The
        // interleaving is down to chance, hence the 200 rounds below.
        std::this_thread::yield();
        return BAS::Exception().GetLine();
    };
    int iFirst = 0, iSecond = 0;
    for (int i = 0; i < 200; ++i) {
        std::thread a([&] { iFirst = throwAt(1); });
        std::thread b([&] { iSecond = throwAt(2); });
        a.join();
        b.join();
        ASSERT_EQ(iFirst, 1);
        ASSERT_EQ(iSecond, 2);
    }
}

TEST(Exception, FileSystemFamilyIsCaughtByItsBases)
{
    bool bCaught[4] = {};
    try { BAS_THROW(BAS::FS::ExVolumeNotFound); } catch (const BAS::FS::ExPathNotFound&) { bCaught[0] = true; }
    try { BAS_THROW(BAS::FS::ExVolumeNotFound); } catch (const BAS::FS::ExNotFound&) { bCaught[1] = true; }
    try { BAS_THROW(BAS::FS::ExVolumeNotFound); } catch (const BAS::FS::Exception&) { bCaught[2] = true; }
    // Handlers are tried in order. If the path handler wrongly took this exception, its empty body
    // would leave the flag false and the loop below would fail.
    try { BAS_THROW(BAS::FS::ExFileNotFound); } catch (const BAS::FS::ExPathNotFound&) { } catch (const BAS::Exception&) { bCaught[3] = true; }
    for (bool b : bCaught)
        EXPECT_TRUE(b);
}

} // namespace
