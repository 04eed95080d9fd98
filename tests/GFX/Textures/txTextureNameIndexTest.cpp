// The name index: every id found under its own kind and name through the
// table's growth, nothing under another kind or a near name.
#include "GFX/Textures/txTextureNameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace GFX;

namespace {

TEST(TextureNameIndex, FindsEachIdUnderItsKindAndNameOnly)
{
    TextureNameIndex index;
    std::vector<std::string> names;
    const auto nameOf = [&](int32_t iId) -> const std::string& { return names[size_t(iId)]; };
    EXPECT_EQ(index.Find(0, "a", nameOf), -1) << "empty";
    // Each name under kinds 0 and 2 with ids of their own, kind 1 left out,
    // far past the first table's size.
    constexpr int32_t kNames = 3000;
    for (int32_t i = 0; i < kNames; ++i) {
        const std::string strName = "Textures/a/wall_" + std::to_string(i) + ".dds";
        for (const uint32_t uKind : {0u, 2u}) {
            names.push_back(strName);
            index.Insert(uKind, names.back(), int32_t(names.size() - 1));
        }
    }
    for (int32_t i = 0; i < kNames; ++i) {
        const std::string strName = "Textures/a/wall_" + std::to_string(i) + ".dds";
        ASSERT_EQ(index.Find(0, strName, nameOf), 2 * i) << strName;
        ASSERT_EQ(index.Find(2, strName, nameOf), 2 * i + 1) << strName;
        ASSERT_EQ(index.Find(1, strName, nameOf), -1) << strName;
        ASSERT_EQ(index.Find(0, strName + "x", nameOf), -1) << strName;
        ASSERT_EQ(index.Find(0, std::string_view(strName).substr(1), nameOf), -1) << strName;
    }
    EXPECT_EQ(index.Find(0, "", nameOf), -1);
}

} // namespace
