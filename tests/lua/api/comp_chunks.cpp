// Binary chunks: byte layout of a dump, round trips through lua_load, and
// the refusal of damaged chunks (a chunk is outside input).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chunk_writer.h"
#include "comp_support.h"
#include "lobject.h"
#include "lopcodes.h"
#include "lstate.h"

namespace {

using namespace ChunkWriter;

// Checks binary chunks from both sides: dumps of compiled source are compared with the expected
// layout and loaded again, and chunks built with ChunkWriter are damaged in one place to see how
// the loader refuses them. This writer keeps every call as a string of its own, so dumpCalls can
// show how a dump is divided while dump joins the pieces. The inherited load leaves the function
// on top of the stack, where dumpCalls, dump and top expect it, and answers an empty string on
// success or the error message otherwise.
int writeToString(lua_State *, const void *p, size_t size, void *ud) {
  auto *calls = static_cast<std::vector<std::string> *>(ud);
  calls->emplace_back(static_cast<const char *>(p), size);
  return 0;
}

class Chunks : public CompilerTest {
 protected:
  // Dumps the function on top; answers the writer's calls.
  std::vector<std::string> dumpCalls() {
    std::vector<std::string> calls;
    EXPECT_EQ(lua_dump(m_pL, writeToString, &calls), 0);
    return calls;
  }

  std::string dump() {
    std::string all;
    for (const std::string &c : dumpCalls()) all += c;
    return all;
  }

  // Reads the closure without checking its type, so a Lua function must be on top. The prototype
  // belongs to the state and may be collected once its function is dropped from the stack.
  const Proto *top() { return clvalue(m_pL->top - 1)->l.p; }

  // Compares two prototypes field by field and then their nested functions by recursion. Each size
  // is checked with ASSERT, which leaves this function on a mismatch, so the loops cannot run past
  // the end of the shorter array.
  static void expectSame(const Proto *a, const Proto *b) {
    EXPECT_STREQ(getstr(a->source), getstr(b->source));
    EXPECT_EQ(a->linedefined, b->linedefined);
    EXPECT_EQ(a->lastlinedefined, b->lastlinedefined);
    EXPECT_EQ(a->nups, b->nups);
    EXPECT_EQ(a->numparams, b->numparams);
    EXPECT_EQ(a->is_vararg, b->is_vararg);
    EXPECT_EQ(a->maxstacksize, b->maxstacksize);
    ASSERT_EQ(a->sizecode, b->sizecode);
    for (int i = 0; i < a->sizecode; i++) EXPECT_EQ(a->code[i], b->code[i]);
    ASSERT_EQ(a->sizelineinfo, b->sizelineinfo);
    for (int i = 0; i < a->sizelineinfo; i++) EXPECT_EQ(a->lineinfo[i], b->lineinfo[i]);
    ASSERT_EQ(a->sizek, b->sizek);
    for (int i = 0; i < a->sizek; i++) {
      // The types must agree before the values are read, because the value is a union.
      ASSERT_EQ(ttype(&a->k[i]), ttype(&b->k[i]));
      if (ttisnumber(&a->k[i])) {
        EXPECT_EQ(nvalue(&a->k[i]), nvalue(&b->k[i]));
      } else if (ttisboolean(&a->k[i])) {
        EXPECT_EQ(bvalue(&a->k[i]), bvalue(&b->k[i]));
      } else if (ttisstring(&a->k[i])) {
        // Comparing addresses is enough: strings are interned, so equal text in one state is the
        // same object.
        EXPECT_EQ(rawtsvalue(&a->k[i]), rawtsvalue(&b->k[i]));
      }
    }
    ASSERT_EQ(a->sizelocvars, b->sizelocvars);
    for (int i = 0; i < a->sizelocvars; i++) {
      EXPECT_STREQ(getstr(a->locvars[i].varname), getstr(b->locvars[i].varname));
      EXPECT_EQ(a->locvars[i].startpc, b->locvars[i].startpc);
      EXPECT_EQ(a->locvars[i].endpc, b->locvars[i].endpc);
    }
    ASSERT_EQ(a->sizeupvalues, b->sizeupvalues);
    for (int i = 0; i < a->sizeupvalues; i++)
      EXPECT_STREQ(getstr(a->upvalues[i]), getstr(b->upvalues[i]));
    ASSERT_EQ(a->sizep, b->sizep);
    for (int i = 0; i < a->sizep; i++) expectSame(a->p[i], b->p[i]);
  }
};

TEST_F(Chunks, DumpWritesTheFixedWidthLayoutFieldByField) {
  // An empty source compiles to a lone RETURN, which is what a default Func describes.
  ASSERT_EQ(load(""), "");
  std::vector<std::string> calls = dumpCalls();
  std::vector<size_t> sizes;
  // The source takes two writes, a length and then the 3 bytes of "=t" with its terminator. The
  // eight fours at the end are the code count and its one instruction, the constant and nested
  // counts, the line count and its one line, then the local and upvalue counts.
  for (const std::string &c : calls) sizes.push_back(c.size());
  /* header, source, lines, four bytes, code, constants, nested, lines, locals, upvalues */
  EXPECT_EQ(sizes, (std::vector<size_t>{12, 4, 3, 4, 4, 1, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 4}));
  std::string all;
  for (const std::string &c : calls) all += c;
  // This also ties ChunkWriter to the real dumper: the damaged chunks below differ from a valid
  // one only where a test changes them.
  EXPECT_EQ(all, chunk(Func{}));
}

TEST_F(Chunks, WriterErrorStopsTheDump) {
  ASSERT_EQ(load("return 1"), "");
  int calls = 0;
  auto failing = [](lua_State *, const void *, size_t, void *ud) -> int {
    // Fails on the third call. The dump must pass the 7 through unchanged and make no fourth call.
    return ++*static_cast<int *>(ud) == 3 ? 7 : 0;
  };
  EXPECT_EQ(lua_dump(m_pL, failing, &calls), 7);
  EXPECT_EQ(calls, 3);
  lua_pushinteger(m_pL, 1);
  EXPECT_EQ(lua_dump(m_pL, writeToString, &calls), 1); /* not a script function */
}

TEST_F(Chunks, RoundTripKeepsCodeLinesNamesAndNestedFunctions) {
  // Covers upvalues, varargs, two levels of nesting, and constants of several types, among them
  // the smallest integer.
  const char *source = R"(
    local up, count = 10, 0
    local function counter(step, ...)
      local extra = select('#', ...)
      count = count + step + extra
      return function() return up + count, true, false, nil, 'text' end
    end
    return counter(1, 2, 3)(), -2147483647 - 1
  )";
  ASSERT_EQ(load(source, "@script.lua"), "");
  const std::string bytes = dump();
  ASSERT_EQ(load(bytes, "=reloaded"), "");
  // The reloaded function was pushed above the original, so the original is now at -2.
  expectSame(clvalue(m_pL->top - 2)->l.p, top());
}

TEST_F(Chunks, DamagedChunksAreRefused) {
  auto withCode = [](std::vector<uint32_t> code, int maxstack = 2) {
    Func f;
    f.code = code;
    // Gives every instruction a line, because a line count that differs from the code count is
    // refused by itself and would hide the damage meant.
    f.lineinfo.assign(code.size(), 1);
    f.maxstack = maxstack;
    return f;
  };
  const uint32_t ret = CREATE_ABC(OP_RETURN, 0, 1, 0);
  std::vector<std::pair<std::string, std::string>> cases;
  // Cases are only collected here; the loop near the end loads them.
  auto add = [&](const std::string &bytes, const std::string &reason) { cases.emplace_back(bytes, reason); };

  std::string h = chunk(Func{});
  /* version, format, byte order, the four sizes (8 in the number's: a double build), integral */
  for (auto [at, value] : std::vector<std::pair<int, char>>{
           {4, 0x50}, {5, 1}, {6, 0}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 0}}) {
    std::string bad = h;
    bad[at] = value;
    add(bad, "bad header");
  }
  add(header(), "unexpected end");
  // Cuts into the last field, the upvalue count.
  add(h.substr(0, h.size() - 1), "unexpected end");
  // The chunk is 63 bytes long, so this keeps 31 and ends just before the code count.
  add(h.substr(0, h.size() / 2), "unexpected end");
  {
    Func f;
    f.constantCount = 1;
    f.constants = std::string(1, 2); /* light userdata is no constant type */
    add(chunk(f), "bad constant");
    f.constants = std::string(1, LUA_TSTRING) + std::string(4, '\0'); /* a string constant of no string */
    add(chunk(f), "bad constant");
  }
  {
    Func f;
    // Counts are signed when read, so a negative one must be refused before it is used as a size.
    f.codeCount = -2;
    add(chunk(f), "bad integer");
    f = Func{};
    f.linedefined = -5;
    add(chunk(f), "bad integer");
    f = Func{};
    f.locvarCount = -1;
    add(chunk(f), "bad integer");
  }
  add(chunk(withCode({CREATE_ABx(OP_LOADK, 5, 0), ret})), "bad code");          /* register */
  add(chunk(withCode({CREATE_ABx(OP_LOADK, 0, 3), ret})), "bad code");          /* constant */
  add(chunk(withCode({CREATE_ABC(OP_MOVE, 0, 1, 0)})), "bad code");             /* no RETURN */
  add(chunk(withCode({})), "bad code");                                         /* no code */
  // A jump offset is stored with MAXARG_sBx added, so this is a jump of +5 in a function of two
  // instructions.
  add(chunk(withCode({CREATE_ABx(OP_JMP, 0, MAXARG_sBx + 5), ret})), "bad code"); /* jump out */
  add(chunk(withCode({CREATE_ABC(OP_GETUPVAL, 0, 0, 0), ret})), "bad code");    /* upvalue */
  add(chunk(withCode({CREATE_ABC(OP_LOADBOOL, 0, 5, 0), ret})), "bad code");    /* a second true */
  add(chunk(withCode({CREATE_ABC(OP_NEWTABLE, 0, 0x1FF, 0), ret})), "bad code"); /* size beyond int */
  // With C = 0, SETLIST takes the following word as its batch number. That swallows the RETURN,
  // and the code no longer ends in one.
  add(chunk(withCode({CREATE_ABC(OP_SETLIST, 0, 1, 0), ret})), "bad code");     /* batch word is RETURN */
  // Jumps are relative to the next instruction: from 0, an offset of +1 lands on 2, the batch
  // word.
  add(chunk(withCode({CREATE_ABx(OP_JMP, 0, MAXARG_sBx + 1), CREATE_ABC(OP_SETLIST, 0, 1, 0), 2, ret})),
      "bad code"); /* a jump into the batch word */
  // A CALL with C = 0 leaves an open list of results, which the next instruction has to consume;
  // LOADK does not.
  add(chunk(withCode({CREATE_ABC(OP_CALL, 0, 1, 0), CREATE_ABx(OP_LOADK, 0, 0), ret})), "bad code");
  // The reverse: RETURN with B = 0 expects an open list, but this CALL produces no results.
  add(chunk(withCode({CREATE_ABC(OP_CALL, 0, 1, 1), CREATE_ABC(OP_RETURN, 0, 0, 0), ret})), "bad code");
  // The open list starts at register 0, below the called function in register 1, so it cannot be
  // that function's arguments. The accepted form further down has the list at 1 and the function
  // at 0.
  add(chunk(withCode({CREATE_ABC(OP_VARARG, 0, 0, 0), CREATE_ABC(OP_CALL, 1, 0, 1), ret})), "bad code");
  {
    Func f = withCode({CREATE_ABx(OP_GETGLOBAL, 0, 0), ret});
    f.constantCount = 1;
    f.constants = numberConstant(1); /* a global's name must be a string */
    add(chunk(f), "bad code");
  }
  {
    Func f;
    f.maxstack = 251;
    add(chunk(f), "bad code");
    f = Func{};
    // Parameters live in registers, and three do not fit a stack of two.
    f.numparams = 3;
    add(chunk(f), "bad code");
    f = Func{};
    f.vararg = 7;
    add(chunk(f), "bad code");
    f = Func{};
    f.lineinfo = {1, 1};
    add(chunk(f), "bad code");
    f = Func{};
    f.locvarCount = 1;
    f.locvars = std::string(4, '\0') + std::string(8, '\0'); /* a local of no name */
    add(chunk(f), "bad code");
  }
  auto local = [](const std::string &name, int32_t start, int32_t end) {
    std::string s;
    putString(s, name);
    putU32(s, static_cast<uint32_t>(start));
    putU32(s, static_cast<uint32_t>(end));
    return s;
  };
  {
    Func f;
    f.locvarCount = 3; /* debug.getlocal would reach a third slot of two */
    f.locvars = local("a", 0, 1) + local("b", 0, 1) + local("c", 0, 1);
    add(chunk(f), "bad code");
    f.locvarCount = 2; /* the name lookup takes them in the order they start */
    f.locvars = local("a", 1, 1) + local("b", 0, 1);
    add(chunk(f), "bad code");
  }
  {
    Func inner;
    inner.source = "";
    inner.nups = 1;
    Func f = withCode({CREATE_ABx(OP_CLOSURE, 0, 0), CREATE_ABx(OP_LOADK, 0, 0), ret});
    f.nested.push_back(inner);
    // CLOSURE must be followed by one word per upvalue of the nested function, saying where to
    // capture it from; here that word is a LOADK.
    add(chunk(f), "bad code"); /* an upvalue word that is neither MOVE nor GETUPVAL */
    f = withCode({CREATE_ABx(OP_JMP, 0, MAXARG_sBx + 1), CREATE_ABx(OP_CLOSURE, 0, 0),
                  CREATE_ABC(OP_MOVE, 0, 0, 0), ret});
    f.nested.push_back(inner);
    add(chunk(f), "bad code"); /* a jump into the upvalue words */
  }
  {
    Func deep;
    // Wraps the function 300 times, from the inside out. Loading recurses into nested functions,
    // so the depth has to be bounded.
    for (int i = 0; i < 300; i++) {
      Func outer;
      outer.nested.push_back(deep);
      deep = outer;
    }
    add(chunk(deep), "bad code");
  }

  /* the same shapes, undamaged, load */
  {
    Func f;
    // A local is live from its start up to, but not including, its end. So a and b share
    // instruction 0, c begins where they stop, and d, ending before it starts, takes no register.
    f.locvarCount = 4; /* two at a time, and one that never starts */
    f.locvars = local("a", 0, 1) + local("b", 0, 1) + local("c", 1, 1) + local("d", 1, 0);
    EXPECT_EQ(load(chunk(f)), "");
  }
  EXPECT_EQ(load(chunk(withCode({CREATE_ABC(OP_VARARG, 1, 0, 0), CREATE_ABC(OP_CALL, 0, 0, 1), ret}))), "");
  // An offset of 0 goes to the next instruction, so this jump reaches SETLIST itself and not the
  // word after it.
  EXPECT_EQ(load(chunk(withCode({CREATE_ABx(OP_JMP, 0, MAXARG_sBx), CREATE_ABC(OP_SETLIST, 0, 1, 0), 2, ret}))), "");
  {
    Func inner;
    inner.source = "";
    inner.nups = 1;
    Func f = withCode({CREATE_ABx(OP_JMP, 0, MAXARG_sBx), CREATE_ABx(OP_CLOSURE, 0, 0),
                       CREATE_ABC(OP_MOVE, 0, 0, 0), ret});
    f.nested.push_back(inner);
    EXPECT_EQ(load(chunk(f)), "");
  }
  // Drops the functions loaded by the accepted cases before the refusals are run.
  lua_settop(m_pL, 0);

  for (size_t i = 0; i < cases.size(); i++) {
    // The whole message is compared, so a chunk refused for a reason other than the one intended
    // fails the test.
    EXPECT_EQ(load(cases[i].first, "=damaged"), "damaged: " + cases[i].second + " in precompiled chunk")
        << "case " << i;
  }
  EXPECT_EQ(load("return 1"), ""); /* the state is still usable */
}

TEST_F(Chunks, HugeCountsFailCleanly) {
  Func f;
  // The count is positive and passes the sign check, yet the chunk holds a single instruction. The
  // message is left open; what matters is an error instead of a crash.
  f.codeCount = 0x7FFFFFFF;
  EXPECT_NE(load(chunk(f), "=huge"), "");
  f = Func{};
  f.constantCount = 100000000;
  EXPECT_NE(load(chunk(f), "=huge"), "");
  EXPECT_EQ(load("return 1"), "");
}

TEST_F(Chunks, ErrorsNameTheChunk) {
  std::string bad = chunk(Func{});
  bad[11] = 0;
  // A leading "=" or "@" is dropped and a plain name is shown as it is. The last name is the chunk
  // itself, whose first byte marks it as binary, so a fixed text replaces it.
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {{"=game", "game"}, {"@saves/a.bin", "saves/a.bin"}, {"plain", "plain"}, {bad, "binary string"}};
  for (const auto &c : cases)
    EXPECT_EQ(load(bad, c.name.c_str()), c.shown + ": bad header in precompiled chunk") << c.shown;
}

TEST_F(Chunks, BooleanConstantsLoadAsOneTrueValue) {
  Func f = Func{};
  f.constantCount = 1;
  // The constant's byte is 5. It has to become 1, since booleans are compared by their stored
  // value and a true of 5 would differ from an ordinary one.
  f.constants = std::string(1, LUA_TBOOLEAN) + std::string(1, 5);
  ASSERT_EQ(load(chunk(f)), "");
  EXPECT_EQ(bvalue(&top()->k[0]), 1);
}

}  // namespace
