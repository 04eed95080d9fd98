#pragma once
// Interned texts. Every distinct text is stored once in a process-wide table;
// a key is a pointer to that copy, so keys compare, hash and order by
// identity. Making a key from text takes the table's lock; everything else
// is a pointer operation.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace BAS {

class StringKey {
public:
    // The empty key.
    constexpr StringKey() noexcept : m_szText(s_szEmpty) {}
    // Interns the text; safe from any thread.
    StringKey(const char* szText);

    // The predefined key of "___null_string___".
    static StringKey Null() noexcept { return StringKey(s_szNull, Interned{}); }

    // Frees every interned text; keys made before may no longer be read.
    // Called once at shutdown; keys made afterwards start a new table.
    static void FreeTable();
    // Counts the FreeTable calls: within one generation an address names one
    // text, so caches keyed by address need only compare generations.
    static uint32_t TableGeneration() noexcept;

    const char* c_str() const noexcept { return m_szText; }
    bool IsEmpty() const noexcept { return m_szText == s_szEmpty; }

    friend bool operator==(StringKey a, StringKey b) noexcept { return a.m_szText == b.m_szText; }
    friend bool operator<(StringKey a, StringKey b) noexcept
    {
        return std::less<const char*>()(a.m_szText, b.m_szText);
    }

private:
    struct Interned {};
    constexpr StringKey(const char* szInterned, Interned) noexcept : m_szText(szInterned) {}

    // The two predefined texts live outside the table's storage: they need
    // no allocation and stay valid across FreeTable.
    static constexpr char s_szEmpty[1] = {};
    static constexpr char s_szNull[] = "___null_string___";

    const char* m_szText;
};

} // namespace BAS

template <>
struct std::hash<BAS::StringKey> {
    std::size_t operator()(BAS::StringKey key) const noexcept
    {
        return std::hash<const char*>()(key.c_str());
    }
};
