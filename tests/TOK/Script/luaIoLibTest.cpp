// The engine's io library over the global file system: modes, read formats,
// writes, failures as results, share modes and handle checks.
#include <gtest/gtest.h>

#include <string>

#include "tests/TOK/Script/ScriptFilesFixture.h"
#include "TOK/Script/luaFileHandle.h"

using namespace std::string_literals;

namespace {

// Adds nothing to the fixture; it gives the tests that need script files their own suite name. The
// mode test below uses plain TEST because it opens no file.
class LuaIo : public ScriptFiles {};

TEST(LuaIoMode, LettersAnywhereInTheStringAreOred)
{
    struct Case {
        const char* szMode;
        uint32_t uBits;
    };
    // The bits follow from or-ing the letters: r gives 1, + gives 3, a gives 6 and w gives 14. So
    // r+a is 1 | 3 | 6 = 7 in any order, and wa stays 14 because w already contains the bits of a.
    // Other letters, such as b, t and x, add nothing.
    for (const Case& c : {Case{"", 0}, Case{"r", 1}, Case{"rb", 1}, Case{"r+", 3}, Case{"w", 14}, Case{"wb", 14},
                          Case{"w+", 15}, Case{"a", 6}, Case{"a+", 7}, Case{"wa", 14}, Case{"r+a", 7},
                          Case{"rw", 15}, Case{"xt", 0}})
        EXPECT_EQ(LuaFileOpenMode(c.szMode), c.uBits) << c.szMode;
}

// Each case writes the bytes, opens them with the mode and shows what the
// reads give, the position last.
TEST_F(LuaIo, ReadFormatsGiveTheirValuesAndMoveThePosition)
{
    // Bytes and results are std::string because some contain zero bytes, at which a plain
    // character pointer would appear to end.
    struct Case {
        std::string bytes;
        const char* szMode;
        const char* szReads;
        std::string expected;
    };
    // In 'r' mode a lone \r ends a line, but before \n it stays in the text; with 'rt' the pair
    // \r\n is dropped whole and an inner \n can stay. Several formats in one read stop at the
    // first nil, so '1 x 2' never tries its third number. A failed '*n' puts back what it looked
    // at, blanks included: after '+5' the rest is still ' - 5'. Numbers outside int are held at
    // its limits. At the end of the file '*a' gives an empty string where the other formats give
    // nil, and positions outside the file read like the end.
    const Case cases[] = {
        {"a\r\nb", "r", "f:read('*l'), f:read('*l'), f:read('*l')", "a\r|b|nil"},
        {"a\r\nb", "rt", "f:read('*l'), f:read('*l'), f:read('*l')", "a|b|nil"},
        {"x\ny\r\n", "rt", "f:read('*l'), f:read('*l')", "x\ny|nil"},
        {"a\rb\r", "r", "f:read('*l'), f:read('*l'), f:read('*l')", "a|b|nil"},
        {"a\0b\nc"s, "r", "f:read('*l'), f:read('*l')", "a\0b|c"s},
        {"one\ntwo", "r", "f:read(), f:read(), f:read()", "one|two|nil"},
        {"\n\n", "r", "f:read('*l'), f:read('*l'), f:read('*l')", "||nil"},
        {"ab", "r", "f:read(0), f:read('*a'), f:read(0), f:read('*a')", "|ab|nil|"},
        {"abcdef", "r", "f:read(2, 3, 5)", "ab|cde|f"},
        {"abcdef", "r", "f:read(1), f:read(2, 3, 5)", "a|bc|def|nil"},
        {"abc", "r", "f:read(-1), f:read(-1), f:read('*a')", "abc|nil|"},
        {"  42 7", "r", "f:read('*n'), f:read('*n'), f:read('*n')", "42|7|nil"},
        {"-12x", "r", "f:read('*n'), f:read('*n'), f:seek()", "-12|nil|3"},
        {"abc", "r", "f:read('*n'), f:seek()", "nil|0"},
        {"+5 - 5", "r", "f:read('*n'), f:read('*n'), f:read('*l')", "5|nil| - 5"},
        {"99999999999 -99999999999", "r", "f:read('*n', '*n')", "2147483647|-2147483648"},
        {"1 x 2", "r", "f:read('*n', '*n', '*n')", "1|nil"},
        {"abc", "r", "f:seek('end'), f:seek('set', 1), f:read(1), f:seek('cur', -2), f:read('*a')", "3|1|b|0|abc"},
        {"abc", "r", "f:seek('set', 100), f:read('*l'), f:read('*a'), f:read(1), f:read(0), f:read('*n')",
         "100|nil||nil|nil|nil"},
        {"abc", "r", "f:seek('cur', -200), f:read('*l'), f:read('*a'), f:read(2)", "-200|nil||nil"},
        {std::string(40000, 'a') + "\nb", "r", "#f:read('*l'), f:read('*l'), f:seek()", "40000|b|40002"},
        {std::string(32767, 'a') + "\n", "rt", "#f:read('*l'), f:read('*l')", "32767|nil"},
    };
    for (const Case& c : cases) {
        MakeFile("f.txt", c.bytes);
        EXPECT_EQ(Results("(function() local f = assert(io.open('f.txt', '"s + c.szMode + "')) return " + c.szReads +
                          " end)()"),
                  c.expected)
            << c.szReads;
        // The script never closes f, and an open file is shared with nobody, so the handle must be
        // collected before the next case can write and open f.txt again.
        Run("collectgarbage()");
    }
}

TEST_F(LuaIo, LinesIteratorsAndTheCurrentInput)
{
    MakeFile("f.txt", "1\n2\n3");
    // io.lines closes its file when the lines run out; otherwise the second open of f.txt would be
    // refused and g would be nil.
    EXPECT_EQ(Results("(function() local t = {} for l in io.lines('f.txt') do t[#t + 1] = l end "
                      "local g = io.open('f.txt') g:close() return table.concat(t, ','), io.type(g) end)()"),
              "1,2,3|closed file");
    // With f:lines the handle belongs to the caller and stays open after the last line.
    EXPECT_EQ(Results("(function() local f = io.open('f.txt') local t = {} for l in f:lines() do t[#t + 1] = l end "
                      "return table.concat(t, ','), io.type(f) end)()"),
              "1,2,3|file");
    // Frees the handle left open above so that io.input can open the same file.
    Run("collectgarbage()");
    // Reading 2 as a number leaves the position just before its line end. The next loop therefore
    // starts with an empty line, which is the empty entry in ',3'.
    EXPECT_EQ(Results("io.input('f.txt') == io.input(), io.read('*l', '*n')"), "true|1|2");
    EXPECT_EQ(Results("(function() local t = {} for l in io.lines() do t[#t + 1] = l end "
                      "return table.concat(t, ','), io.type(io.input()) end)()"),
              ",3|file");
    // The iterator checks its file on each call, so closing the input after the iterator was made
    // turns the next step into an error.
    EXPECT_EQ(Results("(function() local it = io.lines() io.close(io.input()) return pcall(it) end)()"),
              "false|file is already closed");
    EXPECT_EQ(Results("pcall(io.read)"), "false|bad argument #-1 to '?' (attempt to use a closed file)");
    EXPECT_EQ(Results("pcall(io.lines, 'missing.txt')"), "false|bad argument #1 to '?' (ExFileNotFound)");
    EXPECT_EQ(Results("pcall(io.input, 'missing.txt')"), "false|bad argument #1 to '?' (missing.txt: ExFileNotFound)");
}

TEST_F(LuaIo, WritesNumbersAndStringsAndGrowTheFile)
{
    // The writes fill bytes 0 to 3 with 1a23. Seeking to 6 skips two bytes, which are filled with
    // zeros once z is written behind them.
    EXPECT_EQ(Results("(function() local f = io.open('w.txt', 'w') local r = f:write(1, 'a', 23) "
                      "f:seek('set', 6) f:write('z') f:close() return r end)()"),
              "true");
    EXPECT_EQ(ReadHostFile("w.txt"), "1a23\0\0z"s);
    // Append mode writes behind the existing bytes, and 'r+' keeps the content and overwrites from
    // the start, so only the first byte changes.
    EXPECT_EQ(Results("(function() local f = io.open('w.txt', 'a') f:write('!') f:close() "
                      "f = io.open('w.txt', 'r+') f:write('X') f:close() end)()"),
              "");
    EXPECT_EQ(ReadHostFile("w.txt"), "Xa23\0\0z!"s);
    EXPECT_EQ(Results("(function() io.output('o.txt') io.write('x', 5) return io.close() end)()"), "true");
    EXPECT_EQ(ReadHostFile("o.txt"), "x5");
    // Called as a method from a script function, the message has a name and a position, and the
    // handle is not counted: the table is argument 1. Through pcall the name is '?' and the handle
    // counts as argument 1.
    EXPECT_EQ(Results("select(2, pcall(function() local f = io.open('p.txt', 'w') f:write({}) end))"),
              "test:1: bad argument #1 to 'write' (string expected, got table)");
}

TEST_F(LuaIo, FailuresComeBackAsNilMessageAndNumber)
{
    MakeFile("f.txt", "data");
    // The leading LZSS makes opening treat the file as compressed, and the rest does not parse, so
    // the open itself fails.
    MakeFile("bad.dat", "LZSSnot a compressed file at all");
    ExpectResults({
        {"failure(io.open('missing.txt'))", "nil|missing.txt: ExFileNotFound|number"},
        {"failure(io.open('nodir/x.txt', 'w'))", "nil|nodir/x.txt: ExPathNotFound|number"},
        {"failure(io.open('f.txt'):write('x'))", "nil|ExWriteProtect|number"},
        {"failure((function() local f = io.open('g.txt', 'w') f:seek('set', -1) return f:write('ab') end)())",
         "nil|ExDiskFull|number"},
        {"failure(os.remove('missing.txt'))", "nil|missing.txt: ExFileNotFound|number"},
        {"failure(os.rename('missing.txt', 'x.txt'))", "nil|missing.txt: ExFileNotFound|number"},
        {"failure(io.open('bad.dat'))", "nil|bad.dat: struct BAS::CPageCompressBlock::ExInvalidFormat|number"},
    });
    // g.txt is still held by the failed write's handle and could not be opened again without this.
    // Its size of 0 below shows that the write at position -1 stored nothing.
    Run("collectgarbage()");
    EXPECT_EQ(Results("io.open('g.txt'):seek('end')"), "0");
}

// io.open shares its file with nobody until the handle is closed.
TEST_F(LuaIo, AnOpenFileRefusesEveryOtherUse)
{
    MakeFile("f.txt", "return 1");
    // A global keeps the handle alive through the calls below; a collected handle would release
    // the file.
    Run("held = io.open('f.txt')");
    for (const char* szCall : {"io.open('f.txt')", "os.remove('f.txt')", "os.rename('f.txt', 'g.txt')"})
        EXPECT_EQ(Results(std::string("failure(") + szCall + ")"), "nil|f.txt: ExSharingViolation|number") << szCall;
    EXPECT_EQ(Results("loadfile('f.txt')"), "nil|cannot read f.txt: ExSharingViolation");
    // The other spelling still meets the lock, so names are compared without regard to case.
    EXPECT_EQ(Results("pcall(io.lines, 'F.TXT')"), "false|bad argument #1 to '?' (ExSharingViolation)");
    // Lua evaluates the list from left to right, so the close takes effect before the rename needs
    // the file.
    EXPECT_EQ(Results("held:close(), os.rename('f.txt', 'g.txt'), io.exists('g.txt'), io.exists('f.txt')"),
              "true|true|true|false");
    // Collection alone closes a handle that has lost its last reference, and the remove below
    // depends on that.
    Run("held = io.open('g.txt', 'w') held = nil collectgarbage()");
    EXPECT_EQ(Results("os.remove('g.txt'), io.exists('g.txt')"), "true|false");
}

TEST_F(LuaIo, HandlesAreCheckedBeforeUse)
{
    MakeFile("f.txt", "x");
    Run("f = io.open('f.txt') f:close()");
    // No current input or output has been set in this test, so the default functions report a bad
    // file, not a closed one. io.type never raises: it answers nil for other values and even for
    // no argument.
    ExpectResults({
             {"pcall(f.close, f)", "false|bad argument #1 to '?' (attempt to use a closed file)"},
             {"pcall(f.read, 5)", "false|bad argument #1 to '?' (bad file)"},
             {"pcall(io.read)", "false|bad argument #-1 to '?' (bad file)"},
             {"pcall(io.write, 'x')", "false|bad argument #-1 to '?' (bad file)"},
             {"pcall(io.close)", "false|bad argument #-1 to '?' (bad file)"},
             {"pcall(io.flush)", "false|bad argument #-1 to '?' (bad file)"},
             {"pcall(io.input, {})", "false|bad argument #1 to '?' (bad file)"},
             {"tostring(f), io.type(f), io.type(5), io.type()", "file (closed)|closed file|nil|nil"},
             {"pcall(io.popen, 'ls')", "false|`popen' not supported"},
             {"pcall(io.tmpfile)", "false|`tmpfile' not supported"},
         });
    Run("collectgarbage()");
    Run("g = io.open('f.txt')");
    // The handle is argument 1 here, so a bad option is number 2. The text of an open handle
    // contains a varying hexadecimal value, so only its pattern is compared.
    ExpectResults({
             {"pcall(g.read, g, 'x')", "false|bad argument #2 to '?' (invalid option)"},
             {"pcall(g.read, g, '*x')", "false|bad argument #2 to '?' (invalid format)"},
             {"pcall(g.read, g, '*w')", "false|obsolete option `*w' to `read'"},
             {"pcall(g.seek, g, 'far')", "false|bad argument #2 to '?' (invalid option 'far')"},
             {"tostring(g):match('^file %(%x+%)$') ~= nil, io.type(g), g:flush()", "true|file|true"},
         });
}

TEST_F(LuaIo, FoldersAreListedTestedAndCreated)
{
    MakeFile("d/a.txt", "");
    MakeFile("d/b.lua", "");
    MakeFile("d/sub/c.txt", "");
    // Sorting makes the comparison independent of the order in which folders are walked.
    Run("function sorted(t) table.sort(t) return table.concat(t, ',') end");
    // The mask ignores case and the walk enters subfolders; 'flat' in the next call keeps it to d
    // itself.
    EXPECT_EQ(Results("sorted(io.listfiles('d/', '*.TXT'))"), "d/a.txt,d/sub/c.txt");
    EXPECT_EQ(Results("table.concat(io.listfiles('d', '*.txt', 'flat'), ',')"), "d/a.txt");
    // The folder d holds three files, so the count of 4 includes the entry for sub. A missing
    // folder or a plain file gives an empty table, not an error.
    EXPECT_EQ(Results("#io.listfiles('d'), #io.listfiles('nowhere'), #io.listfiles('d/a.txt')"), "4|0|0");
    EXPECT_EQ(Results("select('#', io.listfiles())"), "0");
    EXPECT_EQ(TakeLines().front(),
              "test:1: function 'listfiles' - Invalid number of arguments - 3 expected, got 0");
    // createpath makes the missing parents too and returns nothing, which shows as nil inside a
    // list. exists accepts folders as well as files.
    EXPECT_EQ(Results("io.createpath('x/y/z'), io.exists('x/y/z'), io.exists('x/q'), io.exists('')"),
              "nil|true|false|false");
    // A plain file in the middle of the path cannot act as a folder, and createpath raises this
    // instead of returning a failure.
    EXPECT_EQ(Results("pcall(io.createpath, 'd/a.txt/q')"), "false|Error creating path: ExPathNotFound");
}

} // namespace
