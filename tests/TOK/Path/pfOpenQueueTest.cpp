// The A* queue's tie rules: routes depend on the exact order of equal f.
#include <string>

#include "TOK/Path/pfOpenQueue.h"

#include <gtest/gtest.h>

namespace {

std::string PopAll(TOK::OpenQueue& queue)
{
    std::string order;
    while (!queue.IsEmpty())
        order += static_cast<char>(queue.Pop().x);
    return order;
}

TEST(OpenQueue, EqualFPopsWithTheRightChildFirst)
{
    TOK::OpenQueue queue;
    for (char c : std::string("ABCD"))
        queue.Push({c, 0, 0, 7});
    EXPECT_EQ(PopAll(queue), "ACBD");
    for (char c : std::string("ABCDEFG"))
        queue.Push({c, 0, 0, 1});
    // Pops walk the hole down the right spine and refill it from the end.
    EXPECT_EQ(PopAll(queue), "ACFGEBD");
}

TEST(OpenQueue, MixedFComesOutSmallestFirstUnsigned)
{
    TOK::OpenQueue queue;
    struct Item {
        char c;
        uint32_t f;
    } items[] = {{'a', 5}, {'b', 3}, {'c', 0xFFFFFFFF}, {'d', 3}, {'e', 1}, {'f', 5}, {'g', 0}};
    for (const Item& item : items)
        queue.Push({item.c, 0, 0, item.f});
    std::string order;
    uint32_t uLast = 0;
    while (!queue.IsEmpty()) {
        TOK::OpenEntry entry = queue.Pop();
        EXPECT_LE(uLast, entry.f);
        uLast = entry.f;
        order += static_cast<char>(entry.x);
    }
    EXPECT_EQ(order, "gebdfac");
}

} // namespace
