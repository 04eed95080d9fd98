#pragma once
// Dotted paths to script tables ("pp_effect.3.registers"): the first
// component names a global; a later one that reads as a decimal integer is
// a number key, any other a text key. Components may be of any length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TOK {

struct LuaTablePathKey {
    bool bNumber = false;
    int32_t iNumber = 0;
    std::string strText;
};

// One key per '.'-separated component, empty components included.
std::vector<LuaTablePathKey> ParseLuaTablePath(std::string_view path);

} // namespace TOK
