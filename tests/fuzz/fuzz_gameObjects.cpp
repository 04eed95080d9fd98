// Arbitrary bytes as a saved handle table, game objects and object lists,
// read as a load does, then saved again and destroyed. Whatever the bytes,
// every object read (also of a load that failed) must be destroyable:
// parents first, each child with its parent, no object twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Core/crException.h"
#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geCMap.h"
#include "TOK/World/geDiplomacy.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geObjList.h"
#include "TOK/World/geRealm.h"
#include "TOK/World/geSceneParams.h"
#include "TOK/Path/pfAStar.h"
#include "TOK/Path/pfGridPath.h"

using namespace TOK;

namespace {

std::vector<GameObject*> g_made;
std::vector<std::unique_ptr<ObjList>> g_lists;

BAS::IPersistent* CreateTracked()
{
    auto* p = static_cast<GameObject*>(CreateDefaultGameObject());
    g_made.push_back(p);
    return p;
}

// A list where an object belongs is read, then refused; it stays ours.
BAS::IPersistent* CreateTrackedList()
{
    g_lists.push_back(std::make_unique<ObjList>());
    return g_lists.back().get();
}

// Only objects and lists load here; other classes end the load.
void RegisterCreators()
{
    BAS::IPersistFactory* pFactory = BAS::GetPersistFactory();
    pFactory->Register(BAS::PersistCode("gobj"), CreateTracked);
    pFactory->Register(BAS::PersistCode("obls"), CreateTrackedList);
    for (uint32_t uCode : {CMap::kPersistId, Diplomacy::kPersistId, Realm::kPersistId, SceneParams::kPersistId,
                           AStarPathfinder::kPersistId, CPath::kPersistId})
        pFactory->Register(uCode, []() -> BAS::IPersistent* { return nullptr; });
}

void DestroyAll()
{
    while (!g_made.empty()) {
        auto it = std::find_if(g_made.begin(), g_made.end(), [](GameObject* p) { return !p->GetParent(); });
        if (it == g_made.end()) std::abort();
        std::vector<GameObject*> tree{*it};
        for (size_t i = 0; i < tree.size(); ++i)
            for (GameObject* pChild : tree[i]->GetEx().m_attaches) {
                if (pChild->GetParent() != tree[i]) std::abort();
                tree.push_back(pChild);
            }
        delete *it;
        std::erase_if(g_made, [&tree](GameObject* p) { return std::find(tree.begin(), tree.end(), p) != tree.end(); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Here, not at start-up: the library registers its own creators there.
    RegisterCreators();
    HandleManager::Create(24, 12);
    BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(256);
    pBlock->SetSize(static_cast<uint32_t>(nSize));
    pBlock->Write(0, pData, static_cast<uint32_t>(nSize));
    BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
    try {
        g_pHandleManager->Persist(*pStream);
        for (int n = 0; n < 3; ++n) {
            GameObject* pObject = nullptr;
            BAS::PersistObjectAs(*pStream, pObject);
        }
        ObjList list;
        list.Persist(*pStream);
    } catch (const BAS::Exception&) {
    }
    BAS::RCPtr<BAS::IPersistStream> pOut = BAS::CreatePersistStream(1, BAS::CreateMemBlock(256));
    for (GameObject* p : g_made) pOut->PersistObject(p);
    DestroyAll();
    g_lists.clear();
    HandleManager::FreeTables();
    return 0;
}
