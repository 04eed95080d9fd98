/*
 * Saves the Lua game table to a persistent stream and loads it back, all in memory. Save and Load
 * turn the script part into a string of bytes and back, so tests can change the running game in
 * between or damage the bytes. Values that cannot be written out, such as engine functions, travel
 * by name through two permanents tables, which the fixture sets up first. Two global stream
 * pointers mark a save or load in progress, and have to be null again afterwards.
 */
#include "TOK/App/appScriptState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BAS/Files/blkMemBlock.h"
#include "BAS/Files/psPersistStream.h"
#include "tests/TOK/ObjectFixture.h"
#include "TOK/App/appPermanents.h"
#include "TOK/App/appPersistHandles.h"
#include "TOK/Script/luaValueReaders.h"
#include "lauxlib.h"

namespace {

class ScriptStateTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        RegisterPersistenceTables(L);
    }

    // The session part stands for itself: 4 bytes before the script part.
    std::string Save(bool* pOk = nullptr)
    {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateMemBlock(65536);
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(1, pBlock);
        const bool bOk = SaveScriptState(L, *pStream);
        if (pOk) *pOk = bOk;
        pStream = nullptr;
        std::string bytes(pBlock->GetSize(), '\0');
        pBlock->Read(0, bytes.data(), static_cast<uint32_t>(bytes.size()));
        return bytes;
    }

    // False for a refusal, also when the stream itself ran short.
    bool Load(std::string bytes)
    {
        BAS::RCPtr<BAS::IBlock> pBlock = BAS::CreateStaticMemBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
        BAS::RCPtr<BAS::IPersistStream> pStream = BAS::CreatePersistStream(0, pBlock);
        try {
            return LoadScriptState(L, *pStream);
        } catch (const BAS::Exception&) {
            return false;
        }
    }

    std::string Eval(const std::string& strExpression)
    {
        // Only the first result survives tostring, and a call that yields no value at all makes it
        // raise an error; cases that may return nothing are therefore counted with select('#',
        // ...).
        Run("result = tostring(" + strExpression + ")");
        return Global("result");
    }
};

TEST_F(ScriptStateTest, PermanentsNameGlobalsTablesAndIteratorsBothWays)
{
    struct Case {
        const char* szValue;
        const char* szName;
    } cases[] = {
        {"_G", "_G"},
        {"game", "game"},
        {"print", ".print"},
        {"string.format", "string.format"},
        {"table.insert", "table.insert"},
        {"coroutine.yield", "coroutine.yield"},
        {"game.ReloadStaticClasses", "game.ReloadStaticClasses"},
        {"GetObjectPersistHandle", ".GetObjectPersistHandle"},
        {"(ipairs({}))", "__ipairsaux__"},
        {"(pairs({}))", "__luaB_next__"},
    };
    // The save table leads from value to name and the load table back. Functions held directly by
    // _G get a leading dot, as print becomes .print, while members read as table.member. The
    // parentheses round ipairs({}) cut its three results down to the iterator.
    for (const Case& c : cases) {
        EXPECT_EQ(Eval(std::string("PlutoPermanentTableSave[") + c.szValue + "]"), c.szName) << c.szValue;
        EXPECT_EQ(Eval(std::string("PlutoPermanentTableLoad['") + c.szName + "'] ~= nil"), "true") << c.szName;
    }
    EXPECT_EQ(Eval("rawequal(PlutoPermanentTableLoad['string.format'], string.format)"), "true");
    EXPECT_EQ(Eval("PlutoPermanentTableSave[function() end]"), "nil");
    EXPECT_EQ(Eval("PlutoPermanentTableSave[game.g_Classes]"), "nil"); // classes come at each save
    EXPECT_EQ(Eval("PlutoPermanentTableLoad[12]"), "nil");
}

TEST_F(ScriptStateTest, ClassesJoinThePermanentsAtEachSaveAndLoad)
{
    // The class is defined after SetUp built the permanents tables, so it can be named only if
    // classes are added at the time of the save or load.
    Run("DefineClass('LateClass', {'CObject'}, {})");
    lua_getglobal(L, kPermanentsSaveGlobal);
    AddClassPermanents(L, PermanentsDirection::Save);
    lua_setglobal(L, "save");
    lua_getglobal(L, kPermanentsLoadGlobal);
    AddClassPermanents(L, PermanentsDirection::Load);
    lua_setglobal(L, "load");
    EXPECT_EQ(Eval("save[game.g_Classes]"), "g_Classes");
    EXPECT_EQ(Eval("save[game.g_Classes.LateClass]"), "g_Classes.LateClass");
    EXPECT_EQ(Eval("rawequal(load['g_Classes.House'], game.g_Classes.House)"), "true");
}

TEST_F(ScriptStateTest, RoundTripRestoresTheGameTableThroughTheHooksInOrder)
{
    // The game holds one of each awkward kind: a table that contains itself, one reached by two
    // paths, C iterators, an engine function and a class. The last two must come back as the live
    // ones, not as copies.
    Run("DefineClass('LateClass', {'CObject'}, {})\n"
        "game.counter = 5\n"
        "game.list = {1, 2, 3, name = 'three'}\n"
        "game.list.self = game.list\n"
        "game.iterate = ipairs({})\n"
        "game.step = pairs({})\n"
        "game.class = game.g_Classes.LateClass\n"
        "game.format = string.format\n"
        "game.g_LuaObjRefs[1] = {hp = 7}\n"
        "game.pair = {game.list}\n");
    bool bOk = false;
    const std::string bytes = Save(&bOk);
    ASSERT_TRUE(bOk);
    // The tag has four bytes, the last one zero, so the length must be given explicitly or the
    // comparison would use three.
    EXPECT_EQ(bytes.substr(0, 4), std::string("LUA\0", 4));
    // Each kind of change is made: a value altered, a table replaced, a key added, an entry
    // removed. Loading has to undo them all, including game.extra.
    Run("game.counter = 9; game.list = {7}; game.extra = true; game.g_LuaObjRefs[1] = nil; SavedGameEvents = {}");
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Eval("game.counter"), "5");
    EXPECT_EQ(Eval("game.list[3] .. game.list.name"), "3three");
    EXPECT_EQ(Eval("rawequal(game.list.self, game.list)"), "true");
    EXPECT_EQ(Eval("game.extra"), "nil");
    EXPECT_EQ(Eval("rawequal(game.class, game.g_Classes.LateClass)"), "true");
    EXPECT_EQ(Eval("rawequal(game.format, string.format)"), "true");
    // The iterator answers index 1 and value 4 for control value 0; select(2, ...) drops the
    // index.
    EXPECT_EQ(Eval("select(2, game.iterate({4, 5}, 0))"), "4");
    EXPECT_EQ(Eval("game.step({x = 1})"), "x");
    EXPECT_EQ(Eval("game.g_LuaObjRefs[1].hp"), "7");
    // What the save shared stays one table, not a live one refilled.
    EXPECT_EQ(Eval("rawequal(game.pair[1], game.list) and #game.list"), "3");
    EXPECT_EQ(Eval("table.concat(SavedGameEvents, ' ')"), "GlobalOnLoad OnLoad");
    EXPECT_EQ(g_pLoadingStream, nullptr);
    EXPECT_EQ(g_pSavingStream, nullptr);
}

TEST_F(ScriptStateTest, AGameTooBigForTwoCopiesInThePoolIsRefusedWithTheRunningOneWhole)
{
    // Some 4.5 MB of numbers in a pool of 8: the saved copy does not fit
    // beside the running game, which a failed read must leave whole.
    Run("game.big = {} for i = 1, 700 do local t = {} for j = 1, 400 do t[j] = i + j end game.big[i] = t end");
    bool bOk = false;
    const std::string bytes = Save(&bOk);
    ASSERT_TRUE(bOk);
    Run("game.big[700][400] = 0; SavedGameEvents = {}");
    EXPECT_FALSE(Load(bytes));
    EXPECT_FALSE(m_log.Take("Loading the script state failed").empty());
    // The live game has 0 in the last cell, so the sum is 700 + 0. Had the saved one been applied,
    // the cell would hold 700 + 400 and the sum would be 1800.
    EXPECT_EQ(Eval("#game.big + game.big[700][400]"), "700");
    EXPECT_EQ(Eval("#SavedGameEvents"), "0");
}

TEST_F(ScriptStateTest, SavingTwiceWritesEqualBytes)
{
    Run("game.a = {x = 1, y = {2, 3}}; game.b = 'text'");
    EXPECT_EQ(Save(), Save());
}

TEST_F(ScriptStateTest, AnUnnamedEngineFunctionFailsTheSaveWithTheStateUsable)
{
    // Made after SetUp filled the permanents, the function has no name there, and a C function has
    // no Lua code to write in its place.
    lua_pushcfunction(L, [](lua_State*) { return 0; });
    lua_setglobal(L, "unnamed");
    Run("game.f = unnamed");
    bool bOk = true;
    Save(&bOk);
    EXPECT_FALSE(bOk);
    EXPECT_FALSE(m_log.Take("Saving the script state failed").empty());
    EXPECT_EQ(g_pSavingStream, nullptr);
    Run("game.f = nil");
    Save(&bOk);
    EXPECT_TRUE(bOk);
}

TEST_F(ScriptStateTest, AScriptPartWithoutItsTagIsRefusedAndNothingRuns)
{
    Run("game.counter = 5");
    std::string bytes = Save();
    Run("game.counter = 6; SavedGameEvents = {}");
    for (const char* szHead : {"LUB", "lua"}) {
        std::string damaged = bytes;
        damaged.replace(0, 3, szHead);
        EXPECT_FALSE(Load(damaged)) << szHead;
    }
    EXPECT_EQ(Eval("game.counter"), "6");
    EXPECT_EQ(Eval("#SavedGameEvents"), "0");
    EXPECT_EQ(g_pLoadingStream, nullptr);
}

TEST_F(ScriptStateTest, CutAndFlippedScriptPartsNeverCrash)
{
    Run("game.data = {1, 'two', {three = 3}, false}\n"
        "game.fn = function(x) return x + game.data[1] end");
    const std::string bytes = Save();
    // Each prefix, from empty to one byte short, must be refused. Assigning game.data after each
    // attempt shows the Lua state still runs code.
    for (size_t uCut = 0; uCut < bytes.size(); ++uCut) {
        EXPECT_FALSE(Load(bytes.substr(0, uCut))) << uCut;
        Run("game.data = {1}");
    }
    // A changed byte may still give a readable game, for example inside a string, so the result is
    // not checked, only that the state survives. XOR with a non-zero mask changes the byte
    // whatever its value.
    for (size_t i = 8; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
        Load(flipped);
        Run("game.data = {1}");
    }
    EXPECT_EQ(g_pLoadingStream, nullptr);
}

TEST_F(ScriptStateTest, AFailingApplySavedGameTableFailsTheLoad)
{
    const std::string bytes = Save();
    Run("function ApplySavedGameTable() error('no') end; SavedGameEvents = {}");
    // An error here fails the load and stops it before GlobalOnLoad and OnLoad, which would have
    // added to SavedGameEvents.
    EXPECT_FALSE(Load(bytes));
    EXPECT_FALSE(m_log.Take("ApplySavedGameTable").empty());
    EXPECT_EQ(Eval("#SavedGameEvents"), "0");
}

TEST_F(ScriptStateTest, ErrorsOfTheOtherHooksAreContained)
{
    // Errors in these four hooks leave the result true; kept going from 4 back to 3 shows the
    // saved table was applied all the same.
    Run("function game.OnSave() error('save hook') end\n"
        "function ClearLuaNonPermanent() error('clear hook') end\n"
        "function GlobalOnLoad() error('global hook') end\n"
        "function game.OnLoad() error('load hook') end\n"
        "game.kept = 3");
    bool bOk = false;
    const std::string bytes = Save(&bOk);
    EXPECT_TRUE(bOk);
    Run("game.kept = 4");
    EXPECT_TRUE(Load(bytes));
    EXPECT_EQ(Eval("game.kept"), "3");
}

TEST_F(ScriptStateTest, PersistHandlesOutsideASaveOrLoadReportAndAnswerNothing)
{
    EXPECT_EQ(Eval("GetObjectPersistHandle(1)"), "0");
    EXPECT_FALSE(m_log.Take("the function can be used only when the game is persisted(saved)").empty());
    EXPECT_EQ(Eval("select('#', GetCObjectFromPersistHandle(0))"), "0");
    EXPECT_FALSE(m_log.Take("the function can be used only when the game is persisted(loaded)").empty());
}

TEST_F(ScriptStateTest, PersistHandlesAskTheStreamsInProgress)
{
    std::unique_ptr<TOK::GameObject> pObject(TOK::CreateGameObject("CObject"));
    ASSERT_NE(pObject, nullptr);
    BAS::RCPtr<BAS::IPersistStream> pWrite = BAS::CreatePersistStream(1, BAS::CreateMemBlock(256));
    // Setting the pointer by hand stands for a save in progress. It is cleared below while pWrite
    // still lives, so it never dangles.
    g_pSavingStream = pWrite.Get();
    *static_cast<TOK::GameObject**>(lua_newuserdata(L, sizeof(TOK::GameObject*))) = pObject.get();
    // luaL_newmetatable leaves the metatable on the stack whether it is new or already registered.
    // The userdata holds just a pointer; pObject stays the owner.
    luaL_newmetatable(L, kLuaGameObjectMetatable);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "object");
    EXPECT_EQ(Eval("GetObjectPersistHandle(object)"), "-2");
    EXPECT_EQ(Eval("GetObjectPersistHandle({})"), "0");
    g_pSavingStream = nullptr;

    BAS::RCPtr<BAS::IPersistStream> pRead = BAS::CreatePersistStream(0, BAS::CreateMemBlock(256));
    g_pLoadingStream = pRead.Get();
    lua_pushcfunction(L, LuaGetCObjectFromPersistHandle);
    lua_pushinteger(L, 0);
    lua_call(L, 1, 1);
    // Handle 0 gives a real object userdata whose pointer is null, unlike the string argument
    // below, which gives no result at all.
    void* pPayload = CheckLuaUserdata(L, -1, kLuaGameObjectMetatable);
    ASSERT_NE(pPayload, nullptr);
    EXPECT_EQ(*static_cast<TOK::GameObject**>(pPayload), nullptr);
    lua_pop(L, 1);
    EXPECT_EQ(Eval("select('#', GetCObjectFromPersistHandle('x'))"), "0");
    g_pLoadingStream = nullptr;
}

} // namespace
