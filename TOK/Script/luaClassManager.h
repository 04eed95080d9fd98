#pragma once
// Questions about the script class hierarchy of game.g_Classes. The live
// manager answers from the script tables on every call; the snapshot
// (luaStaticClassManager.h) answers from lists copied once, and is the
// global manager engine code asks.
#include <string>
#include <vector>

#include "BAS/Core/crDebug.h"
#include "BAS/Core/crStringKey.h"

struct lua_State;

namespace TOK {

using ClassList = std::vector<BAS::StringKey>;

extern BAS::DebugCategory g_catClasses;

class ClassNameCache;

class IClassEnum {
public:
    virtual ~IClassEnum() = default;
    virtual void OnClass(BAS::StringKey cls) = 0;
};

class IClassManager {
public:
    virtual ~IClassManager() = default;
    virtual bool IsKindOf(BAS::StringKey cls, BAS::StringKey base) = 0;
    virtual bool IsKindOfAny(BAS::StringKey cls, const ClassList& bases) = 0;
    virtual bool IsDescendantOf(BAS::StringKey cls, BAS::StringKey base) = 0;
    virtual bool IsDescendantOfAny(BAS::StringKey cls, const ClassList& bases) = 0;
    virtual void GetParents(BAS::StringKey cls, ClassList& out) = 0;
    virtual void GetChildren(BAS::StringKey cls, ClassList& out) = 0;
    virtual void GetAncestors(BAS::StringKey cls, ClassList& out) = 0;
    virtual void GetDescendants(BAS::StringKey cls, ClassList& out) = 0;
    virtual bool ClassExists(BAS::StringKey cls) = 0;
    virtual bool HasDescendants(BAS::StringKey cls) = 0;
    virtual void EnumClasses(IClassEnum& enumerator) = 0;
    virtual void EnumDescendants(BAS::StringKey cls, IClassEnum& enumerator) = 0;
    // Where class-name texts cut under this manager are kept; null for a
    // manager whose answers follow changes to the classes.
    virtual ClassNameCache* GetClassNameCache() { return nullptr; }
};

// Works on g_LuaState and leaves its stack as it found it. A class that is
// no table, or whose "__parents" or "__ancestors" is no table, answers
// false or nothing; "game" or g_Classes that is no table reads as absent.
class CLuaClassManager : public IClassManager {
public:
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

    // Members read raw from the class table itself: inherited members count
    // only when the class table holds them.
    bool IsNumberMember(BAS::StringKey cls, BAS::StringKey key);
    bool IsStringMember(BAS::StringKey cls, BAS::StringKey key);
    bool IsFunctionMember(BAS::StringKey cls, BAS::StringKey key);
    // A number's value, 1 or 0 for a boolean, else -1.
    int GetIntMember(BAS::StringKey cls, BAS::StringKey key);
    // A string's characters; empty for anything else, numbers included.
    std::string GetStringMember(BAS::StringKey cls, BAS::StringKey key);
};

// The instance the record refresh reads through.
CLuaClassManager& GetLiveClassManager();

// Pushes the raw member of the class table, nil when the class is no
// table; answers the top before, which the caller restores.
int PushLuaClassMember(lua_State* L, const char* szClass, BAS::StringKey key);

// The global manager; null until start-up made the snapshot.
extern IClassManager* g_pClassManager;
void SetClassManager(IClassManager* pManager);

// Forward to g_pClassManager.
void EnumClasses(IClassEnum& enumerator);
bool ClassExists(BAS::StringKey cls);
bool IsDescendantOf(BAS::StringKey cls, BAS::StringKey base);
bool IsKindOf(BAS::StringKey cls, BAS::StringKey base);
bool IsKindOfAny(BAS::StringKey cls, const ClassList& bases);
// True while the global manager's answers cannot change (it keeps a cache).
bool ClassAnswersAreFixed();

} // namespace TOK
