#pragma once
// A pack folder in memory. Its block holds entries back to back with no
// header, count or terminator: block id (u32), attribute bits (u32), name
// length L (u16, 1 to 65535) and the L name bytes, all little-endian.
// Entries keep the order in which they were added.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BAS/Files/fsPack.h"

namespace BAS {

// Pack names compare by length, then byte by byte without regard to the
// case of ASCII letters.
bool PackNamesEqual(std::string_view a, std::string_view b);

class CPackFS::CDir : public CRefCounted {
public:
    static constexpr uint32_t kEntryHeaderSize = 10;

    struct Entry {
        uint32_t uPosition; // byte offset of the entry in the folder
        uint32_t uId;
        uint32_t uAttributes;
        std::string_view name; // valid until the folder changes

        uint32_t Size() const { return kEntryHeaderSize + uint32_t(name.size()); }
    };

    // Reads the folder's block and checks every entry against its bytes.
    // The ids of the folders above it come along: a folder that contains
    // itself, directly or further down, is refused, so a damaged pack can
    // never make a tree without end.
    CDir(const RCPtr<IPool>& pPool, uint32_t uId, std::string path, std::vector<uint32_t> ancestors);
    // Saves when changed.
    ~CDir() override;
    CDir(const CDir&) = delete;
    CDir& operator=(const CDir&) = delete;

    // Refuses entries that run past the bytes, empty names and ids that are
    // not live blocks of the pool (0, freed, never issued): a write could
    // otherwise hand such an id to a new file that the entry would then show.
    static void CheckEntries(const std::vector<uint8_t>& entries, IPool& pool);
    // The entry at a position of checked entries.
    static Entry EntryAt(const std::vector<uint8_t>& entries, uint32_t uPosition);
    // Names of 1 to 65535 bytes without '/'; others throw FS::Exception.
    static void CheckName(std::string_view name);

    std::optional<Entry> Find(std::string_view name) const;
    // A block id of 0 asks the pool for a new block; answers the id used.
    uint32_t AddEntry(std::string_view name, uint32_t uAttributes, uint32_t uId);
    void RemoveEntry(const Entry& entry, bool bFreeBlock);
    void Save();

    uint32_t GetId() const { return m_uId; }
    const std::string& GetPath() const { return m_path; }
    // The ids a child of this folder has above it.
    std::vector<uint32_t> ChildAncestors() const;
    // After its folder moved: the path becomes the text followed by the old
    // path from uFrom on, the ancestors the chain followed by the old ones
    // from uChainFrom on.
    void Relocate(std::string_view text, size_t uFrom, const std::vector<uint32_t>& chain, size_t uChainFrom);
    const std::vector<uint8_t>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

private:
    RCPtr<IPool> m_pPool;
    uint32_t m_uId;
    std::string m_path;
    std::vector<uint32_t> m_ancestors;
    std::vector<uint8_t> m_entries;
    bool m_bChanged = false;
};

} // namespace BAS
