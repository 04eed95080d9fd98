#pragma once
// Fixtures for pool and pack tests: a container whose bytes a test can see
// and patch, which counts the calls that change it, and a reader of the
// stored pool format that works on those bytes alone.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BAS/Files/blk.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/fsException.h"

#include <gtest/gtest.h>

namespace PoolTest {

class TestFile : public BAS::IBlock, public BAS::CRefCounted {
public:
    explicit TestFile(std::vector<uint8_t> bytes = {}) : m_bytes(std::move(bytes)) {}

    void Read(uint32_t uOffset, void* pBuffer, uint32_t uCount) override
    {
        Check(uOffset, uCount);
        if (uCount)
            std::memcpy(pBuffer, m_bytes.data() + uOffset, uCount);
    }
    void Write(uint32_t uOffset, const void* pBuffer, uint32_t uCount) override
    {
        ++m_iChanges;
        Check(uOffset, uCount);
        if (uCount)
            std::memcpy(m_bytes.data() + uOffset, pBuffer, uCount);
    }
    uint32_t GetSize() override { return uint32_t(m_bytes.size()); }
    void SetSize(uint32_t uSize) override
    {
        ++m_iChanges;
        m_bytes.resize(uSize);
    }
    void Flush() override {}

    std::vector<uint8_t> m_bytes;
    int m_iChanges = 0;

private:
    void Check(uint32_t uOffset, uint32_t uCount) const
    {
        if (uOffset > m_bytes.size() || uCount > m_bytes.size() - uOffset)
            BAS_THROW(BAS::FS::Exception);
    }
};

inline uint32_t U32At(const std::vector<uint8_t>& bytes, size_t uAt)
{
    return uint32_t(bytes[uAt]) | uint32_t(bytes[uAt + 1]) << 8 | uint32_t(bytes[uAt + 2]) << 16 |
           uint32_t(bytes[uAt + 3]) << 24;
}

inline void PutU32(std::vector<uint8_t>& bytes, size_t uAt, uint32_t u)
{
    for (int i = 0; i < 4; ++i)
        bytes[uAt + i] = uint8_t(u >> (8 * i));
}

struct Extent {
    uint32_t uOffset;
    uint32_t uLength;
    bool operator==(const Extent&) const = default;
};

// The stored pool as the format defines it, read from the bytes alone.
struct PoolImage {
    explicit PoolImage(const std::vector<uint8_t>& bytes) : m_bytes(bytes)
    {
        for (Extent e : UsedExtents(bytes, 28, Extents()))
            for (uint32_t i = 0; i < e.uLength; ++i)
                m_table.push_back(bytes[e.uOffset + i]);
    }

    uint32_t Field(int i) const { return U32At(m_bytes, 4 * i); }
    uint32_t Extents() const { return Field(2); }
    uint32_t FreeHead() const { return Field(3); }
    uint32_t ListOffset() const { return Field(4); }
    uint32_t ListCount() const { return Field(5); }
    uint32_t RootId() const { return Field(6); }
    uint32_t Rows() const { return uint32_t(m_table.size() / (8 * Extents())); }

    // The used extents of block id, as stored in the table.
    std::vector<Extent> Row(uint32_t uId) const
    {
        return UsedExtents(m_table, size_t(uId - 1) * 8 * Extents(), Extents());
    }
    // Where the row of a block lies in the file, for a table in one extent.
    size_t RowAt(uint32_t uId) const { return U32At(m_bytes, 28) + size_t(uId - 1) * 8 * Extents(); }
    std::vector<uint8_t> Content(uint32_t uId) const
    {
        std::vector<uint8_t> content;
        for (Extent e : Row(uId))
            content.insert(content.end(), m_bytes.begin() + e.uOffset, m_bytes.begin() + e.uOffset + e.uLength);
        return content;
    }
    // The id in the folder's entry of the name; 0 when there is none.
    uint32_t EntryId(uint32_t uFolder, const std::string& name) const
    {
        const std::vector<uint8_t> entries = Content(uFolder);
        for (size_t uAt = 0; uAt + 10 <= entries.size();) {
            const size_t uLength = entries[uAt + 8] | entries[uAt + 9] << 8;
            if (std::string(entries.begin() + uAt + 10, entries.begin() + uAt + 10 + uLength) == name)
                return U32At(entries, uAt);
            uAt += 10 + uLength;
        }
        return 0;
    }
    std::vector<Extent> Holes() const
    {
        std::vector<Extent> holes;
        for (uint32_t i = 0; i < ListCount(); ++i)
            holes.push_back({U32At(m_bytes, ListOffset() + 8 * i), U32At(m_bytes, ListOffset() + 8 * i + 4)});
        return holes;
    }

private:
    static std::vector<Extent> UsedExtents(const std::vector<uint8_t>& bytes, size_t uAt, uint32_t uCount)
    {
        std::vector<Extent> row;
        for (uint32_t i = 0; i < uCount; ++i) {
            Extent e{U32At(bytes, uAt + 8 * i), U32At(bytes, uAt + 8 * i + 4)};
            if (e.uLength == 0)
                break;
            row.push_back(e);
        }
        return row;
    }

    const std::vector<uint8_t>& m_bytes;
    std::vector<uint8_t> m_table;
};

// Coverage of the stored pool: header, the table's and every block's extents
// and the holes never overlap and together fill the data area.
inline void CheckAccounting(const std::vector<uint8_t>& bytes)
{
    const PoolImage image(bytes);
    const uint32_t uHeader = 28 + 8 * image.Extents();
    std::vector<Extent> used;
    for (uint32_t i = 0; i < image.Extents(); ++i)
        if (uint32_t uLength = U32At(bytes, 32 + 8 * i))
            used.push_back({U32At(bytes, 28 + 8 * i), uLength});
    for (uint32_t uId = 1; uId <= image.Rows(); ++uId)
        for (Extent e : image.Row(uId))
            if (e.uOffset != 0)
                used.push_back(e);
    const std::vector<Extent> holes = image.Holes();
    used.insert(used.end(), holes.begin(), holes.end());
    std::sort(used.begin(), used.end(), [](Extent a, Extent b) { return a.uOffset < b.uOffset; });
    uint64_t uAt = uHeader;
    for (Extent e : used) {
        ASSERT_EQ(e.uOffset, uAt) << "gap or overlap";
        uAt += e.uLength;
    }
    const uint64_t uList = uint64_t(image.ListCount()) * 8;
    const bool bAppended = uList != 0 && image.ListOffset() + uList == bytes.size();
    EXPECT_EQ(uAt + (bAppended ? uList : 0), bytes.size());
}

} // namespace PoolTest
