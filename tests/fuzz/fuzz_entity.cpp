// Arbitrary bytes as an entity file beside two well-formed ones, loaded as
// start-up does (scan, steps, finish), then every lookup on every entity
// over every state and spot index near the ones that exist.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crDebug.h"
#include "BAS/Core/crSystem.h"
#include "BAS/Files/fsDispatch.h"
#include "BAS/Files/fsGlobal.h"
#include "BAS/Files/fsPack.h"
#include "TOK/World/geEntity.h"

using namespace BAS;
using namespace TOK;

namespace {

// Each run builds a file system in memory, writes three entity files into it, loads them through
// the progressive loader and queries the resulting tables. The files form a chain: the error
// entity inherits Base, and Base inherits Fuzz, so what the input declares can reach the other
// two. Write makes the folder before opening the file in it, and TouchEverything then runs on
// every entity name in the tables. The tables and the file system are global, and both are shut
// down before the next input.
void Write(const RCPtr<IFileSystem>& pFS, const std::string& strPath, const void* pData, size_t nSize)
{
    pFS->CreateDir(strPath.substr(0, strPath.rfind('/')).c_str());
    RCPtr<IBlock> p = pFS->Open(strPath.c_str(), 0x0E);
    p->SetSize(static_cast<uint32_t>(nSize));
    p->Write(0, pData, static_cast<uint32_t>(nSize));
}

void Write(const RCPtr<IFileSystem>& pFS, const std::string& strPath, const std::string& text)
{
    Write(pFS, strPath, text.data(), text.size());
}

// The results are dropped on purpose: what counts is that each call returns, without a bad read,
// for indices on both sides of the valid range.
void TouchEverything(const Entity& entity)
{
    const int32_t nStates = static_cast<int32_t>(g_entityTables.m_stateNames.size());
    const int32_t nTypes = static_cast<int32_t>(g_entityTables.m_spotTypes.size());
    std::vector<int32_t> states;
    entity.EnumValidStates(states);
    // The walk ends when GetNextState returns -1, so a chain that led back to an earlier state
    // would loop here and grow the vector without end.
    for (int32_t s = entity.GetNextState(-1); s != -1; s = entity.GetNextState(s)) states.push_back(s);
    // With 2 state names, s runs from -2 to 3, two steps outside the valid 0 and 1 at either end.
    for (int32_t s = -2; s <= nStates + 1; ++s) {
        entity.HasState(s);
        entity.IsInheritedState(s);
        entity.GetState(s, true);
        entity.GetState(s, false);
        for (int32_t t = -1; t <= nTypes; ++t) {
            const SpotRange range = entity.GetSpotRange(s, kSpotTypeBase + t);
            // At most four spots of a range are visited, which bounds the work: a range from 10 to
            // 50 gives 10 to 13.
            for (int32_t i = range.m_nBegin; i < range.m_nEnd && i < range.m_nBegin + 4; ++i) entity.GetSpotPos(i);
        }
        const SpotRange all = entity.GetAllSpotsRange(s);
        for (int32_t i = all.m_nBegin; i < all.m_nEnd && i < all.m_nBegin + 4; ++i) {
            entity.GetSpotName(i);
            entity.GetSpotBone(i);
            entity.GetSpotAngle(i);
        }
        for (int32_t k = -1; k <= kSurfaceKindCount; ++k) {
            SurfaceTriangle triangle;
            // Both -1 and the count itself are asked for, one step outside each end; the kinds in
            // k are treated alike.
            for (int32_t n = -1; n <= entity.GetSurfaceCount(s, k); ++n) entity.GetSurface(s, k, n, triangle);
        }
        BAS::Box box;
        entity.GetStateSurfaceBox(s, box);
        BAS::Point a, b;
        int32_t r;
        entity.GetBoundingBox(s, a, b);
        entity.GetBoundingSphere(s, a, r);
        entity.GetStepVector(s);
        entity.GetStateSoundKey(s);
        entity.GetStateName(s);
        for (int32_t n = -1; n < 3; ++n) entity.GetStateMeshName(s, n);
    }
    // These indices do not depend on any range the entity reports. m_nSpots - 1 is the last spot,
    // or -1 when there are none, and m_nSpots is the first index past the end.
    for (int32_t i : {-1, 0, 1, entity.m_nSpots - 1, entity.m_nSpots, 1999, 2000, 2001, 4000, 6001, 8000}) {
        float m[16];
        entity.GetSpotMatrix(i, m);
        entity.GetSpotScale(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0x10000) return 0;
    static const bool s_bQuiet = (SetDebuggerOutput(false), SetMessagePresenter([](const char*, const char*) {}), true);
    (void)s_bQuiet;
    RCPtr<IFileSystem> pPack = CreatePackFS(CreateBlockPool(CreateMemBlock(4096), 8));
    RCPtr<IDispatchFS> pTable = CreateDispatchFS();
    pTable->Mount(pPack, "");
    // ScanEntityFolders is given no file system, so the global one must be in place before it
    // runs.
    SetGlobalFS(pTable);
    Write(pPack, "Test/Fuzz.ent.xml", data, size);
    // Base repeats the attach name 'a' in one state and has another state with nothing in it.
    // Should the input inherit Base in turn, the two files form a cycle that the load has to get
    // through.
    Write(pPack, "Test/Base.ent.xml",
          "<entity><state id='idle'><attach name='a'/><attach name='a'/></state><state id='work'/>"
          "<inherit entity='Fuzz'/></entity>");
    Write(pPack, kErrorEntityPath, "<entity><state id='idle'/><inherit entity='Base'/></entity>");

    EntityFileTable files;
    ScanEntityFolders(files);
    IProgressiveLoad* pLoad = InitEntityManager(std::move(files));
    pLoad->Begin();
    while (!pLoad->IsDone()) pLoad->Step();
    pLoad->End();
    // The result is dereferenced at once, so every name listed in the tables must lead to an
    // entity.
    for (const StringKey name : g_entityTables.m_entityNames) TouchEverything(*FindEntityByKey(name));
    GetMaxSurfacesRadius();

    ShutdownEntityManager();
    ShutdownGlobalFS();
    return 0;
}
