/*
 * Copies the class hierarchy once and answers later questions from that copy. The constructor
 * hands itself to a live manager as the enumerator, so OnClass is called for each class and fills
 * m_classes. Queries look the class up through Find; an unknown class gives false or an empty
 * list. A class defined afterwards stays unknown until a new snapshot is made.
 */
#include "TOK/Script/luaStaticClassManager.h"

#include <algorithm>

namespace TOK {

CLuaStaticClassManager::CLuaStaticClassManager()
{
    CLuaClassManager live;
    // The live manager is a local, so the pointer holds only during the walk and is cleared before
    // the local goes away. OnClass must not be called after that.
    m_pLive = &live;
    live.EnumClasses(*this);
    m_pLive = nullptr;
}

void CLuaStaticClassManager::OnClass(BAS::StringKey cls)
{
    ClassRelations relations;
    // Parents are left out of the sort below and keep the order the live manager gives them.
    m_pLive->GetParents(cls, relations.m_parents);
    m_pLive->GetChildren(cls, relations.m_children);
    m_pLive->GetAncestors(cls, relations.m_ancestors);
    m_pLive->GetDescendants(cls, relations.m_descendants);
    // Script tables answer in their own order; the copies keep name order.
    for (ClassList* pList : {&relations.m_children, &relations.m_ancestors, &relations.m_descendants})
        std::sort(pList->begin(), pList->end(), EntityNameLess());
    m_classes[cls] = std::move(relations);
}

const ClassRelations* CLuaStaticClassManager::Find(BAS::StringKey cls) const
{
    auto it = m_classes.find(cls);
    return it == m_classes.end() ? nullptr : &it->second;
}

void CLuaStaticClassManager::CopyList(BAS::StringKey cls, ClassList ClassRelations::*pList, ClassList& out) const
{
    // An unknown class clears out, so the caller never sees what the list held before.
    const ClassRelations* pRelations = Find(cls);
    if (pRelations)
        out = pRelations->*pList;
    else
        out.clear();
}

bool CLuaStaticClassManager::ClassExists(BAS::StringKey cls) { return Find(cls) != nullptr; }

// Scans the stored ancestor list, which already spans all levels, so no walk up the parents is
// needed.
bool CLuaStaticClassManager::IsDescendantOf(BAS::StringKey cls, BAS::StringKey base)
{
    const ClassRelations* pRelations = Find(cls);
    return pRelations && std::find(pRelations->m_ancestors.begin(), pRelations->m_ancestors.end(), base) !=
                             pRelations->m_ancestors.end();
}

bool CLuaStaticClassManager::IsKindOf(BAS::StringKey cls, BAS::StringKey base)
{
    // Equality is tested first, so a class counts as a kind of itself even if the snapshot does
    // not know it.
    return cls == base || IsDescendantOf(cls, base);
}

bool CLuaStaticClassManager::IsDescendantOfAny(BAS::StringKey cls, const ClassList& bases)
{
    // The class is looked up once for all bases. An empty list of bases gives false.
    const ClassRelations* pRelations = Find(cls);
    if (!pRelations) return false;
    for (BAS::StringKey base : bases)
        if (std::find(pRelations->m_ancestors.begin(), pRelations->m_ancestors.end(), base) !=
            pRelations->m_ancestors.end())
            return true;
    return false;
}

bool CLuaStaticClassManager::IsKindOfAny(BAS::StringKey cls, const ClassList& bases)
{
    return std::find(bases.begin(), bases.end(), cls) != bases.end() || IsDescendantOfAny(cls, bases);
}

void CLuaStaticClassManager::GetParents(BAS::StringKey cls, ClassList& out)
{
    CopyList(cls, &ClassRelations::m_parents, out);
}

void CLuaStaticClassManager::GetChildren(BAS::StringKey cls, ClassList& out)
{
    CopyList(cls, &ClassRelations::m_children, out);
}

void CLuaStaticClassManager::GetAncestors(BAS::StringKey cls, ClassList& out)
{
    CopyList(cls, &ClassRelations::m_ancestors, out);
}

void CLuaStaticClassManager::GetDescendants(BAS::StringKey cls, ClassList& out)
{
    CopyList(cls, &ClassRelations::m_descendants, out);
}

// Tests the stored list in place, without the copy that GetDescendants makes.
bool CLuaStaticClassManager::HasDescendants(BAS::StringKey cls)
{
    const ClassRelations* pRelations = Find(cls);
    return pRelations && !pRelations->m_descendants.empty();
}

void CLuaStaticClassManager::EnumClasses(IClassEnum& enumerator)
{
    // The map is walked in place, so the enumerator must not replace this manager during the walk,
    // as ReloadStaticClassesAndSnapshot would.
    for (const auto& [cls, relations] : m_classes) enumerator.OnClass(cls);
}

// Passes on the stored list in name order; for an unknown class the enumerator is not called.
void CLuaStaticClassManager::EnumDescendants(BAS::StringKey cls, IClassEnum& enumerator)
{
    if (const ClassRelations* pRelations = Find(cls))
        for (BAS::StringKey descendant : pRelations->m_descendants) enumerator.OnClass(descendant);
}

// The caller owns the result. ReloadStaticClassesAndSnapshot and ClearStaticClassTable free the
// global manager with delete.
IClassManager* NewStaticClassManager() { return new CLuaStaticClassManager; }

} // namespace TOK
