#pragma once
// Class-name texts already cut into known classes, kept by a class manager
// whose answers never change, so that the same text is not cut and looked
// up again. Dies with its manager; keys from an older intern table are
// never handed out.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "TOK/Script/luaClassManager.h"

namespace TOK {

class ClassNameCache {
public:
    // True, with the kept answer copied out, when the text was cut before.
    bool Find(std::string_view text, ClassList& out, std::string& strError) const;
    void Keep(std::string_view text, const ClassList& classes, const std::string& strError);

private:
    struct Split {
        uint32_t nTableGeneration;
        ClassList classes;
        std::string strError;
    };
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };
    // Scripts may build texts without end: past this many the cache starts again.
    static constexpr size_t kMaxTexts = 1024;

    std::unordered_map<std::string, Split, TextHash, std::equal_to<>> m_splits;
};

} // namespace TOK
