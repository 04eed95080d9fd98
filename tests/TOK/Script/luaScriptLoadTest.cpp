// Script files through the global file system: loadfile, dofile, pc_dofile,
// require's script searcher over disk and pack, and the engine's assert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/TOK/Script/ScriptFilesFixture.h"

namespace {

// Lays out script files on disk and in a mounted pack, so that each test can tell from a result
// which copy was read.
class LuaScriptLoad : public ScriptFiles {
protected:
    void SetUp() override
    {
        ScriptFiles::SetUp();
        MakeFile("Scripts/Mixed.LUA", "local x = ...\nerror('fails here')\n");
        MakeFile("Scripts/bad.lua", "return +\n");
        MakeFile("Scripts/two.lua", "return 1, 'two', ...\n");
        MakeFile("badmod.lua", "x = = 1\n");
        MakeFile("mods/disk.lua", "return {where = 'disk', name = ...}\n");
        // The text starts with LZSS but holds no valid pages, so loading it ends in a read error,
        // ExInvalidFormat, and not in a Lua syntax error.
        MakeFile("damaged.lua", "LZSS and no compressed pages\n");
        // mods/disk.lua exists on disk too, with a different result: the disk copy returns a
        // table, the pack copy the string 'pack'.
        MountPack({{"mods/deep/thing.lua", "return 'from the pack ' .. ..."}, {"mods/disk.lua", "return 'pack'"}});
        // An empty cpath gives require no C library names to try, so its "not found" message lists
        // just the two script templates.
        Run("package.path = '?.lua;Pack/?.lua' package.cpath = ''");
    }
};

TEST_F(LuaScriptLoad, ChunksAreNamedAfterTheLowerCasedFileName)
{
    // Each row pairs an expression with its results joined by '|'. loadfile hands back nil and a
    // message, while dofile raises the error and so needs pcall. Arguments given to a loaded chunk
    // arrive in its '...', which is why two.lua yields 1|two from dofile and 1|two|x|y when called
    // with 'x' and 'y'.
    ExpectResults({
             {"pcall(dofile, 'Scripts/Mixed.LUA')", "false|scripts/mixed.lua:2: fails here"},
             {"pcall(pc_dofile, 'SCRIPTS/mixed.lua')", "false|scripts/mixed.lua:2: fails here"},
             {"loadfile('Scripts/bad.lua')", "nil|scripts/bad.lua:1: unexpected symbol near '+'"},
             {"pcall(dofile, 'Scripts/bad.lua')", "false|scripts/bad.lua:1: unexpected symbol near '+'"},
             {"loadfile('Missing.LUA')", "nil|cannot read missing.lua: ExFileNotFound"},
             {"pcall(dofile, 'Missing.LUA')", "false|cannot read missing.lua: ExFileNotFound"},
             {"loadfile('damaged.lua')",
                  "nil|cannot read damaged.lua: struct BAS::CPageCompressBlock::ExInvalidFormat"},
             {"dofile('Scripts/two.lua')", "1|two"},
             {"loadfile('Scripts/two.lua')('x', 'y')", "1|two|x|y"},
             {"dofile('Pack/mods/disk.lua')", "pack"},
             {"select('#', loadfile()), select('#', dofile('a', 'b')), select('#', loadfile(5))", "0|0|0"},
         });
    // Calls with a wrong number or type of arguments return no values and leave a report.
    // loadfile() is evaluated first in its row, so its report is the front line.
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "test:1: function 'loadfile' - Invalid number of arguments - 1 expected, got 0");
}

TEST_F(LuaScriptLoad, BinaryChunksLoadLikeText)
{
    // The dumped function adds its argument to 42: dofile passes none, giving 42 + 0, and the
    // explicit call passes 1, giving 43. Mode 'wb' keeps the bytecode bytes unchanged on systems
    // that translate line ends.
    Run("local f = io.open('bin.luac', 'wb') f:write(string.dump(function(a) return 42 + (a or 0) end)) f:close()");
    EXPECT_EQ(Results("dofile('BIN.luac'), loadfile('bin.luac')(1)"), "42|43");
}

TEST_F(LuaScriptLoad, RequireSearchesThePathThroughTheGlobalFileSystem)
{
    // Dots in a module name become slashes and the templates are tried in order, so mods.disk is
    // found on disk before Pack/?.lua is reached. The module name arrives as the chunk's '...'.
    // The last two rows replace package.path and therefore follow the rows that need the path from
    // SetUp.
    ExpectResults({
             {"require('mods.deep.thing')", "from the pack mods.deep.thing"},
             {"require('mods.disk').where, require('mods.disk').name", "disk|mods.disk"},
             {"pcall(require, 'no.such')",
                  "false|module 'no.such' not found:\n\tno field package.preload['no.such']\n"
                  "\tno file 'no/such.lua'\n\tno file 'Pack/no/such.lua'"},
             {"pcall(require, 'badmod')",
                  "false|error loading module 'badmod' from file 'badmod.lua':\n\tbadmod.lua:1: unexpected symbol near '='"},
             {"(function() package.path = ';;mods/?.lua;;' return require('disk').where end)()", "disk"},
             {"(function() package.path = {} return pcall(require, 'x') end)()",
                  "false|'package.path' must be a string"},
         });
}

TEST_F(LuaScriptLoad, AFailedAssertReportsAndGoesOn)
{
    MakeFile("asserts.lua", "local function check(v)\n  local a, b = assert(v, 'not so') return a, b\nend\n"
                            "local a, b = check(false) return a, b\n");
    EXPECT_EQ(Results("dofile('asserts.lua')"), "false|not so");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Assert failed", "not so", "......... Dumping stack .........",
                                                      "asserts.lua(2)   <--- Assertion failed here", "asserts.lua(4)",
                                                      "C function caller(-1)", "test(1)",
                                                      "........ End of stack dump ......."}));
    // A failed assert without a message still reports, with a blank line where the message goes. A
    // passing one returns all its arguments and reports nothing.
    EXPECT_EQ(Results("assert(false)"), "false");
    EXPECT_EQ(TakeLines()[1], "");
    EXPECT_EQ(Results("assert(1, 2, 3)"), "1|2|3");
    EXPECT_TRUE(TakeLines().empty());
    // The message keeps its type on the way back to the script, a number here, although the report
    // shows it as text.
    EXPECT_EQ(Results("(function() local a, b = assert(nil, 42) return a, type(b), b end)()"), "nil|number|42");
    EXPECT_EQ(TakeLines()[1], "42");
    EXPECT_TRUE(TakeLines().empty());
    // Calling assert with no argument at all is a real script error, which pcall catches, unlike a
    // failed condition.
    EXPECT_EQ(Results("pcall(assert)"), "false|bad argument #1 to '?' (value expected)");
}

} // namespace
