// Network messages: the tag bytes of each form, random round trips, handles
// resolved through the scripts' tables, cut and deep messages, and hashes.
#include "TOK/App/appNetworkLib.h"

#include <string>

#include "TOK/Script/luaPointLib.h"
#include "tests/TOK/LuaStateFixture.h"

namespace {

// Gives the tests a Lua state with the point and network libraries open, and turns script
// expressions into text that C++ can compare.
class NetworkLib : public LuaStateFixture {
protected:
    void SetUp() override
    {
        LuaStateFixture::SetUp();
        OpenPointLib(L);
        OpenNetworkLib(L);
        // The extra parentheses in hex drop gsub's second result, the number of replacements.
        // count uses select('#') so that nil values are counted too, which the length of a table
        // would not ensure.
        Run("function hex(s) return (s:gsub('.', function(c) return string.format('%02X ', c:byte()) end)) end\n"
            "function count(...) return select('#', ...) end\n");
    }

    // The message of the arguments as hexadecimal bytes.
    std::string Bytes(const std::string& strArguments)
    {
        Run("result = hex(Network.Serialize(" + strArguments + "))");
        std::string strBytes = Global("result");
        // hex leaves a space after each byte. An empty message has none to remove, and pop_back on
        // an empty string is undefined.
        if (!strBytes.empty()) strBytes.pop_back();
        return strBytes;
    }
    std::string Value(const std::string& strExpression)
    {
        Run("result = " + strExpression);
        return Global("result");
    }
};

TEST_F(NetworkLib, EachFormHasItsTagAndWidth)
{
    // Numbers take the narrowest form and are stored low byte first with half the range added: 5
    // is 0x80 + 5 = 85, and 200 is 0x8000 + 0xC8, sent as C8 80. Zero is a tag alone. 'Tick' and
    // 'CheckHash' shrink to one byte, while 'tick' is spelled out, so that match respects case.
    // Functions and coroutines become 00.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "03 85"},
        {"-1", "03 7F"},
        {"128", "04 80 80"},
        {"200", "04 C8 80"},
        {"32768", "05 00 80 80"},
        {"100000", "05 A0 86 81"},
        {"8388608", "06 00 00 80 80"},
        {"-2147483647 - 1", "06 00 00 00 00"},
        {"0", "02"},
        {"nil", "01"},
        {"true, false", "10 11"},
        {"''", "09"},
        {"'abc'", "07 03 61 62 63"},
        {"'Tick'", "64"},
        {"'CheckHash', 'tick'", "6A 07 04 74 69 63 6B"},
        {"{5}", "0A 03 81 03 85 0B"},
        {"{}", "0A 0B"},
        {"print, coroutine.create(function() end)", "00 00"},
        {"point(1, 2)", "0C 01 80 02 80"},
        {"point(1, 2, -3)", "0D 01 80 02 80 FD 7F"},
        {"point(40000, 0)", "0E 40 9C 00 80 00 00 00 80"},
        {"", ""},
    };
    for (const auto& [szArguments, szBytes] : cases)
        EXPECT_EQ(Bytes(szArguments), szBytes) << szArguments;
    // From 256 characters on, the tag is 8 and the length takes two bytes, low byte first: 0, 1 is
    // 256.
    EXPECT_EQ(Value("Network.Serialize(string.rep('x', 256)):sub(1, 3) == '\\8\\0\\1'"), "true");
    // A longer string is cut to what two length bytes can state: 1 tag + 2 length + 65535
    // characters = 65538.
    EXPECT_EQ(Value("#Network.Serialize(string.rep('x', 70000))"), "65538");
    EXPECT_EQ(Value("Network.Serialize2(1, 'a') == Network.Serialize(1, 'a')"), "true");
}

TEST_F(NetworkLib, HandleObjectsTravelAsTheirHandles)
{
    // The class name is found through the metatable and has to be a key of game.g_Classes for an
    // object to travel as a handle. The tables here are what the receiving side searches:
    // SyncHandles directly, and a player's Handles through Network.PlayerResolve.
    Run("game = {g_Classes = {Unit = {}}, SyncHandles = {[7] = 'seven', [40000] = 'far'}}\n"
        "local players = {[2] = {Handles = {[0] = 'zero', [9] = 'nine'}}}\n"
        "function Network.PlayerResolve(a) return players[a] end\n"
        "Unit = {class = 'Unit'} Unit.__index = Unit\n"
        "function obj(t) return setmetatable(t, Unit) end\n");
    // SyncHandle wins over NetHandle, and a true in its place is sent as nil. NetHandle is
    // preceded by its Authority in four bytes, and handle 0 has its own tag without handle bytes.
    // Handles too large for two bytes take four: 70000 is 0x11170, sent as 70 11 01 80.
    const std::pair<const char*, const char*> cases[] = {
        {"obj{SyncHandle = 7}", "12 07 80"},
        {"obj{SyncHandle = 40000}", "13 40 9C 00 80"},
        {"obj{SyncHandle = true}", "01"},
        {"obj{SyncHandle = 7, NetHandle = 9}", "12 07 80"},
        {"obj{NetHandle = 0, Authority = 2}", "16 02 00 00 80"},
        {"obj{NetHandle = 9, Authority = 2}", "14 02 00 00 80 09 80"},
        {"obj{NetHandle = 70000, Authority = 2}", "15 02 00 00 80 70 11 01 80"},
    };
    for (const auto& [szValue, szBytes] : cases)
        EXPECT_EQ(Bytes(szValue), szBytes) << szValue;
    // An unknown class goes field by field: the table's three fields, 30 bytes.
    EXPECT_EQ(Value("#Network.Serialize({class = 'Other', SyncHandle = 7})"), "30");
    EXPECT_EQ(Value("select(1, Network.Unserialize(Network.Serialize(obj{SyncHandle = 7})))"), "seven");
    EXPECT_EQ(Value("select(1, Network.Unserialize(Network.Serialize(obj{SyncHandle = 40000})))"), "far");
    EXPECT_EQ(Value("select(1, Network.Unserialize(Network.Serialize(obj{NetHandle = 0, Authority = 2})))"), "zero");
    // An Authority given as the text '2' is sent as the number 2.
    EXPECT_EQ(Value("select(1, Network.Unserialize(Network.Serialize(obj{NetHandle = 9, Authority = '2'})))"), "nine");
    // An unknown player yields nil for the handle, but the value keeps its place, so the 1 after
    // it still arrives as the second.
    EXPECT_EQ(Value("count(Network.Unserialize(Network.Serialize(obj{NetHandle = 9, Authority = 5}, 1)))"), "2");
    EXPECT_EQ(Value("select(1, Network.Unserialize(Network.Serialize(obj{NetHandle = 9, Authority = 5})))"), "nil");
}

TEST_F(NetworkLib, RandomValuesComeBackEqual)
{
    // The generator is seeded with a constant, so a failure repeats. Its products stay below 73
    // million and the numbers made from it below one billion, within 32 bits. Tables are made only
    // down to depth 3, which ends the recursion. Strings reach 299 characters and so cover both
    // length forms. The comparison walks the keys both ways, since one direction would miss extra
    // fields in the result.
    Run(R"(
local seed = 12345
local function rand(n) seed = (seed * 1103 + 12345) % 65536 return seed % n end
local function value(depth)
  local kind = rand(depth > 3 and 6 or 7)
  if kind == 0 then return rand(9) == 0 and -2147483647 - 1 or (rand(65536) - 32768) * ({1, 3, 200, 30000})[rand(4) + 1] end
  if kind == 1 then local t = {} for i = 1, rand(300) do t[i] = string.char(rand(256)) end return table.concat(t) end
  if kind == 2 then return rand(2) == 0 end
  if kind == 3 then return point(rand(100000) - 50000, rand(70) - 35) end
  if kind == 4 then return point(rand(100) - 50, 3, rand(100000) - 5) end
  if kind == 5 then return ({'Tick', 'KeepAlive', 'SetCommand', 'Spawn', 'Damage', 'NetHandleFree', 'CheckHash'})[rand(7) + 1] end
  local t = {}
  for i = 1, rand(6) do t[rand(2) == 0 and i or ('k' .. rand(50))] = value(depth + 1) end
  return t
end
local function same(a, b)
  if type(a) ~= type(b) then return false end
  if type(a) ~= 'table' then return a == b end
  for k, v in pairs(a) do if not same(v, b[k]) then return false end end
  for k in pairs(b) do if a[k] == nil then return false end end
  return true
end
failures = 0
for round = 1, 300 do
  local values = {}
  for i = 1, rand(5) + 1 do values[i] = value(0) end
  local back = {Network.Unserialize(Network.Serialize(unpack(values)))}
  if #back ~= #values then failures = failures + 1 else
    for i = 1, #values do if not same(values[i], back[i]) then failures = failures + 1 end end
  end
end
)");
    EXPECT_EQ(Global("failures"), "0");
}

TEST_F(NetworkLib, CutAndStrayBytesEndTheValues)
{
    // Values completed before the break are kept, and the one being read is dropped, a table with
    // all its contents. So '\3\133\4\128' gives the 5 and loses the number that lacks its second
    // byte. A 0 byte, a table end outside a table and an unknown tag such as 99 also end the
    // reading.
    const std::pair<const char*, const char*> cases[] = {
        {"'\\3\\133\\4\\128'", "1"},
        {"'\\3\\133\\0\\3\\133'", "1"},
        {"'\\3\\133\\11'", "1"},
        {"'\\10\\3\\129\\3'", "0"},
        {"'\\10'", "0"},
        {"'\\7\\5abc'", "0"},
        {"'\\12\\1\\128\\2'", "0"},
        {"'\\20\\2\\0\\0'", "0"},
        {"'\\99'", "0"},
        {"''", "0"},
        {"35", "0"},
        {"{}", "0"},
    };
    for (const auto& [szArgument, szCount] : cases)
        EXPECT_EQ(Value(std::string("count(Network.Unserialize(") + szArgument + "))"), szCount) << szArgument;
    EXPECT_EQ(Value("count(Network.Unserialize2('\\16\\17'))"), "2");
}

TEST_F(NetworkLib, DeepAndCyclicTablesAreRefused)
{
    // deep has 200 levels, the outer table and 199 inside it, which is the most allowed, and
    // deeper adds one. The cyclic table is stopped by the same limit.
    Run("cyclic = {} cyclic.self = cyclic\n"
        "deep = {} local t = deep for i = 1, 199 do t[1] = {} t = t[1] end\n"
        "deeper = {deep}");
    EXPECT_EQ(Value("select(2, pcall(Network.Serialize, cyclic)):find('nested deeper than 200') ~= nil"), "true");
    // The innermost table takes 2 bytes and each of the 199 around it adds 4, for start, key 1 in
    // two bytes, and end: 199 * 4 + 2 = 798.
    EXPECT_EQ(Value("#Network.Serialize(deep)"), "798");
    EXPECT_EQ(Value("pcall(Network.Serialize, deeper)"), "false");
    EXPECT_EQ(Value("count(Network.Unserialize(Network.Serialize(deep)))"), "1");
    EXPECT_EQ(Value("count(Network.Unserialize(string.rep('\\10', 201) .. string.rep('\\11', 201)))"), "0");
    // Here each table opens inside the last one as the value of key 0, so the reader has to stop
    // at its depth limit instead of recursing 100000 times.
    EXPECT_EQ(Value("count(Network.Unserialize(string.rep('\\10\\2', 100000)))"), "0");
}

TEST_F(NetworkLib, HashesFollowTheirRules)
{
    // The string results equal the exclusive or of the characters after the first, each place
    // doubled once more: 'Tick' is 105 ^ 198 ^ 428 = 259. Several values fit doubling the running
    // hash before the next is mixed in: 5 and 3 give 10 ^ 3 = 9. A point counts as its coordinates
    // xored, so SyncHandle 6 and point(1, 2, 4) give 12 ^ 7 = 11.
    const std::pair<const char*, const char*> cases[] = {
        {"Network.HashString('ab')", "98"},
        {"Network.HashString('xb')", "98"},
        {"Network.HashString('abc')", "164"},
        {"Network.HashString('Tick')", "259"},
        {"Network.HashString('z')", "0"},
        {"Network.HashString({})", "0"},
        {"Network.HashString(123) == Network.HashString('123')", "true"},
        {"Network.CalculateHash()", "0"},
        {"Network.CalculateHash(nil)", "101"},
        {"Network.CalculateHash(5, 3)", "9"},
        {"Network.CalculateHash(true, false)", "21"},
        {"Network.CalculateHash('ab')", "98"},
        {"Network.CalculateHash({SyncHandle = 6}, point(1, 2, 4))", "11"},
        {"Network.CalculateHash(print, point(3, 5))", "6"},
    };
    for (const auto& [szCall, szResult] : cases)
        EXPECT_EQ(Value(szCall), szResult) << szCall;
}

TEST_F(NetworkLib, SerTestAsksTheScriptsResolver)
{
    Run("function Network.HandleResolve(a, b) return a * 10 + b end");
    // The middle call is cut to its first result by the concatenation, so both results need their
    // own call.
    EXPECT_EQ(Value("select('#', Network.SerTest()) .. ' ' .. Network.SerTest() .. ' ' .. select(2, Network.SerTest())"),
              "2 6789 s1234");
}

} // namespace
