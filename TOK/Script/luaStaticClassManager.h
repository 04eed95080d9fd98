#pragma once
// The class hierarchy as it stood when the snapshot was taken: four lists
// per class, copied once from the live manager after the base class scripts
// ran. Answers are map lookups and list scans, with no script call; classes
// walk in name order, alike in every run.
#include <map>

#include "TOK/World/geEntityScan.h"
#include "TOK/Script/luaClassManager.h"
#include "TOK/Script/luaClassNameCache.h"

namespace TOK {

struct ClassRelations {
    ClassList m_parents;
    ClassList m_children;
    ClassList m_ancestors;
    ClassList m_descendants;
};

class CLuaStaticClassManager : public IClassManager, public IClassEnum {
public:
    CLuaStaticClassManager();

    bool IsKindOf(BAS::StringKey cls, BAS::StringKey base) override;
    bool IsKindOfAny(BAS::StringKey cls, const ClassList& bases) override;
    bool IsDescendantOf(BAS::StringKey cls, BAS::StringKey base) override;
    bool IsDescendantOfAny(BAS::StringKey cls, const ClassList& bases) override;
    void GetParents(BAS::StringKey cls, ClassList& out) override;
    void GetChildren(BAS::StringKey cls, ClassList& out) override;
    void GetAncestors(BAS::StringKey cls, ClassList& out) override;
    void GetDescendants(BAS::StringKey cls, ClassList& out) override;
    bool ClassExists(BAS::StringKey cls) override;
    bool HasDescendants(BAS::StringKey cls) override;
    void EnumClasses(IClassEnum& enumerator) override;
    void EnumDescendants(BAS::StringKey cls, IClassEnum& enumerator) override;
    // The snapshot never changes: a text cut once stays cut alike.
    ClassNameCache* GetClassNameCache() override { return &m_nameCache; }

    // Takes one class while the snapshot is built.
    void OnClass(BAS::StringKey cls) override;

private:
    const ClassRelations* Find(BAS::StringKey cls) const;
    void CopyList(BAS::StringKey cls, ClassList ClassRelations::*pList, ClassList& out) const;

    std::map<BAS::StringKey, ClassRelations, EntityNameLess> m_classes;
    CLuaClassManager* m_pLive = nullptr;
    ClassNameCache m_nameCache;
};

IClassManager* NewStaticClassManager();

} // namespace TOK
