// Lexical and syntax errors, word for word, with the chunk name and line.
#include <string>

#include "comp_support.h"

namespace {

// Feeds faulty source text to the compiler and compares the whole message, including chunk name
// and line. The fixture's load answers an empty string on success and otherwise pops the message
// and returns it. Tables pair a source with its message, the limit test builds sources just inside
// and beyond a limit, and the last test varies the chunk name. The "t:" in front of most messages
// comes from load's default name "=t".
struct ErrorCase {
  const char *source;
  const char *message;
};

std::string repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += s;
  return out;
}

class CompileErrors : public CompilerTest {};

TEST_F(CompileErrors, LexicalMessagesQuoteTheTokenAsWritten) {
  const ErrorCase cases[] = {
      {"x = 1.5", "t:1: malformed number near '1.5'"},
      {"x = 1e3", "t:1: malformed number near '1e3'"},
      {"x = 3.", "t:1: malformed number near '3.'"},
      {"x = 1_000", "t:1: malformed number near '1_000'"},
      {"x = 0x1G", "t:1: malformed number near '0x1G'"},
      {"x = .5", "t:1: malformed number near '.5'"},
      {"x = 'abc", "t:1: unfinished string near '<eof>'"},
      {"x = 'abc\ny'", "t:1: unfinished string near ''abc'"},
      {"x = \"\\256\"", "t:1: escape sequence too large near '\"'"},
      {"x = 'a\\", "t:1: unfinished string near '<eof>'"},
      {"x = [==[ abc", "t:1: unfinished long string near '<eof>'"},
      {"--[[ abc\n\n", "t:3: unfinished long comment near '<eof>'"},
      {"x = [[ a [[ b ]]", "t:1: nesting of [[...]] is deprecated near '['"},
      {"x = [= a", "t:1: invalid long string delimiter near '[='"},
      {"x = 1\n!", "t:2: unexpected symbol near '!'"},
      {"x = \x01", "t:1: unexpected symbol near 'char(1)'"},
      {"x = 1\r\n\r\ny = = 2", "t:3: unexpected symbol near '='"},
      {"x = 1\n\r\n\ry = = 2", "t:3: unexpected symbol near '='"},
  };
  // A failed load leaves nothing on the stack, so the rows do not affect one another, and EXPECT
  // lets the remaining rows run after a mismatch.
  for (const ErrorCase &c : cases) EXPECT_EQ(load(c.source), c.message) << c.source;
}

TEST_F(CompileErrors, SyntaxMessages) {
  const ErrorCase cases[] = {
      {"x = = 1", "t:1: unexpected symbol near '='"},
      {"x = a~b", "t:1: unexpected symbol near '~'"},
      {"for i do end", "t:1: '=' or 'in' expected near 'do'"},
      {"function f(1) end", "t:1: <name> or '...' expected near '1'"},
      {"function f() return ... end", "t:1: cannot use '...' outside a vararg function near '...'"},
      {"break", "t:1: no loop to break near '<eof>'"},
      {"if x then\n\nx = 1", "t:3: 'end' expected (to close 'if' at line 1) near '<eof>'"},
      {"if x then x = 1", "t:1: 'end' expected near '<eof>'"},
      {"while x do\n", "t:2: 'end' expected (to close 'while' at line 1) near '<eof>'"},
      {"repeat x = 1\n", "t:2: 'until' expected (to close 'repeat' at line 1) near '<eof>'"},
      {"x = (1\n\n", "t:3: ')' expected (to close '(' at line 1) near '<eof>'"},
      {"t = {1, 2", "t:1: '}' expected near '<eof>'"},
      {"x", "t:1: '=' expected near '<eof>'"},
      {"(x) = 1", "t:1: syntax error near '='"},
      {"x, f() = 1, 2", "t:1: syntax error near '='"},
      {"f()\n(g)()", "t:2: ambiguous syntax (function call x new statement) near '('"},
      {"x = 1 +", "t:1: unexpected symbol near '<eof>'"},
      {"a.b:c = 1", "t:1: function arguments expected near '='"},
      {"return 1 x = 2", "t:1: '<eof>' expected near 'x'"},
      {"do return x = 1 end", "t:1: 'end' expected near '='"},
      {"local 1", "t:1: '<name>' expected near '1'"},
      {"x = }", "t:1: unexpected symbol near '}'"},
      {"local function 1() end", "t:1: '<name>' expected near '1'"},
      {"for i = 1 do end", "t:1: ',' expected near 'do'"},
      {"for a, b = 1, 2 do end", "t:1: 'in' expected near '='"},
  };
  for (const ErrorCase &c : cases) EXPECT_EQ(load(c.source), c.message) << c.source;
}

TEST_F(CompileErrors, LimitsAndTheirMessages) {
  std::string locals200, locals201;
  for (int i = 0; i < 200; i++) locals200 += "local v" + std::to_string(i) + "\n";
  locals201 = locals200 + "local extra";
  EXPECT_EQ(load(locals200), "");
  // A successful load leaves the compiled function on the stack; it is dropped before the next
  // attempt.
  lua_settop(m_pL, 0);
  EXPECT_EQ(load(locals201), "t:201: main function has more than 200 local variables");

  // 61 outer locals, each read inside one inner function
  std::string outer, uses;
  for (int i = 0; i < 61; i++) {
    outer += "local u" + std::to_string(i) + "\n";
    uses += "x = u" + std::to_string(i) + "\n";
  }
  // Cuts off the last use, so g reads u0 to u59 and has exactly 60 upvalues. x is a global and
  // does not count.
  std::string upvals60 = outer + "local function g()\n" + uses.substr(0, uses.rfind("x = u60")) + "end";
  EXPECT_EQ(load(upvals60), "");
  lua_settop(m_pL, 0);
  EXPECT_EQ(load(outer + "local function g()\n" + uses + "end"),
            "t:124: function at line 62 has more than 60 upvalues");

  EXPECT_EQ(load("x = " + repeat("(", 190) + "1" + repeat(")", 190)), "");
  lua_settop(m_pL, 0);
  EXPECT_EQ(load("x = " + repeat("(", 201) + "1" + repeat(")", 201)),
            "t:1: chunk has too many syntax levels");

  // The arguments of a call occupy registers side by side until the call is made, and 301 of them
  // are more than one function's frame can hold.
  EXPECT_EQ(load("f(" + repeat("1, ", 300) + "1)"),
            "t:1: function or expression too complex near '1'");
}

TEST_F(CompileErrors, ChunkNamesAreShortenedToEightyInLexicalMessagesAndSixtyElsewhere) {
  // A leading '=' means the rest is shown as it stands. Of the 100 characters 79 remain, as the
  // limit of eighty includes the terminator.
  const std::string longName = "=" + std::string(100, 'n');
  EXPECT_EQ(load("x = 1.5", longName.c_str()), std::string(79, 'n') + ":1: malformed number near '1.5'");

  // This chunk compiles and fails only when it runs, so 59 characters and a terminator are left of
  // the name.
  EXPECT_EQ(run("local t t.x = 1", longName.c_str()),
            std::string(59, 'n') + ":1: attempt to index local 't' (a nil value)"); /* sixty at run time */

  // A name with '@' is a file name and keeps its end: the last 72 of its 105 characters follow the
  // "...".
  const std::string longFile = "@" + std::string(50, 'd') + "/" + std::string(49, 'f') + ".lua";
  EXPECT_EQ(load("x = 1.5", longFile.c_str()),
            "..." + longFile.substr(longFile.size() - 72) + ":1: malformed number near '1.5'");

  // Other names are taken as source text. Only the first line is shown, here 91 characters cut to
  // 63, so "more" never appears.
  const std::string text = "x = 1.5 -- " + std::string(80, 'c') + "\nmore";
  EXPECT_EQ(load(text, text.c_str()),
            "[string \"" + text.substr(0, 63) + "...\"]:1: malformed number near '1.5'");
}

}  // namespace
