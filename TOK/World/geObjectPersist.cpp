// The saved form of a game object ('gobj'). Loading fills a bare object
// made by the factory. Objects of one attach tree load nested inside each
// other, so a link between two objects is checked by whichever of them
// finishes last; a link that disagrees, or a parent chain that loops, fails
// the load, and every object whose load fails is cut out of its tree so
// that destroying what was read walks no loop and frees nothing twice (the
// stream cuts the others when it destroys a failed read). A parent shares
// its children with the map that holds them.
#include <algorithm>
#include <vector>

#include "BAS/Files/psPersistStream.h"
#include "TOK/World/geEntity.h"
#include "TOK/World/geGameObject.h"
#include "TOK/World/geHandle.h"
#include "TOK/World/geSerializeString.h"
#include "TOK/Script/luaClassInstance.h"

namespace TOK {

namespace {

const bool s_bRegistered = (RegisterGameObjectClass(), true);

// The objects whose records are being read, innermost last.
std::vector<GameObject*> s_loading;

// Links whose other end was still loading when one end finished.
struct PendingLink {
    GameObject* pParent;
    GameObject* pChild;
};
std::vector<PendingLink> s_pending;

bool IsLoading(const GameObject* p) { return std::find(s_loading.begin(), s_loading.end(), p) != s_loading.end(); }

bool Lists(const GameObject& parent, const GameObject& child)
{
    const std::vector<GameObject*>& list = parent.m_pEx->m_attaches;
    return std::count(list.begin(), list.end(), &child) == 1;
}

bool Agree(const GameObject& parent, const GameObject& child) { return child.GetParent() == &parent && Lists(parent, child); }

bool ParentChainLoops(const GameObject& object)
{
    const GameObject* pSlow = &object;
    const GameObject* pFast = &object;
    while (pFast && pFast->GetParent()) {
        pFast = pFast->GetParent()->GetParent();
        pSlow = pSlow->GetParent();
        if (pFast == pSlow) return true;
    }
    return false;
}

void Fail() { BAS_THROW(BAS::Persist::Exception); }

// The links of a finished object with every object that finished before
// it; links to objects still loading wait for them.
void CheckLinks(GameObject& object)
{
    for (GameObject* pChild : object.m_pEx->m_attaches) {
        if (pChild == &object) Fail();
        if (IsLoading(pChild))
            s_pending.push_back({&object, pChild});
        else if (!Agree(object, *pChild))
            Fail();
    }
    if (GameObject* pParent = object.m_pEx->m_pParent) {
        if (IsLoading(pParent))
            s_pending.push_back({pParent, &object});
        else if (!Agree(*pParent, object))
            Fail();
    }
    for (size_t i = 0; i < s_pending.size();) {
        const PendingLink link = s_pending[i];
        const bool bMine = link.pParent == &object || link.pChild == &object;
        if (!bMine || IsLoading(link.pParent) || IsLoading(link.pChild)) {
            ++i;
            continue;
        }
        if (!Agree(*link.pParent, *link.pChild)) Fail();
        s_pending.erase(s_pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (ParentChainLoops(object)) Fail();
}

void CutFromTree(GameObject& object)
{
    std::erase_if(s_pending, [&object](const PendingLink& link) {
        if (link.pChild == &object && !link.pParent->HasDefaultExtension())
            std::erase(link.pParent->m_pEx->m_attaches, &object);
        if (link.pParent == &object && link.pChild->GetParent() == &object) link.pChild->m_pEx->m_pParent = nullptr;
        return link.pChild == &object || link.pParent == &object;
    });
    if (object.HasDefaultExtension()) return;
    GameObjectEx& ex = *object.m_pEx;
    for (GameObject* pChild : ex.m_attaches)
        if (pChild != &object && pChild->GetParent() == &object) pChild->m_pEx->m_pParent = nullptr;
    ex.m_attaches.clear();
    if (GameObject* pParent = ex.m_pParent; pParent && pParent != &object && !pParent->HasDefaultExtension())
        std::erase(pParent->m_pEx->m_attaches, &object);
    ex.m_pParent = nullptr;
}

// A loaded handle claims its slot, unless the slot is free or taken.
void ClaimSlot(GameObject& object)
{
    const int32_t i = object.m_handle.Index();
    if (i == 0) return;
    HandleManager* pTable = g_pHandleManager;
    if (!pTable || !pTable->InRange(i) || pTable->IsFree(i) || pTable->GetSlotObject(i)) {
        object.m_handle = Handle();
        return;
    }
    pTable->SetSlotObject(i, &object);
}

} // namespace

GameObject* GameObject::CreateBare()
{
    GameObject* p = new GameObject;
    p->m_ptPos = BAS::Point(0, 0);
    return p;
}

BAS::IPersistent* CreateDefaultGameObject() { return GameObject::CreateBare(); }

void RegisterGameObjectClass()
{
    std::unique_ptr<GameObject> pBare(GameObject::CreateBare());
    BAS::GetPersistFactory()->Register(pBare->GetPersistId(), CreateDefaultGameObject);
}

void GameObject::Persist(BAS::IPersistStream& stream)
{
    stream.Tag("GameObject");
    if (stream.IsWriting()) {
        PersistLinks(stream);
        return;
    }
    s_loading.push_back(this);
    try {
        PersistLinks(stream);
        s_loading.pop_back();
        CheckLinks(*this);
    } catch (...) {
        if (!s_loading.empty() && s_loading.back() == this) s_loading.pop_back();
        CutFromTree(*this);
        throw;
    }
}

void GameObject::ForgetReadLinks() { CutFromTree(*this); }

void GameObject::PersistLinks(BAS::IPersistStream& stream)
{
    const bool bWriting = stream.IsWriting();
    if (!bWriting) {
        delete m_pClassInstance;
        m_pClassInstance = NewLuaClassInstance(BAS::StringKey(), -1);
        m_pClassInstance->SetOwner(this);
    }
    m_pClassInstance->Persist(stream);
    if (!bWriting) {
        const Entity* pClassEntity = m_pClassInstance->GetEntity();
        BindEntity(pClassEntity ? pClassEntity->m_name : BAS::StringKey(), false);
    }
    Handle handle = m_handle;
    SerializeHandle(stream, handle);
    if (!bWriting) {
        m_handle = handle;
        ClaimSlot(*this);
    }
    stream.Persist(m_gofFlags);
    stream.Persist(m_idxMapSlot);
    stream.Persist(m_ptPos.x);
    stream.Persist(m_ptPos.y);
    stream.Persist(m_ptPos.z);
    m_Orientation.Persist(stream);
    if (!bWriting) PlaceAt(m_ptPos);
    stream.Persist(m_nScale);
    bool bOwnExtension = !HasDefaultExtension();
    stream.Persist(bOwnExtension);
    if (bOwnExtension) {
        EnsureExtension();
        m_pEx->Persist(stream, *this);
    }
    stream.Persist(m_nState);
    if (!bWriting) {
        m_gofFlags |= gofAllChanged;
        m_pRenderObj = nullptr;
    }
    stream.Persist(m_colorModifier);
}

void ObjectSoundState::Persist(BAS::IPersistStream& stream)
{
    SerializeStringKey(stream, m_sound);
    stream.Persist(m_tStart);
    stream.Persist(m_tLoopStart);
    stream.Persist(m_tLoopEnd);
}

} // namespace TOK
