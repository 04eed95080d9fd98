// Binary chunks written field by field, so a test can damage exactly one
// field or hand the loader code our compiler would never emit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lopcodes.h"

namespace ChunkWriter {

struct Func {
  std::string source = "=t"; /* "" writes no string */
  int32_t linedefined = 0, lastlinedefined = 0;
  int nups = 0, numparams = 0, vararg = 2, maxstack = 2;
  std::vector<uint32_t> code = {CREATE_ABC(OP_RETURN, 0, 1, 0)};
  std::optional<int32_t> codeCount; /* in place of the real count */
  std::string constants; /* raw bytes of the constants, after the count */
  int32_t constantCount = 0;
  std::vector<Func> nested;
  std::vector<int32_t> lineinfo = {1};
  std::string locvars;
  int32_t locvarCount = 0;
  std::vector<std::string> upvalues;
};

inline void putU32(std::string &out, uint32_t x) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((x >> (8 * i)) & 0xFF);
}

inline void putString(std::string &out, const std::string &s, bool present = true) {
  if (!present) {
    putU32(out, 0);
    return;
  }
  putU32(out, static_cast<uint32_t>(s.size() + 1));
  out += s;
  out += '\0';
}

inline std::string header() { return std::string("\x1bLua\x51\x00\x01\x04\x04\x04\x04\x01", 12); }

inline void putFunc(std::string &out, const Func &f) {
  putString(out, f.source, !f.source.empty());
  putU32(out, f.linedefined);
  putU32(out, f.lastlinedefined);
  out += static_cast<char>(f.nups);
  out += static_cast<char>(f.numparams);
  out += static_cast<char>(f.vararg);
  out += static_cast<char>(f.maxstack);
  putU32(out, f.codeCount.value_or(static_cast<int32_t>(f.code.size())));
  for (uint32_t i : f.code) putU32(out, i);
  putU32(out, f.constantCount);
  out += f.constants;
  putU32(out, static_cast<uint32_t>(f.nested.size()));
  for (const Func &n : f.nested) putFunc(out, n);
  putU32(out, static_cast<uint32_t>(f.lineinfo.size()));
  for (int32_t l : f.lineinfo) putU32(out, l);
  putU32(out, f.locvarCount);
  out += f.locvars;
  putU32(out, static_cast<uint32_t>(f.upvalues.size()));
  for (const std::string &u : f.upvalues) putString(out, u);
}

inline std::string chunk(const Func &f) {
  std::string out = header();
  putFunc(out, f);
  return out;
}

inline std::string numberConstant(int32_t n) {
  std::string s(1, LUA_TNUMBER);
  putU32(s, static_cast<uint32_t>(n));
  return s;
}

}  // namespace ChunkWriter
