// The intern table: a hash set of the interned copies, looked up by content.
// Its lock is a plain mutex with constant initialisation, so it exists before
// any static initialiser makes a key and survives FreeTable; the table itself
// is created on first use.
#include "BAS/Core/crStringKey.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "BAS/Core/memAlloc.h"

namespace BAS {

namespace {

// 32-bit FNV-1 over the bytes taken as signed values.
struct Fnv1Hash {
    std::size_t operator()(std::string_view text) const noexcept
    {
        uint32_t uHash = 0x811C9DC5u;
        for (char c : text)
            uHash = (uHash * 0x01000193u) ^ static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
        return uHash;
    }
};

using Table = std::unordered_set<std::string_view, Fnv1Hash>;

std::mutex g_tableLock;
Table* g_pTable = nullptr;
std::atomic<uint32_t> g_uGeneration{0};

} // namespace

StringKey::StringKey(const char* szText) : m_szText(s_szEmpty)
{
    if (!szText || !*szText)
        return;
    const std::string_view text(szText);
    std::lock_guard lock(g_tableLock);
    if (!g_pTable) {
        g_pTable = new Table;
        g_pTable->insert(std::string_view(s_szNull));
    }
    auto it = g_pTable->find(text);
    if (it == g_pTable->end()) {
        auto* pCopy = static_cast<char*>(AllocateOrThrow(GlobalAllocator(), text.size() + 1));
        std::memcpy(pCopy, szText, text.size() + 1);
        it = g_pTable->insert(std::string_view(pCopy, text.size())).first;
    }
    m_szText = it->data();
}

void StringKey::FreeTable()
{
    std::lock_guard lock(g_tableLock);
    if (!g_pTable)
        return;
    for (std::string_view text : *g_pTable) {
        if (text.data() != s_szNull)
            GlobalAllocator().Free(const_cast<char*>(text.data()));
    }
    delete g_pTable;
    g_pTable = nullptr;
    g_uGeneration.fetch_add(1, std::memory_order_release);
}

uint32_t StringKey::TableGeneration() noexcept { return g_uGeneration.load(std::memory_order_acquire); }

} // namespace BAS
