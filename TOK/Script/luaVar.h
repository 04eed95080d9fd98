#pragma once
// Engine variables: named settings that live as global objects in the code
// that uses them ("gfx.FogStart", "const.RoadWidth") and that scripts and the
// console read and change by name. Engine code reads the value directly on
// any thread: integers and floats are single atomic words, text is handed
// out as a copy taken under the variable's own lock.
//
// A variable enters the registry in its constructor, so globals register
// during static initialisation; a later variable of the same name replaces
// the earlier one, and a destructor removes only its own entry.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct lua_State;

namespace TOK {

class LuaVar {
public:
    using ChangeCallback = void (*)(LuaVar& var);

    // szName must outlive the variable (a literal); it is not copied.
    LuaVar(const char* szName, ChangeCallback pfnChanged);
    virtual ~LuaVar();
    LuaVar(const LuaVar&) = delete;
    LuaVar& operator=(const LuaVar&) = delete;

    // Converts and stores the script value; false, with nothing changed, when
    // it does not convert. Storing an equal value is a success without a change.
    virtual bool SetFromLua(lua_State* L, int iIndex) = 0;
    virtual void PushToLua(lua_State* L) const = 0;
    virtual const char* TypeName() const = 0;

    const char* GetName() const { return m_szName; }

    // Set by every stored change and by Touch; the consumer clears it.
    bool IsTouched() const { return m_bTouched.load(std::memory_order_relaxed); }
    void ClearTouched() { m_bTouched.store(false, std::memory_order_relaxed); }
    // Marks the variable changed and runs the callback, whatever the value.
    void Touch();

private:
    const char* m_szName;
    ChangeCallback m_pfnChanged;
    std::atomic<bool> m_bTouched{false};
};

class LuaInt : public LuaVar {
public:
    LuaInt(const char* szName, ChangeCallback pfnChanged, int32_t iDefault);

    int32_t Get() const { return m_iValue.load(std::memory_order_relaxed); }
    // Stores, marks and calls back only when the value differs.
    void Set(int32_t iValue);

    bool SetFromLua(lua_State* L, int iIndex) override;
    void PushToLua(lua_State* L) const override;
    const char* TypeName() const override { return "int"; }

private:
    std::atomic<int32_t> m_iValue;
};

class LuaFloat : public LuaVar {
public:
    LuaFloat(const char* szName, ChangeCallback pfnChanged, float fDefault);

    float Get() const { return m_fValue.load(std::memory_order_relaxed); }
    // As LuaInt::Set; a NaN on either side counts as a change.
    void Set(float fValue);

    bool SetFromLua(lua_State* L, int iIndex) override;
    // As the text "%.5f" writes.
    void PushToLua(lua_State* L) const override;
    const char* TypeName() const override { return "float"; }

private:
    std::atomic<float> m_fValue;
};

class LuaStr : public LuaVar {
public:
    LuaStr(const char* szName, ChangeCallback pfnChanged, std::string_view strDefault);

    std::string Get() const;
    void Set(std::string_view strValue);

    // Strings only.
    bool SetFromLua(lua_State* L, int iIndex) override;
    void PushToLua(lua_State* L) const override;
    const char* TypeName() const override { return "str"; }

private:
    mutable std::mutex m_lock;
    std::string m_strValue;
};

// The registry from name to variable, in name order. Created on first use;
// DestroyVarRegistry ends it once the last script has run.
void InitVarRegistry();
void DestroyVarRegistry();
LuaVar* FindVar(std::string_view strName);
// The variables whose names begin with the prefix, in name order.
std::vector<LuaVar*> FindVarsWithPrefix(std::string_view strPrefix);

} // namespace TOK
