// The counter's three statistics lines, and which of them restart the count.
#include <gtest/gtest.h>

#include "GFX/Device/gfxRCounter.h"

namespace {

TEST(RCounter, EachKindsLineAndWhetherItRestarts)
{
    struct Case {
        bool bPerFrame, bPerSecond;
        float fSeconds;
        uint32_t uFrames;
        const char* szText;
        // Reading a rate sets the count back to 0, while the plain total keeps its 7.
        int32_t iCountAfter;
    } const cases[] = {
        {false, false, 2.0f, 30, "Evicts: 7\n", 7},
        {true, false, 2.0f, 30, "Evicts: 0.23 per frame\n", 0},
        {true, true, 2.0f, 4, "Evicts: 1.75 per frame\n", 0},
        {false, true, 2.0f, 30, "Evicts: 3.50 per sec\n", 0},
        // An empty period counts as one frame or one second.
        {true, false, 0.0f, 0, "Evicts: 7.00 per frame\n", 0},
        {false, true, 0.0f, 0, "Evicts: 7.00 per sec\n", 0},
    };
    for (const Case& c : cases) {
        GFX::RCounter counter("Evicts", c.bPerFrame, c.bPerSecond);
        // The two adds make 7. Over 30 frames that is 0.2333, printed as 0.23, and over 2 seconds
        // 3.50. With both flags set the frames win: 7 / 4 = 1.75.
        counter.Add(4);
        counter.Add(3);
        std::string text = "before\n";
        EXPECT_EQ(counter.GetText(text, c.fSeconds, c.uFrames), std::string("before\n") + c.szText);
        EXPECT_EQ(counter.GetCount(), c.iCountAfter) << c.szText;
    }
}

TEST(RCounter, ReportsAfterTheOtherSourcesInCreationOrder)
{
    GFX::RCounter first("First", false, false), second("Second", false, false);
    // Created after both counters yet expected first: the order value 900 handed to the base
    // outranks creation order, which then decides between the two counters.
    struct Early : BAS::StatsSender {
        Early() : BAS::StatsSender(900) {}
        std::string& GetText(std::string& s, float, uint32_t) override { return s += "Early\n"; }
    } early;
    std::string text;
    BAS::ForEachStatsSender([&](BAS::StatsSender& sender) {
        // The walk can also meet senders registered elsewhere in the process, so the test picks
        // out its own three by address.
        if (&sender == &first || &sender == &second || &sender == &early)
            sender.GetText(text, 1.0f, 1);
    });
    EXPECT_EQ(text, "Early\nFirst: 0\nSecond: 0\n");
}

} // namespace
