#pragma once
// Mesh and animation files come from data makers and mods, so their readers
// trust no count: every block is checked against the bytes the file still
// holds before anything is allocated for it, and a file cut short fails its
// load with one "GFX" error naming the file and the block.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "BAS/Core/crRefCount.h"
#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/fsBlockStream.h"

namespace GFX {

class MeshFileReader {
public:
    MeshFileReader(BAS::IReadStream& stream, uint32_t uSize, std::string strFile)
        : m_stream(stream), m_uLeft(uSize), m_strFile(std::move(strFile))
    {
    }

    bool Read(void* pBuffer, uint64_t uBytes, const char* szBlock);

    template <class T>
    bool ReadValue(T& value, const char* szBlock)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return Read(&value, sizeof(T), szBlock);
    }

    // Sizes the array to uCount and fills it; on failure the array is left empty.
    template <class T>
    bool ReadArray(std::vector<T>& out, uint64_t uCount, const char* szBlock)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        out.clear();
        if (!Holds(uCount, sizeof(T))) return CutShort(szBlock);
        out.resize(static_cast<size_t>(uCount));
        if (Read(out.data(), uCount * sizeof(T), szBlock)) return true;
        out.clear();
        return false;
    }

    bool Holds(uint64_t uCount, uint64_t uElementSize) const
    {
        return uElementSize == 0 || uCount <= m_uLeft / uElementSize;
    }
    uint32_t GetBytesLeft() const { return m_uLeft; }
    const std::string& GetFile() const { return m_strFile; }

    // Logs that the block is missing or short and answers false.
    bool CutShort(const char* szBlock) const;
    // Logs that the block holds what cannot be drawn and answers false.
    bool Refuse(const char* szBlock, const char* szWhy) const;

private:
    BAS::IReadStream& m_stream;
    uint32_t m_uLeft;
    std::string m_strFile;
};

// Reads the whole file into memory and hands it to a new T's Load through a
// reader: false, without a message, for a missing file, and false when the
// object refuses it; exceptions of the loader pass through.
template <class T, class Out, class LoadFn>
bool LoadMeshFile(const char* szPath, Out& out, LoadFn load);

// A bad header, or a mesh and an animation that do not pair: data from a
// mod, refused like any other damage with one "GFX" error; answers false.
bool MeshHeaderError(const char* szFormat, ...);

// The file's bytes, or false when it does not exist.
bool ReadWholeMeshFile(const char* szPath, std::vector<uint8_t>& bytes);

template <class T, class Out, class LoadFn>
bool LoadMeshFile(const char* szPath, Out& out, LoadFn load)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeMeshFile(szPath, bytes)) return false;
    BAS::RCPtr<BAS::IReadStream> pStream = BAS::CreateReadBlockStream(
        BAS::CreateStaticMemBlock(bytes.data(), static_cast<uint32_t>(bytes.size())));
    MeshFileReader reader(*pStream, static_cast<uint32_t>(bytes.size()), szPath);
    BAS::RCPtr<T> pObject(new T);
    if (!load(*pObject, reader)) return false;
    out = pObject;
    return true;
}

} // namespace GFX
