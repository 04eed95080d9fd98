/*
** The persist reader. The stream is outside input: every count, index,
** code word and frame position is checked before use, and every fault is a
** script error that leaves only collectable garbage behind. Like the
** writer it keeps a work list of frames instead of recursing, so depth
** costs heap, not C stack.
**
** Values that are no script values never reach the stack or a script table:
** prototypes are anchored in the nested array of a private placeholder
** prototype and found by number in a map; an upvalue travels in a box, a
** closure of one upvalue over a prototype of its own, and a box is accepted
** only where the stream puts an upvalue. Every half-built object is kept
** consistent for the collector, which a rebuild function may run.
*/
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "TOK/Script/luaPersist.h"
#include "TOK/Script/luaPersistFormat.h"
#include "TOK/Script/luaPersistSupport.h"

#include "lauxlib.h"
#include "ldebug.h"
#include "ldo.h"
#include "lfunc.h"
#include "lgc.h"
#include "lmem.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"

using namespace PersistFormat;

namespace {

constexpr int kStepSlots = 8;
constexpr int kAnchorIndex = 3;
// no real coroutine comes near these
constexpr int32_t kMaxThreadSlots = 1 << 23;
constexpr uint32_t kFrameFields = 5;

enum class Want : uint8_t { Value, Proto, Upvalue };
enum class Body : uint8_t { Table, Userdata, Special, Permanent, Function, Upvalue, Proto, Thread };

struct Frame {
    Body kind;
    uint8_t phase;
    int base;       // stack index of the object (of the coming value for specials and permanents)
    int32_t ref;    // the number to register a value under once it is complete
    uint32_t index; // position inside the current phase
    uint32_t count; // a coroutine's value count
    Proto* proto;   // the prototype being read
    GCObject* lastOpen;
    const GCObject* object; // what the slot at base must still hold
};

struct FrameFields {
    int32_t base, func, top, nresults, pc;
};

// Restarts the collector however the read ends.
struct CollectorPause {
    lua_State* L;
    explicit CollectorPause(lua_State* state) : L(state) { lua_gc(L, LUA_GCSTOP, 0); }
    ~CollectorPause() { lua_gc(L, LUA_GCRESTART, 0); }
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;
};

class Reader {
public:
    Reader(lua_State* L, lua_Reader reader, void* ud) : m_pL(L), m_pReader(reader), m_pUd(ud)
    {
        luaZ_initbuffer(L, &m_buffer);
    }
    ~Reader() { luaZ_freebuffer(m_pL, &m_buffer); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Reads the root; leaves it on top of the stack.
    void Run()
    {
        CreateAnchors();
        if (!BeginValue(Want::Value)) {
            while (!m_frames.empty()) Step();
        }
    }

private:
    [[noreturn]] void Fail(const char* why)
    {
        lua_pushfstring(m_pL, "bad persisted data (%s)", why);
        lua_error(m_pL);
        __builtin_unreachable();
    }

    // input: the reader callback is asked for exactly the bytes still wanted
    void Fill(size_t wanted)
    {
        size_t size = wanted;
        const char* p = CallPersistCallback(m_pL, [&] { return m_pReader(m_pL, m_pUd, &size); });
        if (p == nullptr || size == 0) Fail("data ends too soon");
        m_pNext = p;
        m_nLeft = size;
    }
    void ReadBlock(void* out, size_t n)
    {
        char* b = static_cast<char*>(out);
        while (n > 0) {
            if (m_nLeft == 0) Fill(n);
            const size_t m = n < m_nLeft ? n : m_nLeft;
            std::memcpy(b, m_pNext, m);
            m_pNext += m;
            m_nLeft -= m;
            b += m;
            n -= m;
        }
    }
    uint32_t ReadU32()
    {
        unsigned char b[4];
        if (m_nLeft >= sizeof(b)) { // the common case, kept out of the general copy
            std::memcpy(b, m_pNext, sizeof(b));
            m_pNext += sizeof(b);
            m_nLeft -= sizeof(b);
        } else {
            ReadBlock(b, sizeof(b));
        }
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t ReadInt()
    {
        const uint32_t u = ReadU32();
        int32_t x;
        std::memcpy(&x, &u, sizeof(x));
        return x;
    }
    int32_t ReadCount()
    {
        const int32_t n = ReadInt();
        if (n < 0) Fail("negative count");
        return n;
    }
    uint8_t ReadByte()
    {
        uint8_t b;
        ReadBlock(&b, 1);
        return b;
    }
    TString* ReadString(size_t n)
    {
        if (m_nLeft >= n) { // the common case: the bytes lie in the current block
            TString* s = luaS_newlstr(m_pL, m_pNext, n);
            m_pNext += n;
            m_nLeft -= n;
            return s;
        }
        char* b = luaZ_openspace(m_pL, &m_buffer, n);
        ReadBlock(b, n);
        return luaS_newlstr(m_pL, b, n);
    }

    int Top() const { return int(m_pL->top - m_pL->base); }
    TValue* Slot(int index) const { return m_pL->base + (index - 1); }
    bool IsBox(const TValue* o) const { return isLfunction(o) && clvalue(o)->l.p == m_pBoxProto; }

    void CreateAnchors();
    Proto* NewProto(int nups);
    void Anchor(Proto* p);
    Closure* NewClosure(Proto* p, int nups);
    void Register(int32_t ref);
    void RegisterProto(int32_t ref, Proto* p);
    bool Resolve(Want want, int32_t ref);
    bool BeginValue(Want want);
    bool BeginBody(int32_t ref, int32_t type);
    void Push(Body kind, int base, int32_t ref, Proto* proto = nullptr)
    {
        const bool owned = kind != Body::Special && kind != Body::Permanent && kind != Body::Proto;
        m_frames.push_back({kind, 0, base, ref, 0, 0, proto, nullptr, owned ? gcvalue(Slot(base)) : nullptr});
    }
    // A script the stream carries may rewrite the reader's slots through the debug library.
    bool SlotsIntact(const Frame& f) const
    {
        const TValue* refs = Slot(kReferencesIndex);
        const TValue* anchor = Slot(kAnchorIndex);
        if (!ttistable(refs) || hvalue(refs) != m_pRefs || !isLfunction(anchor) || clvalue(anchor)->l.p != m_pAnchor)
            return false;
        return f.object == nullptr || (iscollectable(Slot(f.base)) && gcvalue(Slot(f.base)) == f.object);
    }
    // Ends the top frame; its value is on top of the stack (or in m_pLast for prototypes).
    void Finish() { m_frames.pop_back(); }

    // Reads a body's one record; true once its value is on top.
    bool OneRecord(Frame& f)
    {
        if (f.phase != 0) return true;
        f.phase = 1;
        return BeginValue(Want::Value);
    }
    void Step();
    void StepTable(Frame& f);
    void StepUserdata(Frame& f);
    void StepSpecial(Frame& f);
    void StepPermanent(Frame& f);
    void StepFunction(Frame& f);
    void StepUpvalue(Frame& f);
    void StepProto(Frame& f);
    void StepThread(Frame& f);
    void ReadDebug(Proto* p);
    void ReadThreadState(lua_State* co);
    void ResizeThread(lua_State* co, int stackSlots, int frames);
    void OpenUpvalue(Frame& f, lua_State* co, UpVal* uv, int32_t slot);

    lua_State* m_pL;
    lua_Reader m_pReader;
    void* m_pUd;
    const char* m_pNext = nullptr;
    size_t m_nLeft = 0;
    Mbuffer m_buffer;
    Table* m_pRefs = nullptr;
    Proto* m_pAnchor = nullptr;   // placeholder of closures being read; holds every prototype read
    Proto* m_pBoxProto = nullptr; // the prototype of upvalue boxes
    int m_nAnchored = 0;
    Proto* m_pLast = nullptr; // the prototype a finished prototype position gave
    std::unordered_map<int32_t, Proto*> m_protos;
    std::vector<Frame> m_frames;
};

// A prototype that runs as one return, so a closure over it is harmless.
Proto* Reader::NewProto(int nups)
{
    lua_State* L = m_pL;
    Proto* p = luaF_newproto(L);
    setptvalue2s(L, L->top, p); // held while its parts are allocated
    L->top++;
    p->source = luaS_newliteral(L, "");
    p->code = luaM_newvector(L, 1, Instruction);
    p->code[0] = CREATE_ABC(OP_RETURN, 0, 1, 0);
    p->sizecode = 1;
    p->maxstacksize = 2;
    p->nups = cast_byte(nups);
    L->top--;
    return p;
}

void Reader::Anchor(Proto* p)
{
    Proto* a = m_pAnchor;
    if (m_nAnchored == a->sizep) {
        const int size = a->sizep < 8 ? 8 : 2 * a->sizep;
        luaM_reallocvector(m_pL, a->p, a->sizep, size, Proto*);
        for (int i = a->sizep; i < size; i++) a->p[i] = nullptr;
        a->sizep = size;
    }
    a->p[m_nAnchored++] = p;
    luaC_objbarrier(m_pL, a, p);
}

Closure* Reader::NewClosure(Proto* p, int nups)
{
    lua_State* L = m_pL;
    Closure* cl = luaF_newLclosure(L, nups, hvalue(gt(L)));
    cl->l.p = p;
    setclvalue(L, L->top, cl);
    L->top++;
    for (int i = 0; i < nups; i++) cl->l.upvals[i] = luaF_newupval(L);
    return cl;
}

void Reader::CreateAnchors()
{
    m_pRefs = hvalue(Slot(kReferencesIndex));
    m_pAnchor = NewProto(0);
    NewClosure(m_pAnchor, 0); // at kAnchorIndex: keeps the anchor alive
    m_pBoxProto = NewProto(1);
    Anchor(m_pBoxProto);
}

void Reader::Register(int32_t ref)
{
    lua_State* L = m_pL;
    TValue* slot = luaH_setnum(L, m_pRefs, ref);
    setobj2t(L, slot, L->top - 1);
    luaC_barriert(L, m_pRefs, L->top - 1);
    if (!m_protos.empty()) m_protos.erase(ref);
}

void Reader::RegisterProto(int32_t ref, Proto* p)
{
    m_protos[ref] = p;
    const TValue* old = luaH_getnum(m_pRefs, ref);
    if (!ttisnil(old)) setnilvalue(luaH_setnum(m_pL, m_pRefs, ref));
    m_pLast = p;
}

// A record that refers to an earlier value.
bool Reader::Resolve(Want want, int32_t ref)
{
    lua_State* L = m_pL;
    if (want == Want::Proto) {
        const auto it = m_protos.find(ref);
        if (it == m_protos.end()) Fail("prototype expected");
        m_pLast = it->second;
        return true;
    }
    if (ref == 0) {
        lua_pushnil(L);
        return true;
    }
    const TValue* o = luaH_getnum(m_pRefs, ref);
    if (want == Want::Upvalue ? !IsBox(o) : IsBox(o)) Fail(want == Want::Upvalue ? "upvalue expected" : "upvalue out of place");
    if (ttisnil(o) && m_protos.count(ref) != 0) Fail("prototype out of place");
    setobj2s(L, L->top, o);
    L->top++;
    return true;
}

// Reads one record; true when its value is complete (on top, or in m_pLast),
// false when a frame now reads its body.
bool Reader::BeginValue(Want want)
{
    GrowPersistStack(m_pL, kStepSlots);
    const int32_t seen = ReadInt();
    const int32_t ref = ReadInt();
    if (seen == 0) return Resolve(want, ref);
    if (seen != 1) Fail("bad record");
    const int32_t type = ReadInt();
    if (want == Want::Proto && type != kProto) Fail("prototype expected");
    if (want == Want::Upvalue && type != kUpvalue) Fail("upvalue expected");
    if (want == Want::Value && (type == kProto || type == kUpvalue)) Fail(type == kProto ? "prototype out of place" : "upvalue out of place");
    return BeginBody(ref, type);
}

bool Reader::BeginBody(int32_t ref, int32_t type)
{
    lua_State* L = m_pL;
    switch (type) {
        case kBoolean:
            lua_pushboolean(L, ReadInt() != 0);
            break;
        case kLightUserdata:
            lua_pushlightuserdata(L, reinterpret_cast<void*>(uintptr_t(ReadU32())));
            break;
        case kNumber:
            lua_pushnumber(L, ReadInt());
            break;
        case kString: {
            TString* s = ReadString(ReadU32());
            setsvalue2s(L, L->top, s);
            L->top++;
            break;
        }
        case kTable:
        case kUserdata: {
            const int32_t special = ReadInt();
            if (special == 1) {
                Push(Body::Special, Top() + 1, ref);
                return false;
            }
            if (special != 0) Fail("bad special flag");
            if (type == kTable) {
                lua_newtable(L);
                Register(ref);
                Push(Body::Table, Top(), ref);
            } else {
                const uint32_t size = ReadU32();
                void* payload = lua_newuserdata(L, size);
                Register(ref);
                ReadBlock(payload, size);
                Push(Body::Userdata, Top(), ref);
            }
            return false;
        }
        case kFunction:
            NewClosure(m_pAnchor, ReadByte());
            Register(ref);
            Push(Body::Function, Top(), ref);
            return false;
        case kUpvalue: {
            Closure* box = NewClosure(m_pBoxProto, 1);
            setnvalue(box->l.upvals[0]->v, 0);
            Register(ref);
            Push(Body::Upvalue, Top(), ref);
            return false;
        }
        case kThread:
            lua_newthread(L);
            Register(ref);
            Push(Body::Thread, Top(), ref);
            return false;
        case kProto: {
            Proto* p = NewProto(0);
            Anchor(p);
            Push(Body::Proto, Top(), ref, p);
            return false;
        }
        case kPermanent:
            Push(Body::Permanent, Top() + 1, ref);
            return false;
        default:
            Fail("unknown type code");
    }
    Register(ref);
    return true;
}

void Reader::Step()
{
    Frame& f = m_frames.back();
    if (!SlotsIntact(f)) Fail("stack changed while reading");
    switch (f.kind) {
        case Body::Table: StepTable(f); break;
        case Body::Userdata: StepUserdata(f); break;
        case Body::Special: StepSpecial(f); break;
        case Body::Permanent: StepPermanent(f); break;
        case Body::Function: StepFunction(f); break;
        case Body::Upvalue: StepUpvalue(f); break;
        case Body::Proto: StepProto(f); break;
        case Body::Thread: StepThread(f); break;
    }
}

// A metatable record whose value is no table is dropped.
void SetMetatableFromTop(lua_State* L, int object)
{
    if (lua_istable(L, -1))
        lua_setmetatable(L, object);
    else
        lua_pop(L, 1);
}

// stack: table, then a key and its value
void Reader::StepTable(Frame& f)
{
    lua_State* L = m_pL;
    for (;;) {
        switch (f.phase) {
            case 0:
                f.phase = 1;
                if (!BeginValue(Want::Value)) return;
                [[fallthrough]];
            case 1:
                SetMetatableFromTop(L, f.base);
                f.phase = 2;
                [[fallthrough]];
            case 2:
                f.phase = 3;
                if (!BeginValue(Want::Value)) return;
                [[fallthrough]];
            case 3:
                if (ttisnil(L->top - 1)) {
                    lua_pop(L, 1);
                    Finish();
                    return;
                }
                f.phase = 4;
                if (!BeginValue(Want::Value)) return;
                [[fallthrough]];
            default:
                if (ttisnil(L->top - 1))
                    lua_pop(L, 2);
                else
                    lua_rawset(L, f.base);
                f.phase = 2;
        }
    }
}

void Reader::StepUserdata(Frame& f)
{
    if (!OneRecord(f)) return;
    SetMetatableFromTop(m_pL, f.base);
    Finish();
}

void Reader::StepSpecial(Frame& f)
{
    lua_State* L = m_pL;
    if (!OneRecord(f)) return;
    if (!lua_isfunction(L, -1)) Fail("rebuild function expected");
    const int32_t ref = f.ref;
    lua_call(L, 0, 1);
    if (!SlotsIntact(f)) Fail("stack changed while reading");
    Register(ref);
    Finish();
}

void Reader::StepPermanent(Frame& f)
{
    lua_State* L = m_pL;
    if (!OneRecord(f)) return;
    const int32_t ref = f.ref;
    lua_gettable(L, kPermanentsIndex);
    if (!SlotsIntact(f)) Fail("stack changed while reading");
    Register(ref);
    Finish();
}

void Reader::StepUpvalue(Frame& f)
{
    lua_State* L = m_pL;
    if (!OneRecord(f)) return;
    UpVal* uv = clvalue(Slot(f.base))->l.upvals[0];
    setobj(L, uv->v, L->top - 1);
    luaC_barrier(L, uv, L->top - 1);
    lua_pop(L, 1);
    Finish();
}

// stack: the closure; then its prototype, upvalues, environment and debug block
void Reader::StepFunction(Frame& f)
{
    lua_State* L = m_pL;
    for (;;) {
        LClosure* cl = &clvalue(Slot(f.base))->l;
        switch (f.phase) {
            case 0:
                f.phase = 1;
                if (!BeginValue(Want::Proto)) return;
                [[fallthrough]];
            case 1:
                if (m_pLast->nups != cl->nupvalues) Fail("upvalue count does not match the prototype");
                cl->p = m_pLast;
                luaC_objbarrier(L, cl, cl->p);
                f.phase = 2;
                [[fallthrough]];
            case 2:
                if (f.index < cl->nupvalues) {
                    f.phase = 3;
                    if (!BeginValue(Want::Upvalue)) return;
                    continue;
                }
                f.phase = 4;
                if (!BeginValue(Want::Value)) return;
                continue;
            case 3: {
                if (!IsBox(L->top - 1)) Fail("upvalue expected");
                UpVal* uv = clvalue(L->top - 1)->l.upvals[0];
                cl->upvals[f.index++] = uv;
                luaC_objbarrier(L, cl, uv);
                lua_pop(L, 1);
                f.phase = 2;
                continue;
            }
            default: {
                const TValue* env = L->top - 1;
                if (ttistable(env)) {
                    cl->env = hvalue(env);
                    luaC_objbarrier(L, cl, cl->env);
                } else if (!ttisnil(env)) {
                    Fail("environment is no table");
                }
                lua_pop(L, 1);
                ReadDebug(cl->p);
                Finish();
                return;
            }
        }
    }
}

// The debug block replaces the prototype's names and lines at once, after
// all of it has been read and checked against the code.
void Reader::ReadDebug(Proto* p)
{
    lua_State* L = m_pL;
    TString* source = ReadString(size_t(ReadCount()));
    const int32_t lineCount = ReadCount();
    if (lineCount != 0 && lineCount != p->sizecode) Fail("line information does not fit the code");
    std::vector<int32_t> lines(static_cast<size_t>(lineCount));
    for (int32_t& line : lines) line = ReadInt();
    const int32_t nameCount = ReadCount();
    if (nameCount != 0 && nameCount != p->nups) Fail("upvalue names do not fit the prototype");
    std::vector<TString*> names(static_cast<size_t>(nameCount));
    for (TString*& name : names) name = ReadString(size_t(ReadCount()));
    const int32_t localCount = ReadCount();
    std::vector<LocVar> locals;
    for (int32_t i = 0; i < localCount; i++) {
        LocVar var;
        var.varname = ReadString(size_t(ReadCount()));
        var.startpc = ReadInt();
        var.endpc = ReadInt();
        if (var.startpc < 0 || var.startpc > var.endpc || var.endpc > p->sizecode) Fail("local scope outside the code");
        locals.push_back(var);
    }
    if (!luaG_checklocvars(locals.data(), localCount, p->maxstacksize)) Fail("more locals than registers");

    // no collection can run from here to the end: the new strings are safe unanchored
    int* newLines = luaM_newvector(L, lineCount, int);
    std::copy(lines.begin(), lines.end(), newLines);
    TString** newNames = luaM_newvector(L, nameCount, TString*);
    std::copy(names.begin(), names.end(), newNames);
    LocVar* newLocals = luaM_newvector(L, localCount, LocVar);
    std::copy(locals.begin(), locals.end(), newLocals);
    luaM_freearray(L, p->lineinfo, p->sizelineinfo, int);
    luaM_freearray(L, p->upvalues, p->sizeupvalues, TString*);
    luaM_freearray(L, p->locvars, p->sizelocvars, LocVar);
    p->source = source;
    p->lineinfo = newLines;
    p->sizelineinfo = lineCount;
    p->upvalues = newNames;
    p->sizeupvalues = nameCount;
    p->locvars = newLocals;
    p->sizelocvars = localCount;
    luaC_objbarrier(L, p, source);
    for (TString* s : names) luaC_objbarrier(L, p, s);
    for (const LocVar& v : locals) luaC_objbarrier(L, p, v.varname);
}

bool IsConstant(const TValue* o)
{
    return ttisnil(o) || ttisboolean(o) || ttisnumber(o) || ttisstring(o);
}

// constants, nested prototypes, then the code, which must pass the code check
void Reader::StepProto(Frame& f)
{
    lua_State* L = m_pL;
    Proto* p = f.proto;
    for (;;) {
        switch (f.phase) {
            case 0: {
                const int32_t n = ReadCount();
                p->k = luaM_newvector(L, n, TValue);
                for (int32_t i = 0; i < n; i++) setnilvalue(&p->k[i]);
                p->sizek = n;
                f.phase = 1;
                [[fallthrough]];
            }
            case 1:
                if (f.index < uint32_t(p->sizek)) {
                    f.phase = 2;
                    if (!BeginValue(Want::Value)) return;
                    continue;
                }
                f.phase = 3;
                continue;
            case 2:
                if (!IsConstant(L->top - 1)) Fail("bad constant");
                setobj(L, &p->k[f.index], L->top - 1);
                luaC_barrier(L, p, L->top - 1);
                lua_pop(L, 1);
                f.index++;
                f.phase = 1;
                continue;
            case 3: {
                const int32_t n = ReadCount();
                p->p = luaM_newvector(L, n, Proto*);
                for (int32_t i = 0; i < n; i++) p->p[i] = nullptr;
                p->sizep = n;
                f.index = 0;
                f.phase = 4;
                [[fallthrough]];
            }
            case 4:
                if (f.index < uint32_t(p->sizep)) {
                    f.phase = 5;
                    if (!BeginValue(Want::Proto)) return;
                    continue;
                }
                break;
            default:
                p->p[f.index++] = m_pLast;
                luaC_objbarrier(L, p, m_pLast);
                f.phase = 4;
                continue;
        }
        break;
    }
    const int32_t n = ReadCount();
    luaM_freearray(L, p->code, p->sizecode, Instruction);
    p->code = nullptr;
    p->sizecode = 0;
    p->code = luaM_newvector(L, n, Instruction);
    p->sizecode = n;
    ReadBlock(p->code, sizeof(Instruction) * size_t(n));
    uint8_t tail[4];
    ReadBlock(tail, sizeof(tail));
    p->nups = tail[0];
    p->numparams = tail[1];
    p->is_vararg = tail[2];
    p->maxstacksize = tail[3];
    if (!luaG_checkcode(p)) Fail("bad code");
    const int32_t ref = f.ref;
    Finish();
    RegisterProto(ref, p);
}

// stack: the coroutine; its values, then its frames and state, then its open upvalues
void Reader::StepThread(Frame& f)
{
    lua_State* L = m_pL;
    for (;;) {
        lua_State* co = thvalue(Slot(f.base));
        switch (f.phase) {
            case 0: {
                const uint32_t n = ReadU32();
                if (n == 0 || n > uint32_t(kMaxThreadSlots)) Fail("bad thread stack");
                co->top = co->stack;
                co->status = LUA_ERRRUN; // not resumable until its frames are in place
                f.count = n;
                f.phase = 1;
                [[fallthrough]];
            }
            case 1:
                if (f.index < f.count) {
                    f.phase = 2;
                    if (!BeginValue(Want::Value)) return;
                    continue;
                }
                ReadThreadState(co);
                f.phase = 3;
                f.index = 0;
                continue;
            case 2:
                // a collection may have shrunk the stack since the last value
                if (co->stack_last - co->top <= 1) ResizeThread(co, 2 * co->stacksize, 0);
                setobj2s(L, co->top, L->top - 1);
                co->top++;
                lua_pop(L, 1);
                f.index++;
                f.phase = 1;
                continue;
            case 3:
                f.phase = 4;
                if (!BeginValue(Want::Upvalue)) return;
                [[fallthrough]];
            default: {
                if (lua_isnil(L, -1)) {
                    lua_pop(L, 1);
                    Finish();
                    return;
                }
                if (!IsBox(L->top - 1)) Fail("upvalue expected");
                UpVal* uv = clvalue(L->top - 1)->l.upvals[0];
                OpenUpvalue(f, co, uv, ReadInt());
                lua_pop(L, 1);
                f.phase = 3;
                continue;
            }
        }
    }
}

// Whether the caller stopped in the call that made the callee's frame; a tail
// call keeps its caller's frame only for an engine function.
struct ThreadSizes {
    int stackSlots;
    int frames;
};

void resizeThread(lua_State* co, void* ud)
{
    const ThreadSizes& sizes = *static_cast<const ThreadSizes*>(ud);
    if (sizes.stackSlots > 0) luaD_reallocstack(co, sizes.stackSlots);
    if (sizes.frames > 0) luaD_reallocCI(co, sizes.frames);
}

// The coroutine runs no protected call of its own, so its memory errors are
// caught on it and raised again on the reading state.
void Reader::ResizeThread(lua_State* co, int stackSlots, int frames)
{
    ThreadSizes sizes{stackSlots, frames};
    if (luaD_rawrunprotected(co, resizeThread, &sizes) != 0) luaD_throw(m_pL, LUA_ERRMEM);
}

bool IsSuspendedCall(const Proto* p, const FrameFields& caller, const FrameFields& callee, bool calleeIsC)
{
    const Instruction i = p->code[caller.pc - 1];
    const OpCode op = GET_OPCODE(i);
    if (op != OP_CALL && !(op == OP_TAILCALL && calleeIsC)) return false;
    if (callee.func != caller.base + GETARG_A(i)) return false;
    return callee.nresults == (op == OP_CALL ? GETARG_C(i) - 1 : LUA_MULTRET);
}

// Frames, status and positions, checked against the values read before they
// become the coroutine's: a suspended coroutine must resume as a real one.
void Reader::ReadThreadState(lua_State* co)
{
    const int32_t values = int32_t(co->top - co->stack);
    const uint32_t count = ReadU32();
    if (count == 0 || count > LUAI_MAXCALLS) Fail("bad thread frames");
    std::vector<FrameFields> frames(count);
    for (FrameFields& fr : frames) {
        fr.base = ReadInt();
        fr.func = ReadInt();
        fr.top = ReadInt();
        fr.nresults = ReadInt();
        fr.pc = ReadInt();
    }
    const uint8_t status = ReadByte();
    const int32_t base = ReadInt();
    const int32_t top = ReadInt();
    const int32_t handler = ReadInt();

    const bool suspended = status == LUA_YIELD;
    if (status > LUA_ERRERR) Fail("bad thread status");
    // a coroutine that can run again has no handler: none survives a yield or a return
    const bool runnable = suspended || (status == 0 && count == 1);
    if (top != values || handler < 0 || handler % kStreamSlotBytes != 0 || handler / kStreamSlotBytes >= values ||
        (runnable && handler != 0))
        Fail("bad thread state");
    const FrameFields& first = frames[0];
    if (first.func != 0 || first.base != 1 || first.top < 1 || first.top > kMaxThreadSlots || first.pc != 0)
        Fail("bad thread frames");
    if (suspended && count < 2) Fail("bad thread frames");
    // every frame lies over a function inside its caller's frame
    for (uint32_t i = 1; i < count; i++) {
        const FrameFields& caller = frames[i - 1];
        const FrameFields& fr = frames[i];
        if (fr.func < caller.base || fr.func >= caller.top || fr.func >= values || fr.base <= fr.func ||
            fr.top < fr.base || fr.top > kMaxThreadSlots || fr.nresults < LUA_MULTRET || fr.nresults > LUAI_MAXCSTACK ||
            !ttisfunction(co->stack + fr.func))
            Fail("bad thread frames");
    }
    int32_t needed = first.top > values ? first.top : values;
    for (uint32_t i = 1; i < count; i++) {
        const FrameFields& fr = frames[i];
        const Closure* fn = clvalue(co->stack + fr.func);
        const bool last = i + 1 == count;
        if (fn->c.isC) {
            if (fr.pc != 0 || (suspended && !last)) Fail("bad thread frames");
        } else {
            const Proto* p = fn->l.p;
            if (p == m_pAnchor || p == m_pBoxProto) Fail("bad thread frames");
            if (fr.pc < 1 || fr.pc > p->sizecode) Fail("bad resume position");
            // the extra arguments lie between the function and the base, as the call left them
            const int32_t passed = fr.base - fr.func - 1;
            if (p->is_vararg ? passed < p->numparams : passed != 0) Fail("bad thread frames");
            if (fr.base > kMaxThreadSlots - p->maxstacksize) Fail("bad thread frames");
            if (fr.base + p->maxstacksize > needed) needed = fr.base + p->maxstacksize;
            if (suspended) {
                if (last || fr.top != fr.base + p->maxstacksize ||
                    !IsSuspendedCall(p, fr, frames[i + 1], clvalue(co->stack + frames[i + 1].func)->c.isC != 0))
                    Fail("bad resume position");
            }
        }
        if (fr.top > needed) needed = fr.top;
    }
    if (base < frames[count - 1].base || base > top) Fail("bad thread state");

    // the stack first, so that every frame lies inside it at all times
    const int ciSize = 2 * int(count) > LUAI_MAXCALLS ? LUAI_MAXCALLS : 2 * int(count);
    ResizeThread(co, co->stack_last - co->stack < needed ? needed : 0, ciSize < BASIC_CI_SIZE ? BASIC_CI_SIZE : ciSize);
    for (StkId o = co->top; o <= co->stack + needed; o++) setnilvalue(o);
    const Instruction* pc = nullptr;
    for (uint32_t i = 0; i < count; i++) {
        const FrameFields& fr = frames[i];
        CallInfo* ci = co->base_ci + i;
        ci->base = co->stack + fr.base;
        ci->func = co->stack + fr.func;
        ci->top = co->stack + fr.top;
        ci->nresults = fr.nresults;
        ci->tailcalls = 0;
        if (i > 0 && !clvalue(ci->func)->c.isC) pc = clvalue(ci->func)->l.p->code + fr.pc;
        ci->savedpc = pc; // an engine frame keeps its caller's position
    }
    co->ci = co->base_ci + (count - 1);
    co->savedpc = co->ci->savedpc;
    co->status = status;
    co->base = co->stack + base;
    co->errfunc = ptrdiff_t(handler / kStreamSlotBytes) * ptrdiff_t(sizeof(TValue));
}

// Opens a boxed upvalue on a slot of the coroutine: out of the collector's
// list of objects, into the coroutine's list (highest slot first) and the
// global one. It is left gray, as the collector leaves open upvalues it saw.
void Reader::OpenUpvalue(Frame& f, lua_State* co, UpVal* uv, int32_t slot)
{
    global_State* g = G(m_pL);
    if (uv->v != &uv->u.value) Fail("upvalue opened twice");
    if (slot < 0 || slot >= int32_t(co->top - co->stack)) Fail("bad upvalue slot");
    if (f.lastOpen != nullptr && !(co->stack + slot < gco2uv(f.lastOpen)->v)) Fail("bad upvalue slot");
    GCObject* o = obj2gco(uv);
    GCObject** pp = &g->rootgc;
    while (*pp != nullptr && *pp != o) pp = &(*pp)->gch.next;
    if (*pp == nullptr) Fail("upvalue opened twice");
    if (g->sweepgc == &o->gch.next) g->sweepgc = pp;
    *pp = o->gch.next;
    resetbits(o->gch.marked, WHITEBITS | bitmask(BLACKBIT));
    uv->v = co->stack + slot;
    o->gch.next = nullptr;
    if (f.lastOpen == nullptr)
        co->openupval = o;
    else
        f.lastOpen->gch.next = o;
    f.lastOpen = o;
    uv->u.l.prev = &g->uvhead;
    uv->u.l.next = g->uvhead.u.l.next;
    uv->u.l.next->u.l.prev = uv;
    g->uvhead.u.l.next = uv;
}

} // namespace

void LuaUnpersist(lua_State* L, lua_Reader reader, void* ud)
{
    luaL_checkstack(L, 8, "unpersist");
    lua_settop(L, kPermanentsIndex);
    lua_newtable(L);
    {
        CollectorPause pause(L);
        Reader(L, reader, ud).Run();
    }
    lua_replace(L, kReferencesIndex);
    lua_settop(L, kReferencesIndex);
}
