// A realm that saves its heights, a geometric finder and one walker's path,
// and creators that keep what a load makes, so that a load that throws
// halfway leaves nothing behind. Shared by the persistence test and the
// fuzz target.
#pragma once

#include <memory>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/Path/pfGeometricPath.h"
#include "TOK/Path/pfGeometricPathfinder.h"
#include "TOK/Path/pfRealm.h"
#include "TOK/World/geTerrain.h"

class NavSavedRealm : public BAS::IPersistent, public TOK::IPathfindRealm {
public:
    static constexpr uint32_t kPersistId = BAS::PersistCode("tgrl");

    TOK::Terrain* GetTerrain() override { return &m_terrain; }
    TOK::PathfindSettings* GetPathfindSettings() override { return nullptr; }
    uint32_t GetPersistId() override { return kPersistId; }
    void Persist(BAS::IPersistStream& stream) override
    {
        int32_t n = m_terrain.m_nVertsX;
        stream.Persist(n);
        if (!stream.IsWriting()) {
            // Test realms stay small.
            if (!TOK::IsValidTerrainSize(n, n) || n > 65) BAS_THROW(BAS::Persist::Exception);
            m_terrain.Resize(n, n);
        }
        stream.PersistBytes(m_terrain.m_pHeight.data(), uint32_t(m_terrain.m_pHeight.size() * 2));
        // Whoever reads the realm takes its finder and path from it.
        BAS::PersistOwnedAs(stream, m_pFinder);
        BAS::PersistOwnedAs(stream, m_pPath);
    }

    TOK::Terrain m_terrain;
    TOK::GeometricPathfinder* m_pFinder = nullptr;
    TOK::GeometricPath* m_pPath = nullptr;
};

inline std::string SaveNavObject(BAS::IPersistent* pRoot)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    BAS::CreatePersistStream(1, pBlock)->PersistObject(pRoot);
    std::string bytes(pBlock->GetSize(), '\0');
    pBlock->Read(0, bytes.data(), pBlock->GetSize());
    return bytes;
}

inline BAS::IPersistent* LoadNavObject(const void* pData, size_t size)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    pBlock->SetSize(uint32_t(size));
    pBlock->Write(0, pData, uint32_t(size));
    BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
    BAS::IPersistent* pRoot = pStream->PersistObject(nullptr);
    pStream->TakeObject(pRoot);
    return pRoot;
}
