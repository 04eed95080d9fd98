/*
** Small operations on values: the integer number rules (text to number,
** number to text, power), the size encoding of table hints, formatted
** messages and the display names of chunks.
*/
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ldo.h"
#include "lmem.h"
#include "lobject.h"
#include "lstate.h"
#include "lstring.h"
#include "lvm.h"

const TValue luaO_nilobject_ = {{NULL}, LUA_TNIL};

int luaO_int2fb(unsigned int x) {
  int e = 0;
  while (x >= 16) {
    x = (x + 1) >> 1;
    e++;
  }
  if (x < 8) return cast_int(x);
  return ((e + 1) << 3) | (cast_int(x) - 8);
}

/* sizes beyond the int range (only loaded code has them) saturate; they cannot be made anyway */
int luaO_fb2int(int x) {
  int e = (x >> 3) & 31;
  if (e == 0) return x;
  uint64_t v = uint64_t((x & 7) + 8) << (e - 1);
  return v > uint64_t(INT_MAX) ? INT_MAX : int(v);
}

int luaO_log2(unsigned int x) {
  int l = -1;
  while (x >= 256) {
    l += 8;
    x >>= 8;
  }
  while (x) {
    l++;
    x >>= 1;
  }
  return l;
}

int luaO_rawequalObj(const TValue *t1, const TValue *t2) {
  if (ttype(t1) != ttype(t2)) return 0;
  switch (ttype(t1)) {
    case LUA_TNIL: return 1;
    case LUA_TNUMBER: return luai_numeq(nvalue(t1), nvalue(t2));
    case LUA_TBOOLEAN: return bvalue(t1) == bvalue(t2);
    case LUA_TLIGHTUSERDATA: return pvalue(t1) == pvalue(t2);
    default: return gcvalue(t1) == gcvalue(t2);
  }
}

lua_Number luai_numpow(lua_Number a, lua_Number b) {
  double r = std::trunc(std::pow(double(a), double(b)));
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) return INT32_MIN; /* also NaN */
  return lua_Number(r);
}

static bool isblank_(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static int hexdigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/* reads as strtol(base 10) does, saturating at the 32-bit range; null when no digit */
static const char *readdecimal(const char *s, lua_Number *result) {
  while (isblank_(*s)) s++;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = (*s++ == '-');
  if (!(*s >= '0' && *s <= '9')) return NULL;
  uint64_t v = 0;
  for (; *s >= '0' && *s <= '9'; s++)
    if (v <= 0x80000000u) v = v * 10 + uint64_t(*s - '0');
  if (neg) *result = v >= 0x80000000u ? INT32_MIN : -lua_Number(v);
  else *result = v >= 0x7FFFFFFFu ? INT32_MAX : lua_Number(v);
  return s;
}

/* reads as strtoul(base 16) does, saturating at 32 bits; the text start when no digit */
static const char *readhex(const char *start, lua_Number *result) {
  const char *s = start;
  while (isblank_(*s)) s++;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = (*s++ == '-');
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
  if (hexdigit(*s) < 0) return start;
  uint64_t v = 0;
  for (int d; (d = hexdigit(*s)) >= 0; s++)
    if (v <= 0xFFFFFFFFu) v = v * 16 + uint64_t(d);
  lu_int32 u = v > 0xFFFFFFFFu ? 0xFFFFFFFFu : lu_int32(v);
  if (neg && v <= 0xFFFFFFFFu) u = 0u - u;
  *result = lua_Number(u);
  return s;
}

int luaO_str2d(const char *s, lua_Number *result) {
  *result = 0;
  const char *endptr = readdecimal(s, result);
  if (endptr == NULL) return 0;
  if (*endptr == 'x' || *endptr == 'X') endptr = readhex(s, result);
  while (isblank_(*endptr)) endptr++;
  return *endptr == '\0';
}

int luaO_num2str(char *buf, lua_Number n) {
  return snprintf(buf, LUAI_MAXNUMBER2STR, LUA_NUMBER_FMT, n);
}

static void pushstr(lua_State *L, const char *str) {
  setsvalue2s(L, L->top, luaS_new(L, str));
  incr_top(L);
}

const char *luaO_pushvfstring(lua_State *L, const char *fmt, va_list argp) {
  int n = 1;
  pushstr(L, "");
  for (;;) {
    const char *e = strchr(fmt, '%');
    if (e == NULL) break;
    setsvalue2s(L, L->top, luaS_newlstr(L, fmt, e - fmt));
    incr_top(L);
    switch (*(e + 1)) {
      case 's': {
        const char *s = va_arg(argp, char *);
        if (s == NULL) s = "(null)";
        pushstr(L, s);
        break;
      }
      case 'c': {
        char buff[2];
        buff[0] = cast(char, va_arg(argp, int));
        buff[1] = '\0';
        pushstr(L, buff);
        break;
      }
      case 'd': {
        setnvalue(L->top, cast_num(va_arg(argp, int)));
        incr_top(L);
        break;
      }
      case 'f': {
        double d = std::trunc(va_arg(argp, double));
        lua_Number v = (d >= -2147483648.0 && d <= 2147483647.0) ? lua_Number(d) : INT32_MIN;
        setnvalue(L->top, v);
        incr_top(L);
        break;
      }
      case 'p': { /* 8 upper-case hexadecimal digits, the pointer folded to 32 bits */
        char buff[16];
        snprintf(buff, sizeof(buff), "%08X", IntPoint(va_arg(argp, void *)));
        pushstr(L, buff);
        break;
      }
      case '%': {
        pushstr(L, "%");
        break;
      }
      default: {
        char buff[3];
        buff[0] = '%';
        buff[1] = *(e + 1);
        buff[2] = '\0';
        pushstr(L, buff);
        break;
      }
    }
    n += 2;
    fmt = e + 2;
  }
  pushstr(L, fmt);
  luaV_concat(L, n + 1, cast_int(L->top - L->base) - 1);
  L->top -= n;
  return svalue(L->top - 1);
}

const char *luaO_pushfstring(lua_State *L, const char *fmt, ...) {
  va_list argp;
  va_start(argp, fmt);
  const char *msg = luaO_pushvfstring(L, fmt, argp);
  va_end(argp);
  return msg;
}

void luaO_chunkid(char *out, const char *source, size_t bufflen) {
  if (*source == '=') {
    strncpy(out, source + 1, bufflen);
    out[bufflen - 1] = '\0';
  } else if (*source == '@') {
    source++;
    bufflen -= sizeof(" '...' ");
    size_t l = strlen(source);
    out[0] = '\0';
    if (l > bufflen) {
      source += (l - bufflen);
      strcat(out, "...");
    }
    strcat(out, source);
  } else {
    size_t len = strcspn(source, "\n\r");
    bufflen -= sizeof(" [string \"...\"] ");
    strcpy(out, "[string \"");
    if (len < bufflen && source[len] == '\0') {
      strcat(out, source);
    } else {
      if (len > bufflen) len = bufflen;
      strncat(out, source, len);
      strcat(out, "...");
    }
    strcat(out, "\"]");
  }
}
