#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BAS/Core/crStatsSender.h"

namespace {

class NamedSender : public BAS::StatsSender {
public:
    NamedSender(int32_t iOrder, std::string strName) : StatsSender(iOrder), m_strName(std::move(strName)) {}
    std::string& GetText(std::string& strText, float, uint32_t) override { return strText = m_strName; }

private:
    std::string m_strName;
};

std::vector<std::string> Listed()
{
    std::vector<std::string> names;
    BAS::ForEachStatsSender([&](BAS::StatsSender& sender) {
        std::string strText;
        names.push_back(sender.GetText(strText, 1.0f, 1));
    });
    return names;
}

// Constant-initialised, so it outlives every dynamically built static, the
// sender list among them.
std::optional<NamedSender> g_lateSender;

} // namespace

TEST(StatsSenders, OrderedByNumberThenByConstruction)
{
    NamedSender a(5, "5 first"), b(1, "1"), c(5, "5 second"), d(3, "3");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"1", "3", "5 first", "5 second"}));
}

TEST(StatsSenders, DestroyedSendersLeaveTheList)
{
    NamedSender a(1, "a");
    {
        auto b = std::make_unique<NamedSender>(2, "b");
        NamedSender c(3, "c");
        b.reset();
        EXPECT_EQ(Listed(), (std::vector<std::string>{"a", "c"}));
    }
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a"}));
}

// At exit the list goes before a sender that was built in storage older than
// it; that sender's destruction must leave the freed list alone.
TEST(StatsSendersDeathTest, SenderDestroyedAfterTheListAtExit)
{
    EXPECT_EXIT(
        {
            g_lateSender.emplace(7, "late");
            static NamedSender s_early(8, "early");
            std::exit(Listed() == std::vector<std::string>{"late", "early"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
