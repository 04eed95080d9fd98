// The grid finder and its paths under arbitrary input. The first byte picks
// the mode: a mutated save of a realm with walkers (a clean load or
// Persist::Exception, a failed load's objects going with its stream; what
// loads is stepped, saved, read back and must save the same bytes), or a
// random grid with random requests and steps, where
// every path must stay within the realm and keep its finder's list sound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/TOK/TextRealm.h"

namespace {

std::string Save(BAS::IPersistent* pRoot)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    BAS::CreatePersistStream(1, pBlock)->PersistObject(pRoot);
    std::string strBytes(pBlock->GetSize(), '\0');
    pBlock->Read(0, strBytes.data(), pBlock->GetSize());
    return strBytes;
}

// The root taken from its stream; a graph that leaves more to the caller is
// refused as the game refuses it.
std::unique_ptr<BAS::IPersistent> Load(const uint8_t* data, size_t size)
{
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(4096);
    pBlock->SetSize(static_cast<uint32_t>(size));
    pBlock->Write(0, data, static_cast<uint32_t>(size));
    BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
    BAS::IPersistent* pRoot = pStream->PersistObject(nullptr);
    if (pRoot && pStream->GetOwnedCount() != 1) BAS_THROW(BAS::Persist::Exception);
    pStream->TakeObject(pRoot);
    return std::unique_ptr<BAS::IPersistent>(pRoot);
}

void StepAll(const std::vector<TOK::IPath*>& paths, int nSteps)
{
    for (TOK::IPath* pPath : paths)
        for (int k = 0; k < nSteps; ++k) {
            BAS::Point p;
            int32_t d;
            if (pPath->GetNextPoint(p, d) != TOK::pfInProgress) break;
        }
}

void FuzzSave(const uint8_t* data, size_t size)
{
    try {
        std::unique_ptr<BAS::IPersistent> pRoot = Load(data, size);
        if (auto* pRealm = dynamic_cast<TextRealm*>(pRoot.get())) {
            StepAll(pRealm->m_walkerPaths, 3);
            if (pRealm->m_pFinder) pRealm->m_pFinder->InvalidateBox({{0, 0}, {400, 400}});
        }
        if (pRoot) {
            const std::string strFirst = Save(pRoot.get());
            pRoot.reset();
            pRoot = Load(reinterpret_cast<const uint8_t*>(strFirst.data()), strFirst.size());
            if (Save(pRoot.get()) != strFirst) __builtin_trap();
        }
    } catch (const BAS::Persist::Exception&) {
    }
}

void FuzzGrid(FuzzBytes in)
{
    std::vector<std::string> rows(8 + 4 * (in.Next() % 3), std::string(8 + 4 * (in.Next() % 3), '.'));
    for (std::string& row : rows)
        for (char& c : row)
            c = ".....#g~"[in.Next() % 8];
    TextRealm realm(rows);
    const int32_t w = realm.m_terrain.m_nSizeX, h = realm.m_terrain.m_nSizeY;
    std::vector<std::unique_ptr<TOK::IPath>> paths;
    while (in.n) {
        auto coord = [&](int32_t extent) { return int32_t(in.Next() * (extent + 100) / 256) - 50; };
        const BAS::Point start(coord(w), coord(h));
        std::vector<BAS::Point> dests(in.Next() % 4);
        for (BAS::Point& d : dests)
            d = {coord(w), coord(h)};
        const int32_t c = int32_t(in.Next() % 9) - 1;
        if (TOK::IsPathfindClass(c)) realm.m_settings.m_aClasses[c].m_iDepth = int32_t(in.Next() % 40) - 1;
        paths.emplace_back(realm.m_pFinder->FindPath(start, dests.data(), dests.data() + dests.size(),
                                                      int32_t(in.Next() % 120), 1000, 10, c));
        if (!paths.back()) paths.pop_back();
        if (in.Next() % 4 == 0)
            for (int32_t y = 0; y < realm.m_terrain.m_nCellsY; ++y)
                realm.m_terrain.SetPassBits(int32_t(in.Next()) % realm.m_terrain.m_nCellsX, y, TOK::kPassBlocked);
        realm.m_pFinder->InvalidateBox({{coord(w), coord(h)}, {coord(w), coord(h)}});
        for (auto& pPath : paths)
            for (uint32_t k = in.Next() % 8; k > 0; --k) {
                BAS::Point p;
                int32_t d;
                if (pPath->GetNextPoint(p, d) != TOK::pfInProgress) break;
                if (p.x < -100 || p.y < -100 || p.x > w + 100 || p.y > h + 100) __builtin_trap();
            }
        if (in.Next() % 3 == 0 && !paths.empty()) paths.erase(paths.begin());
    }
    if (realm.m_pFinder->GetLivePaths().size() != paths.size()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const BAS::PersistRegistration s_realm(TextRealm::kPersistId, []() -> BAS::IPersistent* { return new TextRealm; });
    if (size == 0) return 0;
    if (data[0] & 1)
        FuzzSave(data + 1, size - 1);
    else
        FuzzGrid({data + 1, size - 1});
    return 0;
}
