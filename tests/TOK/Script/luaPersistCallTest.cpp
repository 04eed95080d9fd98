// LuaPersist and LuaUnpersist called from engine code: their stack contracts,
// the stream callbacks, deep graphs and light userdata.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "BAS/Core/crException.h"
#include "TOK/Script/luaPersist.h"
#include "tests/TOK/Script/PlutoState.h"

namespace {

// Calls the C++ entry points directly instead of through the script library, so that a test can
// look at the stack they leave behind.
class PersistCallTest : public PlutoTest {
protected:
    // Runs fn protected over the stack as it is; answers the error message or "".
    std::string Protected(lua_CFunction fn, void* ud)
    {
        // The function and its data go below what the test has pushed: {permanents, root} becomes
        // {fn, ud, permanents, root}. The top is then 4, which makes 3 arguments. On success every
        // result stays on the stack for the test to inspect.
        lua_pushcfunction(L, fn);
        lua_insert(L, 1);
        lua_pushlightuserdata(L, ud);
        lua_insert(L, 2);
        const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
        if (status == 0) return "";
        // The text is copied before the pop, because Lua may free the string once the stack no
        // longer holds it.
        std::string msg = lua_tostring(L, -1);
        lua_pop(L, 1);
        return msg;
    }
};

// Keeps one size per writer call next to the joined bytes, so both the content and the way it was
// split can be checked.
struct Recorder {
    std::vector<size_t> sizes;
    std::string bytes;
    bool bThrow = false;
};

int recordingWriter(lua_State*, const void* p, size_t size, void* ud)
{
    Recorder& r = *static_cast<Recorder*>(ud);
    // Thrown before anything is recorded, and straight through the engine code that called the
    // writer.
    if (r.bThrow) throw std::runtime_error("disk full");
    r.sizes.push_back(size);
    r.bytes.append(static_cast<const char*>(p), size);
    return 1; // ignored
}

// stack: writer data, permanents, root
int callPersist(lua_State* L)
{
    void* ud = lua_touserdata(L, 1);
    // The writer data must leave the stack first, so that LuaPersist finds the permanents at 1 and
    // the root at 2.
    lua_remove(L, 1);
    LuaPersist(L, recordingWriter, ud);
    // Returning the whole stack hands the test exactly what LuaPersist left, including any surplus
    // value.
    return lua_gettop(L);
}

TEST_F(PersistCallTest, HandsEachFieldToTheWriterAtOnceAndKeepsTheStack)
{
    Recorder r;
    lua_newtable(L);
    lua_pushliteral(L, "hello");
    ASSERT_EQ(Protected(callPersist, &r), "");
    // Four words of 4 bytes, then the 5 characters of "hello", 21 bytes in all. A writer that
    // gathered fields into blocks would show fewer and larger sizes.
    EXPECT_EQ(r.sizes, (std::vector<size_t>{4, 4, 4, 4, 5}));
    EXPECT_EQ(r.bytes, Bytes().Record(0, 4).Text("hello").s);
    ASSERT_EQ(lua_gettop(L), 2);
    EXPECT_TRUE(lua_istable(L, 1));
    EXPECT_STREQ(lua_tostring(L, 2), "hello");
}

TEST_F(PersistCallTest, AWriterExceptionIsAScriptError)
{
    Recorder r;
    r.bThrow = true;
    lua_newtable(L);
    lua_pushinteger(L, 1);
    // The exception's own text becomes the Lua error message, with no position or prefix added.
    EXPECT_EQ(Protected(callPersist, &r), "disk full");
    EXPECT_EQ(Eval("return 'still' .. 'usable'"), "stillusable");
}

// Hands out one byte per call and checks that the reader always says how many it still wants.
struct Trickle {
    std::string bytes;
    size_t at = 0;
    // Starts at the largest value so that the first call is certain to lower it.
    size_t minWanted = SIZE_MAX;
    bool bThrow = false;
};

// On entry size holds what the caller still wants, on return what it was given, so the wish must
// be noted before it is overwritten. A null result marks the end of the data.
const char* tricklingReader(lua_State*, void* ud, size_t* size)
{
    Trickle& t = *static_cast<Trickle*>(ud);
    if (t.bThrow) BAS_THROW(BAS::ExCritical, "bad sector");
    if (*size < t.minWanted) t.minWanted = *size;
    if (t.at == t.bytes.size()) return nullptr;
    *size = 1;
    // Points into the string itself, which must therefore stay unchanged while the stream is being
    // read.
    return t.bytes.data() + t.at++;
}

// stack: reader data, permanents
int callUnpersist(lua_State* L)
{
    void* ud = lua_touserdata(L, 1);
    lua_remove(L, 1);
    LuaUnpersist(L, tricklingReader, ud);
    return lua_gettop(L);
}

TEST_F(PersistCallTest, ReadsThroughAnyBlockSizesAndLeavesTheRootAtTwo)
{
    Trickle t;
    t.bytes = Eval("return pluto.persist({}, {1, 'two', {3}})");
    lua_newtable(L);
    ASSERT_EQ(Protected(callUnpersist, &t), "");
    EXPECT_GE(t.minWanted, 1u);
    // Only the permanents and the root remain. Storing the global then takes the root from the
    // top.
    ASSERT_EQ(lua_gettop(L), 2);
    lua_setglobal(L, "got");
    EXPECT_EQ(Eval("return got[1] == 1 and got[2] == 'two' and got[3][1] == 3"), "true");
}

TEST_F(PersistCallTest, AReaderExceptionIsAScriptError)
{
    Trickle t;
    t.bThrow = true;
    lua_newtable(L);
    EXPECT_EQ(Protected(callUnpersist, &t), "bad sector");
}

TEST_F(PersistCallTest, DeepChainsRoundTripWithoutRecursion)
{
    // Passes 134217728, which is 128 MiB, ahead of a chain of 100000 linked tables.
    Reopen(size_t(128) << 20);
    // Each table hangs from the one before, so a walk with one C call per level would nest 100000
    // deep. Table i holds i, hence after depth steps v[1] must equal depth; a lost or swapped link
    // shows up as 'wrong'.
    EXPECT_EQ(Eval("local root = {} local t = root "
                   "for i = 1, 100000 do local n = {i} t.next = n t = n end "
                   "local s = pluto.persist({}, root) "
                   "local v = pluto.unpersist({}, s) "
                   "local depth = 0 "
                   "while v.next do v = v.next depth = depth + 1 if v[1] ~= depth then return 'wrong' end end "
                   "return depth == 100000"),
              "true");
}

int pushWideLightUserdata(lua_State* L)
{
    // 0x123456789 needs 33 bits, one more than the stream keeps. The cast holds it only where
    // pointers are wider than 32 bits.
    lua_pushlightuserdata(L, reinterpret_cast<void*>(uintptr_t(0x123456789ull)));
    return 1;
}

TEST_F(PersistCallTest, LightUserdataTravelsIn32Bits)
{
    // The top bit of the 32 is set, so the stored word is negative as a signed number. Reading
    // must widen it with zeros; with sign extension the pointer would come back different.
    lua_pushlightuserdata(L, reinterpret_cast<void*>(uintptr_t(0x89abcdefu)));
    lua_setglobal(L, "narrow");
    EXPECT_EQ(Eval("return pluto.unpersist({}, pluto.persist({}, narrow)) == narrow"), "true");
    EXPECT_EQ(Eval("return pluto.persist({}, narrow)"), Bytes().Record(0, 2).Int(int32_t(0x89abcdefu)).s);
    lua_register(L, "wide", pushWideLightUserdata);
    EXPECT_EQ(Eval("local ok, e = pcall(pluto.persist, {}, wide()) return e"), "Light userdata does not fit 32 bits");
}

} // namespace
