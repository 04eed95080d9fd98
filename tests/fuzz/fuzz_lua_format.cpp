// Random format strings to string.format, with numbers at the edges of the
// 32-bit range and strings among the arguments; errors are caught. Where the
// format holds only literal text and integer or character directives on
// numbers, the result must be what the C library's snprintf writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "lauxlib.h"
#include "ltlsf.h"
#include "lua.h"
#include "lualib.h"

namespace {

constexpr size_t kPoolBytes = size_t(4) << 20;
constexpr size_t kMaxFormat = 4096;
constexpr lua_Integer kNumbers[] = {-2147483647 - 1, 2147483647, 0, -1, 42};
constexpr int kArgumentsPerRound = 7; /* the numbers, then two strings */
constexpr int kRounds = 3;

/* What snprintf makes of the format with the same arguments, when every
** directive is a simple one on a number; nothing otherwise. */
std::optional<std::string> ExpectedText(const std::string &format) {
  std::string out;
  int argument = 0;
  for (size_t i = 0; i < format.size(); i++) {
    char c = format[i];
    if (c == '\0') return std::nullopt;
    if (c != '%') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i++;
      continue;
    }
    size_t start = i++;
    size_t flags = 0;
    while (i < format.size() && strchr("-+ #0", format[i]) && format[i] != '\0') i++, flags++;
    size_t digits = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') i++, digits++;
    if (flags > 5 || digits > 2) return std::nullopt;
    if (i < format.size() && format[i] == '.') {
      i++;
      digits = 0;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') i++, digits++;
      if (digits > 2) return std::nullopt;
    }
    if (i >= format.size() || !strchr("diouxXc", format[i]) || format[i] == '\0') return std::nullopt;
    if (argument >= kArgumentsPerRound * kRounds || argument % kArgumentsPerRound >= 5) return std::nullopt;
    int32_t value = int32_t(kNumbers[argument % kArgumentsPerRound]);
    argument++;
    std::string directive = format.substr(start, i + 1 - start);
    char buffer[512];
    int n = strchr("dic", format[i]) ? snprintf(buffer, sizeof buffer, directive.c_str(), int(value))
                                     : snprintf(buffer, sizeof buffer, directive.c_str(), unsigned(value));
    if (n < 0 || size_t(n) >= sizeof buffer) return std::nullopt;
    out.append(buffer); /* as the language's format: a directive's text ends at a zero byte, so %c of 0 adds nothing */
  }
  return out;
}

lua_State *OpenState() {
  static bool poolMade = CreateLuaPool(kPoolBytes);
  if (!poolMade)
    return nullptr;
  lua_State *L = lua_newstate();
  lua_pushcfunction(L, luaopen_string);
  lua_call(L, 0, 0);
  return L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > kMaxFormat)
    return 0;
  lua_State *L = OpenState();
  if (L == nullptr)
    return 0;
  lua_checkstack(L, 32);
  lua_getglobal(L, "string");
  lua_getfield(L, -1, "format");
  lua_pushlstring(L, reinterpret_cast<const char *>(data), size);
  int nargs = 1;
  for (int round = 0; round < kRounds; round++) { /* enough arguments for many directives */
    for (lua_Integer n : kNumbers)
      lua_pushinteger(L, n);
    lua_pushliteral(L, "text");
    lua_pushlstring(L, "a\0b", 3);
    nargs += kArgumentsPerRound;
  }
  if (lua_pcall(L, nargs, 1, 0) == 0) {
    std::optional<std::string> expected = ExpectedText(std::string(reinterpret_cast<const char *>(data), size));
    size_t length = 0;
    const char *text = lua_tolstring(L, -1, &length);
    if (expected && std::string(text, length) != *expected) __builtin_trap();
  }
  lua_close(L);
  return 0;
}
