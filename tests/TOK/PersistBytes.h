// Runs one persist call into bytes, or from bytes.
#pragma once

#include <cstdint>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"

template <class Persist>
std::string SaveBytes(Persist persist)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(256);
    persist(*BAS::CreatePersistStream(1, pBlock));
    std::string strBytes(pBlock->GetSize(), '\0');
    pBlock->Read(0, strBytes.data(), pBlock->GetSize());
    return strBytes;
}

template <class Persist>
void LoadBytes(const std::string& strBytes, Persist persist)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(256);
    pBlock->SetSize(static_cast<uint32_t>(strBytes.size()));
    pBlock->Write(0, strBytes.data(), static_cast<uint32_t>(strBytes.size()));
    persist(*BAS::CreatePersistStream(0, pBlock));
}

// Reads one object graph and destroys it again; true when the stream refused
// it (what it had made then went with it).
inline bool LoadRefused(const std::string& strBytes)
{
    BAS::IPersistent* pRoot = nullptr;
    try {
        LoadBytes(strBytes, [&](BAS::IPersistStream& s) {
            pRoot = s.PersistObject(nullptr);
            s.TakeObject(pRoot);
        });
    } catch (const BAS::Persist::Exception&) {
        return true;
    }
    delete pRoot;
    return false;
}

inline std::string U32Bytes(uint32_t u)
{
    return std::string{char(u), char(u >> 8), char(u >> 16), char(u >> 24)};
}
