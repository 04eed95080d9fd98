// Arbitrary bytes as a saved handle table, game objects and object lists,
// read as a load does, then saved again and destroyed. Whatever the bytes,
// every object read must save again; a failed load's objects go with its
// stream, and a clean load's must be destroyable parents first, each child
// with its parent, no object twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

// Only objects and lists load here; other classes end the load.
void RegisterCreators()
{
    BAS::IPersistFactory* pFactory = BAS::GetPersistFactory();
    for (uint32_t uCode : {CMap::kPersistId, Diplomacy::kPersistId, Realm::kPersistId, SceneParams::kPersistId,
                           AStarPathfinder::kPersistId, CPath::kPersistId})
        pFactory->Register(uCode, []() -> BAS::IPersistent* { return nullptr; });
}

void DestroyAll(std::vector<GameObject*>& objects)
{
    while (!objects.empty()) {
        auto it = std::find_if(objects.begin(), objects.end(), [](GameObject* p) { return !p->GetParent(); });
        if (it == objects.end()) std::abort();
        std::vector<GameObject*> tree{*it};
        for (size_t i = 0; i < tree.size(); ++i)
            for (GameObject* pChild : tree[i]->GetEx().m_attaches) {
                if (pChild->GetParent() != tree[i]) std::abort();
                tree.push_back(pChild);
            }
        delete *it;
        std::erase_if(objects, [&tree](GameObject* p) { return std::find(tree.begin(), tree.end(), p) != tree.end(); });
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
    std::vector<GameObject*> loaded;
    {
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
        bool bLoaded = true;
        try {
            g_pHandleManager->Persist(*pStream);
            for (int n = 0; n < 3; ++n) {
                GameObject* pObject = nullptr;
                BAS::PersistObjectAs(*pStream, pObject);
            }
            ObjList list;
            list.Persist(*pStream);
        } catch (const BAS::Exception&) {
            bLoaded = false;
        }
        BAS::RCPtr<BAS::IPersistStream> pOut = BAS::CreatePersistStream(1, BAS::CreateMemBlock(256));
        for (uint32_t i = 0; BAS::IPersistent* p = pStream->GetObjectRead(i); ++i) {
            pOut->PersistObject(p);
            if (!bLoaded) continue;
            pStream->TakeObject(p);
            loaded.push_back(dynamic_cast<GameObject*>(p));
            if (!loaded.back()) std::abort();
        }
    }
    DestroyAll(loaded);
    HandleManager::FreeTables();
    return 0;
}
