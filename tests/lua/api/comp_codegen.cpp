// Code generation: integer constant folding, table flushes, vararg flags,
// hidden locals, and that the code checker accepts all compiler output.
#include <climits>
#include <string>
#include <vector>

#include "comp_support.h"

#include "ldebug.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"

namespace {

// Compiles short sources and inspects the resulting prototypes instead of running them, so a test
// sees what was decided at compile time. compiled loads a source and hands back its prototype;
// opcodes and has look at one function's instructions, and allCodeChecks also descends into nested
// functions. The prototypes belong to the state, so each stays in use only while its function is
// on the stack, and the table-driven tests clear the stack after the last look at a case.
class CodeGen : public CompilerTest {
 protected:
  const Proto *compiled(const std::string &text) {
    EXPECT_EQ(load(text), "") << text;
    return clvalue(m_pL->top - 1)->l.p;
  }

  // Decodes every word as an instruction, including words that are really data, such as the batch
  // number after a SETLIST.
  static std::vector<OpCode> opcodes(const Proto *p) {
    std::vector<OpCode> ops;
    for (int i = 0; i < p->sizecode; i++) ops.push_back(GET_OPCODE(p->code[i]));
    return ops;
  }

  static bool has(const Proto *p, OpCode op) {
    for (OpCode o : opcodes(p))
      if (o == op) return true;
    return false;
  }

  static bool allCodeChecks(const Proto *p) {
    // Checks this prototype; the loop below takes the nested ones.
    if (!luaG_checkcode(p)) return false;
    for (int i = 0; i < p->sizep; i++)
      if (!allCodeChecks(p->p[i])) return false;
    return true;
  }
};

TEST_F(CodeGen, IntegerArithmeticOfConstantsIsFolded) {
  // Folding must give what integer arithmetic gives at run time. Division truncates toward zero, a
  // remainder takes the sign of the dividend, and overflow wraps: 65536 * 65536 is 2^32, which
  // leaves 0. Literals differ by base: hexadecimal 0xFFFFFFFF wraps to -1, decimal 2147483648
  // stops at INT_MAX, and 010 is ten, not octal.
  const struct {
    const char *expr;
    lua_Number value;
  } cases[] = {
      {"7 / 2", 3},
      {"-7 / 2", -3},
      {"7 / -2", -3},
      {"-7 % 2", -1},
      {"7 % -2", 1},
      {"2 ^ 10", 1024},
      {"2 ^ -1", 0},
      {"2 ^ 31", INT_MIN},
      {"(-2) ^ 3", -8},
      {"0 ^ 0", 1},
      {"2147483647 + 1", INT_MIN},
      {"-2147483647 - 2", INT_MAX},
      {"65536 * 65536", 0},
      {"(-2147483647 - 1) / -1", INT_MIN},
      {"(-2147483647 - 1) % -1", 0},
      {"0x10", 16},
      {"0X1f", 31},
      {"0xFFFFFFFF", -1},
      {"010", 10},
      {"2147483648", INT_MAX},
      {"- 5", -5},
  };
  for (const auto &c : cases) {
    const Proto *p = compiled(std::string("return ") + c.expr);
    ASSERT_EQ(GET_OPCODE(p->code[0]), OP_LOADK) << c.expr;
    const TValue *k = &p->k[GETARG_Bx(p->code[0])];
    ASSERT_TRUE(ttisnumber(k)) << c.expr;
    EXPECT_EQ(nvalue(k), c.value) << c.expr;
    // One load and the return show that no arithmetic is left; the second RETURN is the one that
    // closes every function.
    EXPECT_EQ(opcodes(p), (std::vector<OpCode>{OP_LOADK, OP_RETURN, OP_RETURN})) << c.expr;
    lua_settop(m_pL, 0);
  }
}

TEST_F(CodeGen, StringTokensHoldTheirValue) {
  // A line break directly after the opening bracket is dropped, and a pair of \r and \n in either
  // order counts as one break. A decimal escape takes at most three digits, so \0677 is character
  // 67, "C", followed by "7".
  const struct {
    const char *token;
    std::string value;
  } cases[] = {
      {"[[\nfirst break skipped]]", "first break skipped"},
      {"[[a\r\nb]]", "a\nb"},
      {"[[a\n\rb]]", "a\nb"},
      {"[=[a]]b[[c]=]", "a]]b[[c"},
      {"'\\65\\066\\0677'", "ABC7"},
      {"'a\\\nb'", "a\nb"},
      {"'\\q\\\\\\\"'", "q\\\""},
      {"\"\\0end\"", std::string("\0end", 4)},
      {"'\\a\\b\\f\\n\\r\\t\\v'", "\a\b\f\n\r\t\v"},
  };
  for (const auto &c : cases) {
    const Proto *p = compiled(std::string("return ") + c.token);
    ASSERT_EQ(GET_OPCODE(p->code[0]), OP_LOADK) << c.token;
    const TValue *k = &p->k[GETARG_Bx(p->code[0])];
    ASSERT_TRUE(ttisstring(k)) << c.token;
    // Uses the stored length, because one value contains a zero byte.
    EXPECT_EQ(std::string(svalue(k), tsvalue(k)->len), c.value) << c.token;
    lua_settop(m_pL, 0);
  }
}

TEST_F(CodeGen, ZeroDivisorsAndLengthStayForRunTime) {
  // Dividing by a constant zero has no value to fold to, so the instruction stays and the error is
  // raised when the code runs.
  EXPECT_TRUE(has(compiled("return 1 / 0"), OP_DIV));
  EXPECT_TRUE(has(compiled("return 1 % 0"), OP_MOD));
  EXPECT_TRUE(has(compiled("return #'abc'"), OP_LEN));
  const Proto *p = compiled("return not 1");
  // "not 1" is known to be false while compiling, so a LOADBOOL with B = 0 replaces the test.
  EXPECT_EQ(GET_OPCODE(p->code[0]), OP_LOADBOOL);
  EXPECT_EQ(GETARG_B(p->code[0]), 0);
}

TEST_F(CodeGen, ListItemsFlushInBatchesOfFifty) {
  std::string items;
  for (int i = 0; i < 60; i++) items += "1,";
  const Proto *p = compiled("return {" + items + "}");
  std::vector<std::pair<int, int>> flushes;
  for (int i = 0; i < p->sizecode; i++)
    if (GET_OPCODE(p->code[i]) == OP_SETLIST)
      flushes.emplace_back(GETARG_B(p->code[i]), GETARG_C(p->code[i]));
  // Each pair is the item count and the batch number: 60 items give a full batch of 50 and a
  // second batch of 10.
  EXPECT_EQ(flushes, (std::vector<std::pair<int, int>>{{50, 1}, {10, 2}}));
}

TEST_F(CodeGen, BatchNumbersAbove511FollowInTheNextWord) {
  std::string items;
  // 512 full batches plus one item, 25601 in all, so the last item falls into batch 513. Field C
  // has nine bits and holds at most 511.
  for (int i = 0; i < 512 * 50 + 1; i++) items += "1,";
  const Proto *p = compiled("return {" + items + "}");
  int last = -1;
  for (int i = 0; i < p->sizecode; i++)
    if (GET_OPCODE(p->code[i]) == OP_SETLIST) last = i;
  ASSERT_GE(last, 0);
  // C = 0 announces that the batch number is in the next word.
  EXPECT_EQ(GETARG_C(p->code[last]), 0);
  EXPECT_EQ(p->code[last + 1], 513u);
  EXPECT_TRUE(luaG_checkcode(p));
}

TEST_F(CodeGen, VarargFlagsAndParameters) {
  const Proto *main = compiled(
      "function f(a, b, ...) return arg end\n"
      "function g(a) end\n"
      "function t:m(x) end");
  // A main chunk accepts varargs like any function declared with "...".
  EXPECT_EQ(main->is_vararg, VARARG_ISVARARG);
  ASSERT_EQ(main->sizep, 3);
  const Proto *f = main->p[0];
  EXPECT_EQ(f->is_vararg, VARARG_ISVARARG);
  EXPECT_EQ(f->numparams, 2);
  EXPECT_TRUE(has(f, OP_GETGLOBAL)); /* arg is an ordinary global */
  EXPECT_EQ(main->p[1]->is_vararg, 0);
  // The colon form adds a hidden first parameter, so m(x) has two.
  EXPECT_EQ(main->p[2]->numparams, 2);
  EXPECT_STREQ(getstr(main->p[2]->locvars[0].varname), "self");
}

TEST_F(CodeGen, HiddenLoopLocalsHaveUnclashableNames) {
  const Proto *p = compiled("for i = 1, 2 do end for k, v in pairs(t) do end");
  std::vector<std::string> names;
  for (int i = 0; i < p->sizelocvars; i++) names.push_back(getstr(p->locvars[i].varname));
  // The parentheses and spaces cannot occur in an identifier, so no script variable can collide
  // with the loop's own state.
  EXPECT_EQ(names, (std::vector<std::string>{"(for index)", "(for limit)", "(for step)", "i",
                                             "(for generator)", "(for state)", "(for control)",
                                             "k", "v"}));
}

TEST_F(CodeGen, ParameterAssignedNilAtFunctionStartIsCleared) {
  // the first instruction of a function may not skip nil for a parameter
  const Proto *p = compiled("return function(a) a = nil return a end")->p[0];
  // A nil assignment at the start of a function can normally be left out because fresh registers
  // are already nil. A parameter's register holds the caller's value, so here the instruction is
  // needed.
  EXPECT_EQ(GET_OPCODE(p->code[0]), OP_LOADNIL);
}

TEST_F(CodeGen, EveryCompiledFormPassesTheCodeCheck) {
  // Combines loops with break, closures over block locals, multiple assignment, open argument
  // lists and short-circuit logic, so that compiler and checker must agree on each form.
  const Proto *p = compiled(R"(
    local a, b, c = 1, 'two', nil
    local t = {1, 2, x = 3, [4] = 5, f(), ...}
    local u = {...}
    t.x, t[a], a = a, b, t
    local function rec(n) if n > 0 then return rec(n - 1) end return n end
    function t:method(...) return self, ... end
    while a < 10 do a = a + 1 if a == 5 then break end end
    repeat local z = a a = a - 1 until z < 3
    for i = 10, 1, -1 do c = i end
    for k, v in pairs(t) do c = k end
    do local cap = 1 function getcap() return cap end end
    repeat local w = 1 local g = function() return w end until true
    local s = a .. b .. c .. 'd'
    local x = a and b or c
    local y = not a == not b
    local z = #t + -a * 2 ^ 3 / 4 % 5
    if a ~= b and (a <= b or a >= b) then x = 1 elseif a > b then x = 2 else x = 3 end
    return f(...), rec(3), select('#', ...)
  )");
  EXPECT_TRUE(allCodeChecks(p));
}

}  // namespace
