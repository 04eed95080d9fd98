// Pack folders: reading and checking the stored entries, finding names and
// keeping the entries in the order they were added.
#include "BAS/Files/fsPackDir.h"

#include <algorithm>

#include "BAS/Files/blkLittleEndian.h"
#include "BAS/Files/fsException.h"

namespace BAS {

namespace {

// The largest length that fits the 16 bit field of an entry.
constexpr uint32_t kMaxNameLength = 0xFFFF;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

// Only A to Z are folded, so the bytes of non-ASCII letters must match exactly.
bool PackNamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

CPackFS::CDir::CDir(const RCPtr<IPool>& pPool, uint32_t uId, std::string path, std::vector<uint32_t> ancestors)
    : m_pPool(pPool), m_uId(uId), m_path(std::move(path)), m_ancestors(std::move(ancestors))
{
    // With ancestors {1, 4}, a child entry that has id 4 again is refused before its block is
    // read.
    if (std::find(m_ancestors.begin(), m_ancestors.end(), uId) != m_ancestors.end())
        BAS_THROW(FS::Exception);
    RCPtr<IBlock> pBlock = m_pPool->OpenBlock(uId);
    std::vector<uint8_t> entries(pBlock->GetSize());
    if (!entries.empty())
        pBlock->Read(0, entries.data(), uint32_t(entries.size()));
    // Checked in a local copy, so m_entries only ever receives bytes that EntryAt can walk without
    // further tests.
    CheckEntries(entries, *m_pPool);
    m_entries = std::move(entries);
}

CPackFS::CDir::~CDir()
{
    // Explicit saves (flush, cache eviction) report failures; this one
    // cannot.
    try {
        Save();
    } catch (...) {
    }
}

void CPackFS::CDir::CheckEntries(const std::vector<uint8_t>& entries, IPool& pool)
{
    const size_t uSize = entries.size();
    for (size_t uAt = 0; uAt < uSize;) {
        // Comparing what is left avoids sums that could overflow. In a folder of 12 bytes the
        // header leaves 2, so a name length of 3 is refused.
        if (uSize - uAt < kEntryHeaderSize)
            BAS_THROW(FS::Exception);
        const uint32_t uLength = LoadU16LE(&entries[uAt + 8]);
        if (uLength == 0 || uSize - uAt - kEntryHeaderSize < uLength ||
            !pool.IsLiveBlock(LoadU32LE(&entries[uAt])))
            BAS_THROW(FS::Exception);
        uAt += kEntryHeaderSize + uLength;
    }
}

CPackFS::CDir::Entry CPackFS::CDir::EntryAt(const std::vector<uint8_t>& entries, uint32_t uPosition)
{
    // The name is a view into the given vector; nothing is copied.
    const uint8_t* p = &entries[uPosition];
    return Entry{uPosition, LoadU32LE(p), LoadU32LE(p + 4),
                 std::string_view(reinterpret_cast<const char*>(p + kEntryHeaderSize), LoadU16LE(p + 8))};
}

void CPackFS::CDir::CheckName(std::string_view name)
{
    // A name with '/' (from a path with a trailing one) could never be
    // reached again.
    if (name.empty() || name.size() > kMaxNameLength || name.find('/') != std::string_view::npos)
        BAS_THROW(FS::Exception);
}

std::optional<CPackFS::CDir::Entry> CPackFS::CDir::Find(std::string_view name) const
{
    // Goes from entry to entry by size. If two names match, the one added first is found.
    for (uint32_t uAt = 0; uAt < m_entries.size();) {
        const Entry entry = EntryAt(m_entries, uAt);
        if (PackNamesEqual(entry.name, name))
            return entry;
        uAt += entry.Size();
    }
    return std::nullopt;
}

// Does not look for an entry of the same name, so callers must do that first. The name is checked
// before a block is allocated, and a bad one therefore uses up no id.
uint32_t CPackFS::CDir::AddEntry(std::string_view name, uint32_t uAttributes, uint32_t uId)
{
    CheckName(name);
    if (uId == 0)
        uId = m_pPool->AllocateBlock();
    uint8_t header[kEntryHeaderSize];
    StoreU32LE(header, uId);
    StoreU32LE(header + 4, uAttributes);
    StoreU16LE(header + 8, uint16_t(name.size()));
    m_entries.insert(m_entries.end(), header, header + kEntryHeaderSize);
    m_entries.insert(m_entries.end(), name.begin(), name.end());
    m_bChanged = true;
    return uId;
}

void CPackFS::CDir::RemoveEntry(const Entry& entry, bool bFreeBlock)
{
    // Freed first, because the pool throws for a block that is still open, and the entry is then
    // still in place.
    if (bFreeBlock)
        m_pPool->FreeBlock(entry.uId);
    const auto itBegin = m_entries.begin() + entry.uPosition;
    // Entries behind this one move down by its size, so positions and names obtained earlier are
    // no longer valid.
    m_entries.erase(itBegin, itBegin + entry.Size());
    if (m_entries.empty())
        m_entries.shrink_to_fit();
    m_bChanged = true;
}

void CPackFS::CDir::Save()
{
    if (!m_bChanged)
        return;
    RCPtr<IBlock> pBlock = m_pPool->OpenBlock(m_uId);
    // The size is set even when the folder shrinks: with no count or terminator, leftover bytes
    // would be read as entries.
    pBlock->SetSize(uint32_t(m_entries.size()));
    if (!m_entries.empty())
        pBlock->Write(0, m_entries.data(), uint32_t(m_entries.size()));
    // Cleared last, so a save that failed is tried again by the next one.
    m_bChanged = false;
}

std::vector<uint32_t> CPackFS::CDir::ChildAncestors() const
{
    std::vector<uint32_t> chain = m_ancestors;
    chain.push_back(m_uId);
    return chain;
}

void CPackFS::CDir::Relocate(std::string_view text, size_t uFrom, const std::vector<uint32_t>& chain,
                             size_t uChainFrom)
{
    // The caller must have checked that this folder lies at or below the moved one; only then are
    // uFrom and uChainFrom within the old path and chain.
    m_path.replace(0, uFrom, text);
    std::vector<uint32_t> ancestors = chain;
    ancestors.insert(ancestors.end(), m_ancestors.begin() + uChainFrom, m_ancestors.end());
    m_ancestors = std::move(ancestors);
}

} // namespace BAS
