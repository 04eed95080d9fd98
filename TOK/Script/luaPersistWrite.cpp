/*
** The persist writer. The walk is depth-first and pre-order, but without
** native recursion: a value whose body holds further records gets a frame
** on a work list, and the frame's objects stay anchored on the script
** stack until it ends, so a chain of any length costs heap, not C stack.
** Bodies whose last part is one record (upvalues, userdata, specials,
** permanents) need no frame: that record replaces the value and is written
** in its place. Reference numbers come from a weak-keyed script table.
*/
#include <cstdint>
#include <cstring>
#include <vector>

#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaPersistFormat.h"
#include "TOK/Script/luaPersistSupport.h"

#include "lauxlib.h"
#include "lfunc.h"
#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"

using namespace PersistFormat;

namespace {

// slots one step may push above the current top
constexpr int kStepSlots = 8;

enum class Body : uint8_t { Table, Function, Proto, Thread };

struct Frame {
    Body kind;
    int phase;
    int base;       // stack index of the object
    uint32_t index; // position inside the current phase
    size_t shot;    // a thread's snapshot
    const GCObject* object; // what the slot at base must still hold
};

// What a thread looked like before any callback could resume it.
struct ThreadShot {
    uint32_t valueCount;
    std::vector<int32_t> frameFields;
    std::vector<int32_t> upvalueSlots;
    int32_t tail[3]; // base slot, top slot, handler position
    uint8_t status;
};

class Writer {
public:
    Writer(lua_State* L, lua_Writer writer, void* ud) : m_pL(L), m_pWriter(writer), m_pUd(ud) {}

    // Writes the value on top of the stack, popping it.
    void Run()
    {
        m_pRefs = hvalue(Slot(kReferencesIndex));
        Value();
        while (!m_frames.empty()) Step();
    }

private:

    void Put(const void* p, size_t n)
    {
        CallPersistCallback(m_pL, [&] { return m_pWriter(m_pL, p, n, m_pUd); });
    }
    void PutU32(uint32_t x)
    {
        unsigned char b[4] = {uint8_t(x), uint8_t(x >> 8), uint8_t(x >> 16), uint8_t(x >> 24)};
        Put(b, sizeof(b));
    }
    void PutInt(int32_t x) { PutU32(uint32_t(x)); }
    void PutByte(uint8_t x) { Put(&x, 1); }
    void PutNil()
    {
        PutInt(0);
        PutInt(0);
    }
    // a length as the stream's 32-bit count
    void PutLength(size_t n)
    {
        if (n > UINT32_MAX) RaisePersistError(m_pL, "Value too large to persist");
        PutU32(uint32_t(n));
    }

    static void PushObject(lua_State* L, GCObject* o, int tt)
    {
        setgcvalue_(L->top, o, tt);
        L->top++;
    }

    int Top() const { return int(m_pL->top - m_pL->base); }
    TValue* Slot(int index) const { return m_pL->base + (index - 1); }

    // The value record of the value on top; pops it or leaves it as a frame's base.
    void Value();
    bool Special(bool literalByDefault);
    void Step();
    void StepTable(Frame& f);
    void StepFunction(Frame& f);
    void StepProto(Frame& f);
    void StepThread(Frame& f);
    void BeginThread(lua_State* co);
    void PutDebug(const Proto* p);
    // A callback may rewrite the writer's slots through the debug library.
    void CheckReferences()
    {
        const TValue* refs = Slot(kReferencesIndex);
        if (!ttistable(refs) || hvalue(refs) != m_pRefs) RaiseStackChanged();
    }
    [[noreturn]] void RaiseStackChanged() { RaisePersistError(m_pL, "Stack changed while persisting"); }
    void EndFrame()
    {
        lua_settop(m_pL, m_frames.back().base - 1);
        m_frames.pop_back();
    }

    lua_State* m_pL;
    lua_Writer m_pWriter;
    void* m_pUd;
    Table* m_pRefs = nullptr;
    int32_t m_iCounter = 0;
    bool m_bRoot = true;
    std::vector<Frame> m_frames;
    std::vector<ThreadShot> m_shots;
};

void Writer::Value()
{
    lua_State* L = m_pL;
    for (;;) {
        GrowPersistStack(L, kStepSlots);
        TValue* o = L->top - 1;
        if (ttisnil(o)) {
            PutNil();
            L->top--;
            return;
        }
        const TValue* ref = luaH_get(m_pRefs, o);
        if (!ttisnil(ref)) {
            PutInt(0);
            PutInt(nvalue(ref));
            L->top--;
            return;
        }
        PutInt(1);
        const int tt = ttype(o);
        if (m_bRoot) {
            PutInt(0);
        } else {
            const int32_t n = ++m_iCounter;
            setnvalue(luaH_set(L, m_pRefs, o), n);
            PutInt(n);
            // prototypes and upvalues are no script values: never handed to the permanents
            if (tt != LUA_TPROTO && tt != LUA_TUPVAL) {
                lua_pushvalue(L, -1);
                lua_gettable(L, kPermanentsIndex);
                CheckReferences();
                if (!lua_isnil(L, -1)) {
                    PutInt(kPermanent);
                    lua_replace(L, -2);
                    continue;
                }
                lua_pop(L, 1);
            }
        }
        m_bRoot = false;
        o = L->top - 1;
        switch (tt) {
            case LUA_TBOOLEAN:
                PutInt(kBoolean);
                PutInt(bvalue(o) ? 1 : 0);
                L->top--;
                return;
            case LUA_TLIGHTUSERDATA: {
                const uintptr_t p = reinterpret_cast<uintptr_t>(pvalue(o));
                if (p > UINT32_MAX) RaisePersistError(L, "Light userdata does not fit 32 bits");
                PutInt(kLightUserdata);
                PutU32(uint32_t(p));
                L->top--;
                return;
            }
            case LUA_TNUMBER:
                PutInt(kNumber);
                PutInt(nvalue(o));
                L->top--;
                return;
            case LUA_TSTRING: {
                const TString* s = rawtsvalue(o);
                PutInt(kString);
                PutLength(s->tsv.len);
                Put(getstr(s), s->tsv.len);
                L->top--;
                return;
            }
            case LUA_TTABLE:
                PutInt(kTable);
                if (Special(true)) continue;
                m_frames.push_back({Body::Table, 0, Top(), 0, 0, gcvalue(o)});
                return;
            case LUA_TUSERDATA: {
                PutInt(kUserdata);
                if (Special(false)) continue;
                const Udata* u = rawuvalue(o);
                PutLength(u->uv.len);
                Put(u + 1, u->uv.len);
                if (!lua_getmetatable(L, -1)) lua_pushnil(L);
                lua_replace(L, -2);
                continue;
            }
            case LUA_TFUNCTION: {
                const Closure* cl = clvalue(o);
                if (cl->c.isC) RaisePersistError(L, "Attempt to persist a C function");
                PutInt(kFunction);
                PutByte(cl->l.p->nups);
                m_frames.push_back({Body::Function, 0, Top(), 0, 0, gcvalue(o)});
                return;
            }
            case LUA_TPROTO:
                PutInt(kProto);
                PutInt(gco2p(gcvalue(o))->sizek);
                m_frames.push_back({Body::Proto, 0, Top(), 0, 0, gcvalue(o)});
                return;
            case LUA_TUPVAL: {
                PutInt(kUpvalue);
                const UpVal* uv = gco2uv(gcvalue(o));
                setobj(L, o, uv->v);
                continue;
            }
            case LUA_TTHREAD: {
                lua_State* co = thvalue(o);
                if (co == L) RaisePersistError(L, "Can't persist currently running thread");
                PutInt(kThread);
                BeginThread(co);
                return;
            }
            default:
                RaisePersistError(L, "Unknown type to persist");
        }
    }
}

// Writes the special flag of the table or userdata on top. A special value is
// replaced by its rebuild function, to be written as the value's last record.
bool Writer::Special(bool literalByDefault)
{
    lua_State* L = m_pL;
    bool byDefault = true;
    if (lua_getmetatable(L, -1)) {
        lua_pushliteral(L, "__persist");
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (lua_isfunction(L, -1)) {
            lua_pushvalue(L, -2);
            lua_call(L, 1, 1);
            CheckReferences();
            if (!lua_isfunction(L, -1)) RaisePersistError(L, "__persist function did not return a function");
            PutInt(1);
            lua_replace(L, -2);
            return true;
        }
        if (lua_isboolean(L, -1)) {
            if (!lua_toboolean(L, -1)) RaisePersistError(L, "Metatable forbade persistence");
            byDefault = false;
        } else if (!lua_isnil(L, -1)) {
            RaisePersistError(L, "__persist not nil, boolean, or function");
        }
        lua_pop(L, 1);
    }
    if (byDefault && !literalByDefault) RaisePersistError(L, "Type not literally persistable by default");
    PutInt(0);
    return false;
}

void Writer::Step()
{
    Frame& f = m_frames.back();
    const TValue* object = Slot(f.base);
    if (!iscollectable(object) || gcvalue(object) != f.object) RaiseStackChanged();
    switch (f.kind) {
        case Body::Table: StepTable(f); break;
        case Body::Function: StepFunction(f); break;
        case Body::Proto: StepProto(f); break;
        case Body::Thread: StepThread(f); break;
    }
}

// stack: table, then the traversal key while pairs are written
void Writer::StepTable(Frame& f)
{
    lua_State* L = m_pL;
    switch (f.phase) {
        case 0:
            f.phase = 1;
            if (!lua_getmetatable(L, f.base)) lua_pushnil(L);
            Value();
            return;
        case 1:
            lua_pushnil(L);
            f.phase = 2;
            [[fallthrough]];
        case 2:
            if (lua_next(L, f.base) == 0) {
                PutNil();
                EndFrame();
                return;
            }
            f.phase = 3;
            lua_pushvalue(L, -2);
            Value();
            return;
        default:
            f.phase = 2;
            Value();
            return;
    }
}

// stack: the closure; records of the prototype, the upvalues and the environment
void Writer::StepFunction(Frame& f)
{
    lua_State* L = m_pL;
    const LClosure* cl = &clvalue(Slot(f.base))->l;
    const uint32_t nups = cl->p->nups;
    if (f.index == 0) {
        PushObject(L, obj2gco(cl->p), LUA_TPROTO);
    } else if (f.index <= nups) {
        PushObject(L, obj2gco(cl->upvals[f.index - 1]), LUA_TUPVAL);
    } else if (f.index == nups + 1) {
        if (cl->env == hvalue(gt(L)))
            lua_pushnil(L);
        else
            sethvalue(L, L->top++, cl->env);
    } else {
        PutDebug(cl->p);
        EndFrame();
        return;
    }
    f.index++;
    Value();
}

void Writer::PutDebug(const Proto* p)
{
    const char* source = p->source ? getstr(p->source) : "";
    const size_t sourceLength = std::strlen(source);
    PutLength(sourceLength);
    Put(source, sourceLength);
    PutInt(p->sizelineinfo);
    for (int i = 0; i < p->sizelineinfo; i++) PutInt(p->lineinfo[i]);
    PutInt(p->sizeupvalues);
    for (int i = 0; i < p->sizeupvalues; i++) {
        const TString* name = p->upvalues[i];
        PutLength(name->tsv.len);
        Put(getstr(name), name->tsv.len);
    }
    PutInt(p->sizelocvars);
    for (int i = 0; i < p->sizelocvars; i++) {
        const LocVar& var = p->locvars[i];
        PutLength(var.varname->tsv.len);
        Put(getstr(var.varname), var.varname->tsv.len);
        PutInt(var.startpc);
        PutInt(var.endpc);
    }
}

// stack: the prototype; constants, then nested prototypes, then the code
void Writer::StepProto(Frame& f)
{
    lua_State* L = m_pL;
    const Proto* p = gco2p(gcvalue(Slot(f.base)));
    if (f.phase == 0) {
        if (f.index < uint32_t(p->sizek)) {
            setobj(L, L->top, &p->k[f.index]);
            L->top++;
            f.index++;
            Value();
            return;
        }
        PutInt(p->sizep);
        f.phase = 1;
        f.index = 0;
    }
    if (f.index < uint32_t(p->sizep)) {
        PushObject(L, obj2gco(p->p[f.index]), LUA_TPROTO);
        f.index++;
        Value();
        return;
    }
    PutInt(p->sizecode);
    if (p->sizecode > 0) Put(p->code, sizeof(Instruction) * size_t(p->sizecode));
    const uint8_t tail[4] = {p->nups, p->numparams, p->is_vararg, p->maxstacksize};
    Put(tail, sizeof(tail));
    EndFrame();
}

// Copies the coroutine's values, frames and open upvalues before anything of
// its body is written: a callback run while writing may resume it.
void Writer::BeginThread(lua_State* co)
{
    lua_State* L = m_pL;
    ThreadShot shot;
    shot.valueCount = uint32_t(co->top - co->stack);
    std::vector<const UpVal*> upvalues;
    for (const GCObject* o = co->openupval; o != nullptr; o = o->gch.next) {
        const UpVal* uv = &o->uv;
        upvalues.push_back(uv);
        shot.upvalueSlots.push_back(int32_t(uv->v - co->stack));
    }
    for (const CallInfo* ci = co->base_ci; ci <= co->ci; ci++) {
        int32_t pc = 0;
        if (ci != co->base_ci && isLua(ci)) {
            const Instruction* saved = (ci == co->ci) ? co->savedpc : ci->savedpc;
            pc = int32_t(saved - ci_func(ci)->l.p->code);
        }
        // the base frame's result count is never set nor used
        const int32_t nresults = ci == co->base_ci ? 0 : ci->nresults;
        const int32_t fields[5] = {int32_t(ci->base - co->stack), int32_t(ci->func - co->stack),
                                   int32_t(ci->top - co->stack), nresults, pc};
        shot.frameFields.insert(shot.frameFields.end(), fields, fields + 5);
    }
    shot.status = co->status;
    shot.tail[0] = int32_t(co->base - co->stack);
    shot.tail[1] = int32_t(co->top - co->stack);
    shot.tail[2] = int32_t(co->errfunc / ptrdiff_t(sizeof(TValue))) * kStreamSlotBytes;

    // anchored bottom value on top, the open upvalues beneath in list order
    const size_t slots = size_t(shot.valueCount) + upvalues.size();
    if (slots > size_t(INT32_MAX / 2)) RaisePersistError(L, "Value too large to persist");
    GrowPersistStack(L, int(slots) + kStepSlots);
    for (size_t i = upvalues.size(); i-- > 0;) PushObject(L, obj2gco(upvalues[i]), LUA_TUPVAL);
    for (uint32_t i = shot.valueCount; i-- > 0;) {
        setobj(L, L->top, co->stack + i);
        L->top++;
    }
    PutU32(shot.valueCount);
    m_frames.push_back({Body::Thread, 0, Top() - int(slots), 0, m_shots.size(), obj2gco(co)});
    m_shots.push_back(std::move(shot));
}

// stack: the coroutine, its open upvalues, the values still to write
void Writer::StepThread(Frame& f)
{
    const ThreadShot& shot = m_shots[f.shot];
    switch (f.phase) {
        case 0:
            if (f.index < shot.valueCount) {
                f.index++;
                Value();
                return;
            }
            PutU32(uint32_t(shot.frameFields.size() / 5));
            for (int32_t x : shot.frameFields) PutInt(x);
            PutByte(shot.status);
            for (int32_t x : shot.tail) PutInt(x);
            f.phase = 1;
            f.index = 0;
            [[fallthrough]];
        case 1:
            if (f.index < shot.upvalueSlots.size()) {
                f.phase = 2;
                Value();
                return;
            }
            PutNil();
            m_shots.pop_back();
            EndFrame();
            return;
        default:
            PutInt(shot.upvalueSlots[f.index]);
            f.index++;
            f.phase = 1;
            return;
    }
}

} // namespace

void LuaPersist(lua_State* L, lua_Writer writer, void* ud)
{
    luaL_checkstack(L, 6, "persist");
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_insert(L, kReferencesIndex);
    lua_pushvalue(L, kReferencesIndex + 1);
    Writer(L, writer, ud).Run();
    lua_remove(L, kReferencesIndex);
}
