#include "TOK/Script/luaTablePath.h"

#include "TOK/Script/luaTextScan.h"

namespace TOK {

std::vector<LuaTablePathKey> ParseLuaTablePath(std::string_view path)
{
    std::vector<LuaTablePathKey> keys;
    for (;;) {
        const size_t uDot = path.find('.');
        LuaTablePathKey& key = keys.emplace_back();
        key.strText = path.substr(0, uDot);
        // A "%d" scan of the component's start, so "3rd" is 3 as well.
        if (keys.size() > 1) key.bNumber = ScanDecimalInt(key.strText.c_str(), key.iNumber);
        if (uDot == std::string_view::npos) return keys;
        path.remove_prefix(uDot + 1);
    }
}

} // namespace TOK
