/*
 * Queues calls from a second thread and from inside a running call, and checks that a run
 * executes, in order, just those calls that were queued before it began.
 */
#include "GFX/Device/reDeviceCallQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

TEST(DeviceCallQueue, CallsFromAnotherThreadRunInOrderAtTheNextRunOnly)
{
    GFX::DeviceCallQueue queue;
    std::string strRan;
    std::thread other([&] {
        for (char c : std::string("abc")) queue.Queue([&strRan, c] { strRan += c; });
    });
    other.join();
    EXPECT_TRUE(strRan.empty());
    EXPECT_FALSE(queue.IsEmpty());
    queue.Queue([&] { queue.Queue([&] { strRan += 'z'; }); });
    queue.RunQueued();
    EXPECT_EQ(strRan, "abc") << "a call queued by a queued call waits for the next run";
    queue.RunQueued();
    EXPECT_EQ(strRan, "abcz");
    EXPECT_TRUE(queue.IsEmpty());
}

} // namespace
