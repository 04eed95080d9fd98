// Taking a child off its parent. A child on the ground keeps its height
// above the ground while attached, so it gets its absolute height back as
// it comes off.
#include "TOK/World/geGameObject.h"

namespace TOK {

GameObject* GameObject::RemoveAttach(GameObject& child)
{
    const std::vector<GameObject*>& list = m_pEx->m_attaches;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == &child) return RemoveAttachAt(static_cast<int32_t>(i));
    return nullptr;
}

GameObject* GameObject::RemoveAttachAt(int32_t i)
{
    std::vector<GameObject*>& list = m_pEx->m_attaches;
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    GameObject* pChild = list[static_cast<size_t>(i)];
    list[static_cast<size_t>(i)] = list.back();
    list.pop_back();
    GameObjectEx& ex = *pChild->m_pEx;
    if (ex.m_pParent) ex.m_pParent = nullptr;
    if (ex.m_idxAttachSpot != -1) ex.m_idxAttachSpot = -1;
    pChild->SetBoneAttached(false);
    if ((pChild->m_gofFlags & gofOnGround) && pChild->m_ptPos != kInvalidPos) {
        BAS::Point pt = pChild->m_ptPos;
        if (pt.HasZ()) {
            const int32_t ground = pChild->GetGroundZ(pt);
            if (ground != BAS::Point::kNoZ) pt.z = static_cast<int32_t>(uint32_t(pt.z) + uint32_t(ground));
        }
        pChild->PlaceAt(pt);
    }
    return pChild;
}

} // namespace TOK
