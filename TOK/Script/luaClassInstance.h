#pragma once
// The class peer of a game object: it ties the object to its script class,
// to the class's record, and to its script object, a table stored in
// game.g_LuaObjRefs under an integer handle. The script object is made by
// game.PlaceObject, copied by game.CopyObj and released by game.DoneObject;
// engine code reads and writes its members by name. All work is on
// g_LuaState, whose stack is left as it was found.
#include <cstdint>
#include <vector>

#include "BAS/Core/crPoint.h"
#include "BAS/Core/crStringKey.h"
#include "BAS/Files/psPersistStream.h"

struct lua_State;

namespace TOK {

class Entity;
class GameObject;
class ObjList;
struct StaticClassInfo;

// Member type codes of GetMemberType.
enum LuaMemberType : int32_t {
    lmtNumber = 0,
    lmtString = 1,
    lmtPoint = 2,
    lmtBox = 3,
    lmtObject = 4,
    lmtObjList = 5,
    lmtOther = 7,
};

// GetIntMember's answer for a member that is no number or boolean.
inline constexpr int32_t kMissingIntMember = static_cast<int32_t>(0x80000001u);

class IClassInstance {
public:
    virtual ~IClassInstance() = default;
    virtual StaticClassInfo* GetStaticClassInfo() = 0;
    virtual BAS::StringKey GetClass() = 0;
    virtual void CopyFrom(IClassInstance& other) = 0;
    virtual const char* GetStringMember(BAS::StringKey name) = 0;
    virtual int32_t GetIntMember(BAS::StringKey name) = 0;
    virtual bool GetBoolMember(BAS::StringKey name) = 0;
    virtual BAS::Point GetPointMember(BAS::StringKey name) = 0;
    virtual std::vector<BAS::Point> GetPointListMember(BAS::StringKey name) = 0;
    virtual GameObject* GetObjectMember(BAS::StringKey name) = 0;
    virtual ObjList* GetObjListMember(BAS::StringKey name) = 0;
    virtual void SetObjListMember(BAS::StringKey name, ObjList& list) = 0;
    virtual void SetStringMember(BAS::StringKey name, const char* szText) = 0;
    virtual void SetIntMember(BAS::StringKey name, int32_t iValue) = 0;
    virtual void SetBoolMember(BAS::StringKey name, bool bValue) = 0;
    virtual void SetPointMember(BAS::StringKey name, const BAS::Point& pt) = 0;
    virtual void SetObjectMember(BAS::StringKey name, GameObject* pObject) = 0;
    virtual int32_t GetMemberCount() = 0;
    virtual BAS::StringKey GetMemberName(int32_t iIndex) = 0;
    virtual int32_t GetMemberType(int32_t iIndex) = 0;
    virtual void Persist(BAS::IPersistStream& stream) = 0;
    virtual Entity* GetEntity() = 0;

    virtual void SetOwner(GameObject* pOwner) = 0;
};

class CLuaClassInstance : public IClassInstance {
public:
    // Looks the class's record up; null when it has none.
    CLuaClassInstance(BAS::StringKey cls, int32_t iHandle);
    // DoneObject for the script object (unless the class has no_luaobject),
    // and the script object's link to the game object is cut.
    ~CLuaClassInstance() override;
    CLuaClassInstance(const CLuaClassInstance&) = delete;
    CLuaClassInstance& operator=(const CLuaClassInstance&) = delete;

    StaticClassInfo* GetStaticClassInfo() override { return m_pStaticClassInfo; }
    BAS::StringKey GetClass() override { return m_class; }
    void CopyFrom(IClassInstance& other) override;
    const char* GetStringMember(BAS::StringKey name) override;
    int32_t GetIntMember(BAS::StringKey name) override;
    bool GetBoolMember(BAS::StringKey name) override;
    BAS::Point GetPointMember(BAS::StringKey name) override;
    // A non-point element is a script error "'point' expected" in the
    // running call; with no call running it is reported and the points
    // before it are the answer.
    std::vector<BAS::Point> GetPointListMember(BAS::StringKey name) override;
    GameObject* GetObjectMember(BAS::StringKey name) override;
    ObjList* GetObjListMember(BAS::StringKey name) override;
    void SetObjListMember(BAS::StringKey name, ObjList& list) override;
    void SetStringMember(BAS::StringKey name, const char* szText) override;
    void SetIntMember(BAS::StringKey name, int32_t iValue) override;
    void SetBoolMember(BAS::StringKey name, bool bValue) override;
    void SetPointMember(BAS::StringKey name, const BAS::Point& pt) override;
    void SetObjectMember(BAS::StringKey name, GameObject* pObject) override;
    int32_t GetMemberCount() override;
    BAS::StringKey GetMemberName(int32_t iIndex) override;
    int32_t GetMemberType(int32_t iIndex) override;
    void Persist(BAS::IPersistStream& stream) override;
    Entity* GetEntity() override;
    void SetOwner(GameObject* pOwner) override { m_pOwner = pOwner; }

    int32_t GetHandle() const { return m_iHandle; }
    GameObject* GetOwner() const { return m_pOwner; }

private:
    friend void CreateLuaObjectPeer(CLuaClassInstance& instance, lua_State* L, bool bLeaveResult);
    // Pushes the value and stores it under the name with metamethods.
    template <class PushValue>
    void SetMember(BAS::StringKey name, PushValue pushValue);

    StaticClassInfo* m_pStaticClassInfo = nullptr;
    BAS::StringKey m_class;
    int32_t m_iHandle = -1;
    GameObject* m_pOwner = nullptr;
};

CLuaClassInstance* NewLuaClassInstance(BAS::StringKey cls, int32_t iHandle);

// Calls game.PlaceObject(class, nil, cobject) and keeps the handle it
// answers; with bLeaveResult the script object (nil on failure) stays.
void CreateLuaObjectPeer(CLuaClassInstance& instance, lua_State* L, bool bLeaveResult);
// game.g_LuaObjRefs[handle], nil when either table is missing; answers its type.
int PushLuaObjRef(lua_State* L, int32_t iHandle);
// The script object, or an empty table in place of a missing one, which is
// logged. Answers the top before it.
int CheckLuaObjRef(lua_State* L, int32_t iHandle);
// The script object, made on first use.
void PushLuaObjectPeer(CLuaClassInstance& instance, lua_State* L);
// A member read raw from the script object, else from its metatable; nil
// without a script object. Answers its type; the caller restores the stack.
int PushLuaInstanceMember(CLuaClassInstance& instance, lua_State* L, BAS::StringKey name);

} // namespace TOK
