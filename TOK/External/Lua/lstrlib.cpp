/*
** String library: byte-wise string functions, the pattern matcher and
** string.format. Patterns end at their first zero byte (the class %z
** stands for it); the matcher backtracks by recursion, one level per item
** that offers a choice, so its depth follows the pattern, not the subject.
*/
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lauxlib.h"
#include "lualib.h"

namespace {

/* positions are int64 here, so that clamping never overflows */
int64_t posrelat(int64_t pos, size_t len) {
  // Negative positions count back from the end: with len 5, -1 gives 5 and -5 gives 1, while -6
  // gives 0 and is left for the caller to clamp.
  return (pos >= 0) ? pos : static_cast<int64_t>(len) + pos + 1;
}

int str_len(lua_State *L) {
  size_t l;
  luaL_checklstring(L, 1, &l);
  lua_pushinteger(L, static_cast<lua_Integer>(l));
  return 1;
}

int str_sub(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  // Both positions are 1-based and inclusive. For "hello", 2, -2 the range becomes 2 to 4, so
  // three bytes are copied from offset 1, giving "ell".
  int64_t start = posrelat(luaL_checkinteger(L, 2), l);
  int64_t end = posrelat(luaL_optinteger(L, 3, -1), l);
  if (start < 1)
    start = 1;
  if (end > static_cast<int64_t>(l))
    end = static_cast<int64_t>(l);
  if (start <= end)
    lua_pushlstring(L, s + start - 1, static_cast<size_t>(end - start + 1));
  else
    lua_pushliteral(L, "");
  return 1;
}

int str_reverse(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (l--)
    luaL_addchar(&b, s[l]);
  luaL_pushresult(&b);
  return 1;
}

// The loop runs on the length, so zero bytes are kept. The cast matters because tolower and
// toupper are undefined for negative values other than EOF.
int mapCase(lua_State *L, int (*map)(int)) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (size_t i = 0; i < l; i++)
    luaL_addchar(&b, map(static_cast<unsigned char>(s[i])));
  luaL_pushresult(&b);
  return 1;
}

int str_lower(lua_State *L) { return mapCase(L, tolower); }
int str_upper(lua_State *L) { return mapCase(L, toupper); }

int str_rep(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  int n = luaL_checkint(L, 2);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  // The test on l keeps a huge count from spinning over an empty string. A zero or negative count
  // leaves the buffer empty.
  if (l > 0)
    while (n-- > 0)
      luaL_addlstring(&b, s, l);
  luaL_pushresult(&b);
  return 1;
}

int str_byte(lua_State *L) {
  size_t l;
  const char *s = luaL_checklstring(L, 1, &l);
  int64_t posi = posrelat(luaL_optinteger(L, 2, 1), l);
  int64_t pose = posrelat(luaL_optinteger(L, 3, static_cast<lua_Integer>(posi)), l);
  if (posi <= 0)
    posi = 1;
  if (pose > static_cast<int64_t>(l))
    pose = static_cast<int64_t>(l);
  if (posi > pose)
    return 0; /* start past end: no bytes */
  int n = static_cast<int>(pose - posi + 1);
  // Each byte becomes a separate result on the stack, so room for all n is reserved before the
  // first push.
  luaL_checkstack(L, n, "string slice too long");
  for (int i = 0; i < n; i++)
    lua_pushinteger(L, static_cast<unsigned char>(s[posi + i - 1]));
  return n;
}

int str_char(lua_State *L) {
  int n = lua_gettop(L);
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  for (int i = 1; i <= n; i++) {
    int c = luaL_checkint(L, i);
    // The round trip through unsigned char accepts just 0 to 255: 256 comes back as 0 and -1 as
    // 255, so both are refused.
    luaL_argcheck(L, static_cast<unsigned char>(c) == c, i, "invalid value");
    luaL_addchar(&b, static_cast<unsigned char>(c));
  }
  luaL_pushresult(&b);
  return 1;
}

// lua_dump hands over the binary chunk piece by piece; the answer 0 tells it to go on.
int writer(lua_State *, const void *b, size_t size, void *B) {
  luaL_addlstring(static_cast<luaL_Buffer *>(B), static_cast<const char *>(b), size);
  return 0;
}

int str_dump(lua_State *L) {
  luaL_Buffer b;
  luaL_checktype(L, 1, LUA_TFUNCTION);
  // lua_dump takes the function on top of the stack, so extra arguments are dropped first.
  lua_settop(L, 1);
  luaL_buffinit(L, &b);
  if (lua_dump(L, writer, &b) != 0)
    luaL_error(L, "unable to dump given function");
  luaL_pushresult(&b);
  return 1;
}

/*
** Pattern matching
*/

constexpr int kCapUnfinished = -1;
// Both markers are negative, so neither can be mistaken for the length of a closed capture, which
// is zero or more.
constexpr int kCapPosition = -2;
constexpr char kEsc = '%';
// When string.find gets a pattern with none of these bytes, it searches for plain text and skips
// the matcher.
constexpr const char *kSpecials = "^$*+?.([%-";
/* choice points a match may stack up before it is refused */
constexpr int kMaxMatchDepth = 2000;

// Shared by all the recursive calls of one match. Captures are stored in the order of their
// opening parentheses, and each call that opens or closes one undoes that when the rest of the
// pattern fails, so a failed branch leaves no trace.
struct MatchState {
  const char *src_init; /* start of the subject */
  const char *src_end;  /* one past the subject's last byte */
  lua_State *L;
  int level; /* captures open or closed */
  int depth; /* recursion left */
  struct {
    const char *init;
    ptrdiff_t len;
  } capture[LUA_MAXCAPTURES];
};

// Turns a digit into an index: '1' gives 0, while '0' gives -1 and is refused. A capture that is
// still open is refused too, as in "(a%1)".
int checkCapture(MatchState *ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == kCapUnfinished)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

// Searches downwards, so a ')' closes the innermost open capture. Position captures do not count
// as open and are passed over.
int captureToClose(MatchState *ms) {
  int level = ms->level;
  for (level--; level >= 0; level--)
    if (ms->capture[level].len == kCapUnfinished)
      return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

/* the end of the single-character class that starts at p */
const char *classEnd(MatchState *ms, const char *p) {
  switch (*p++) {
  case kEsc:
    // Without this test the answer would lie beyond the pattern's terminator and the matcher would
    // read on from there.
    if (*p == '\0')
      luaL_error(ms->L, "malformed pattern (ends with '%%')");
    return p + 1;
  case '[':
    if (*p == '^')
      p++;
    // The body runs once before the closing test, so a ']' right after '[' or '[^' is a member:
    // "[]]" is the set that holds just a closing bracket.
    do { /* on to the set's closing bracket */
      if (*p == '\0')
        luaL_error(ms->L, "malformed pattern (missing ']')");
      if (*(p++) == kEsc && *p != '\0')
        p++; /* an escaped character may be a bracket itself */
    } while (*p != ']');
    return p + 1;
  default:
    return p;
  }
}

/* cl | 0x20 lowers exactly the ASCII letters that name classes, without a library call */
bool matchClass(int c, int cl) {
  bool res;
  switch (cl | 0x20) {
  case 'a':
    res = isalpha(c);
    break;
  case 'c':
    res = iscntrl(c);
    break;
  case 'd':
    res = isdigit(c);
    break;
  case 'l':
    res = islower(c);
    break;
  case 'p':
    res = ispunct(c);
    break;
  case 's':
    res = isspace(c);
    break;
  case 'u':
    res = isupper(c);
    break;
  case 'w':
    res = isalnum(c);
    break;
  case 'x':
    res = isxdigit(c);
    break;
  case 'z':
    res = (c == 0);
    break;
  default:
    // Any other character after '%' stands for itself, so "%." matches a dot and nothing else; the
    // complement rule below is not reached.
    return cl == c;
  }
  return (cl & 0x20) ? res : !res; /* an upper-case class is the complement */
}

/* p points at the '[' of the set, ec at its closing ']' */
bool matchBracketClass(int c, const char *p, const char *ec) {
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++; /* skip the '^' */
  }
  // The first member that fits decides. For 'x' against "[^0-9]" sig is false, the range does not
  // fit, and the loop ends with !sig, which is true.
  while (++p < ec) {
    if (*p == kEsc) {
      p++;
      if (matchClass(c, static_cast<unsigned char>(*p)))
        return sig;
    } else if (*(p + 1) == '-' && (p + 2 < ec)) {
      // A hyphen makes a range only if another byte follows it inside the set, so in "[a-]" it is
      // a plain member. Comparing as unsigned keeps bytes above 127 in order.
      p += 2;
      if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p))
        return sig;
    } else if (static_cast<unsigned char>(*p) == c)
      return sig;
  }
  return !sig;
}

// ep is one past the item, so for a set ep - 1 is its closing bracket. The caller tests for the
// end of the subject first, because '.' accepts whatever c it is given.
bool singleMatch(int c, const char *p, const char *ep) {
  switch (*p) {
  case '.':
    return true;
  case kEsc:
    return matchClass(c, static_cast<unsigned char>(*(p + 1)));
  case '[':
    return matchBracketClass(c, p, ep - 1);
  default:
    return static_cast<unsigned char>(*p) == c;
  }
}

const char *match(MatchState *ms, const char *s, const char *p);

// p points at the two delimiters. For "%b()" on "(a(b)c)d" the count goes 1, 2, 1, 0 and the
// answer points at the 'd'.
const char *matchBalance(MatchState *ms, const char *s, const char *p) {
  if (*p == '\0' || *(p + 1) == '\0')
    luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->src_end || *s != *p)
    return NULL;
  int b = *p;
  int e = *(p + 1);
  int cont = 1;
  while (++s < ms->src_end) {
    // The closing delimiter is tested first, so if both delimiters are the same byte, its next
    // occurrence ends the match.
    if (*s == e) {
      if (--cont == 0)
        return s + 1;
    } else if (*s == b)
      cont++;
  }
  return NULL; /* string ends out of balance */
}

// ep is the repetition sign, so the rest of the pattern starts at ep + 1. For ".*b" on "abcb" the
// run is 4 bytes; the rest fails there and succeeds after 3. The last try is with no repetition at
// all.
const char *maxExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  ptrdiff_t i = 0; /* count of repetitions */
  while (s + i < ms->src_end && singleMatch(static_cast<unsigned char>(s[i]), p, ep))
    i++;
  /* try with the longest run, then shorten it one at a time */
  while (i >= 0) {
    const char *res = match(ms, s + i, ep + 1);
    if (res)
      return res;
    i--;
  }
  return NULL;
}

// The rest of the pattern is tried first, and one more item is taken only when it fails: "a-b" on
// "aab" tries offsets 0 and 1 in vain and succeeds at 2.
const char *minExpand(MatchState *ms, const char *s, const char *p, const char *ep) {
  for (;;) {
    const char *res = match(ms, s, ep + 1);
    if (res != NULL)
      return res;
    if (s < ms->src_end && singleMatch(static_cast<unsigned char>(*s), p, ep))
      s++; /* one more repetition */
    else
      return NULL;
  }
}

// Recurses even though there is just one way on, because the capture must be dropped again if the
// rest fails. The argument what is the starting length: open, or a finished position capture.
const char *startCapture(MatchState *ms, const char *s, const char *p, int what) {
  int level = ms->level;
  if (level >= LUA_MAXCAPTURES)
    luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char *res = match(ms, s, p);
  if (res == NULL)
    ms->level--; /* undo the capture */
  return res;
}

// Reopening on failure matters: the caller may try a shorter or longer run, and the same ')' must
// then find this capture open again.
const char *endCapture(MatchState *ms, const char *s, const char *p) {
  int l = captureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init; /* close it */
  const char *res = match(ms, s, p);
  if (res == NULL)
    ms->capture[l].len = kCapUnfinished; /* undo the close */
  return res;
}

const char *matchCapture(MatchState *ms, const char *s, int l) {
  l = checkCapture(ms, l);
  // A position capture has length -2, which becomes a huge size here, so a back-reference to one
  // does not match.
  size_t len = static_cast<size_t>(ms->capture[l].len);
  if (static_cast<size_t>(ms->src_end - s) >= len && memcmp(ms->capture[l].init, s, len) == 0)
    return s + len;
  return NULL;
}

struct DepthGuard {
  MatchState *ms;
  explicit DepthGuard(MatchState *m) : ms(m) {
    // The count starts at kMaxMatchDepth, so the call that would be the 2000th one nested raises
    // the error. The destructor gives the level back on return, so only nesting counts and not the
    // total number of tries.
    if (--ms->depth == 0)
      luaL_error(ms->L, "pattern too complex");
  }
  ~DepthGuard() { ms->depth++; }
};

// Answers one past the last matched byte, or NULL. An empty match answers s itself, so success has
// to be judged against NULL and not by progress.
const char *match(MatchState *ms, const char *s, const char *p) {
  DepthGuard guard(ms);
  for (;;) { /* items without a choice loop here instead of recursing */
    switch (*p) {
    case '(':
      if (*(p + 1) == ')')
        return startCapture(ms, s, p + 2, kCapPosition);
      return startCapture(ms, s, p + 1, kCapUnfinished);
    case ')':
      return endCapture(ms, s, p + 1);
    case kEsc:
      switch (*(p + 1)) {
      case 'b':
        s = matchBalance(ms, s, p + 2);
        if (s == NULL)
          return NULL;
        // Skips four bytes: '%', 'b' and the two delimiters.
        p += 4;
        continue;
      case 'f': {
        p += 2;
        if (*p != '[')
          luaL_error(ms->L, "missing '[' after '%%f' in pattern");
        const char *ep = classEnd(ms, p);
        // A frontier consumes nothing: the byte before s must be outside the set and the one at s
        // inside it. Both ends of the subject count as a zero byte, at the end thanks to the
        // string's terminator. "%f[%a]" holds before the 'a' of "-ab".
        int previous = (s == ms->src_init) ? '\0' : static_cast<unsigned char>(*(s - 1));
        if (matchBracketClass(previous, p, ep - 1) ||
            !matchBracketClass(static_cast<unsigned char>(*s), p, ep - 1))
          return NULL;
        p = ep;
        continue;
      }
      default:
        if (isdigit(static_cast<unsigned char>(*(p + 1)))) { /* back-reference */
          s = matchCapture(ms, s, static_cast<unsigned char>(*(p + 1)));
          if (s == NULL)
            return NULL;
          p += 2;
          continue;
        }
        break; /* an ordinary class */
      }
      break;
    case '\0': /* the whole pattern matched */
      return s;
    case '$':
      if (*(p + 1) == '\0') /* an anchor only at the very end */
        return (s == ms->src_end) ? s : NULL;
      // Anywhere else '$' is an ordinary byte and is matched as one below.
      break;
    default:
      break;
    }
    const char *ep = classEnd(ms, p);
    // At the end of the subject m is false and no byte is read, yet '?', '*' and '-' can still
    // succeed there with no repetition.
    bool m = s < ms->src_end && singleMatch(static_cast<unsigned char>(*s), p, ep);
    switch (*ep) {
    case '?': {
      const char *res;
      // Only the try with the item recurses; going on without it is the last choice left, so the
      // loop can do that.
      if (m && ((res = match(ms, s + 1, ep + 1)) != NULL))
        return res;
      p = ep + 1;
      continue;
    }
    case '*':
      return maxExpand(ms, s, p, ep);
    case '+':
      // The required first item is consumed here, so maxExpand may add none.
      return m ? maxExpand(ms, s + 1, p, ep) : NULL;
    case '-':
      return minExpand(ms, s, p, ep);
    default:
      if (!m)
        return NULL;
      s++;
      p = ep;
      continue;
    }
  }
}

// Callers set level again before each attempt, since a successful match leaves its captures in
// place for them to read.
void initMatch(MatchState *ms, lua_State *L, const char *s, size_t ls) {
  ms->L = L;
  ms->src_init = s;
  ms->src_end = s + ls;
  ms->level = 0;
  ms->depth = kMaxMatchDepth;
}

const char *lmemfind(const char *s1, size_t l1, const char *s2, size_t l2) {
  if (l2 == 0)
    return s1; /* the empty string is everywhere */
  if (l2 > l1)
    return NULL;
  const char *init;
  // Cutting l1 to the starts at which all of s2 still fits keeps memcmp in bounds. For "ab" in
  // "aab" that leaves 2 starts: offset 0 fails on the second byte and offset 1 fits.
  l2--; /* the first byte is found by memchr */
  l1 = l1 - l2;
  while (l1 > 0 && (init = static_cast<const char *>(memchr(s1, *s2, l1))) != NULL) {
    init++;
    if (memcmp(init, s2 + 1, l2) == 0)
      return init - 1;
    l1 -= init - s1;
    s1 = init;
  }
  return NULL;
}

void pushOneCapture(MatchState *ms, int i, const char *s, const char *e) {
  // Index 0 without any captures means the whole match, which is why "%1" works in a gsub
  // replacement for a pattern without parentheses.
  if (i >= ms->level) {
    if (i == 0) /* no captures: the whole match */
      lua_pushlstring(ms->L, s, e - s);
    else
      luaL_error(ms->L, "invalid capture index");
    return;
  }
  ptrdiff_t l = ms->capture[i].len;
  if (l == kCapUnfinished)
    luaL_error(ms->L, "unfinished capture");
  if (l == kCapPosition)
    lua_pushinteger(ms->L, static_cast<lua_Integer>(ms->capture[i].init - ms->src_init + 1));
  else
    lua_pushlstring(ms->L, ms->capture[i].init, l);
}

int pushCaptures(MatchState *ms, const char *s, const char *e) {
  // A null s says that the whole match is not wanted; string.find passes it because it has already
  // pushed the two positions.
  int nlevels = (ms->level == 0 && s) ? 1 : ms->level;
  luaL_checkstack(ms->L, nlevels, "too many captures");
  for (int i = 0; i < nlevels; i++)
    pushOneCapture(ms, i, s, e);
  return nlevels;
}

int str_find_aux(lua_State *L, bool find) {
  size_t l1, l2;
  const char *s = luaL_checklstring(L, 1, &l1);
  const char *p = luaL_checklstring(L, 2, &l2);
  // Becomes an offset from zero and is clamped to the subject. A start past the end turns into the
  // end, where an empty pattern still matches.
  int64_t init = posrelat(luaL_optinteger(L, 3, 1), l1) - 1;
  if (init < 0)
    init = 0;
  else if (init > static_cast<int64_t>(l1))
    init = static_cast<int64_t>(l1);
  if (find && (lua_toboolean(L, 4) || strpbrk(p, kSpecials) == NULL)) { /* plain search */
    const char *s2 = lmemfind(s + init, l1 - init, p, l2);
    if (s2) {
      lua_pushinteger(L, static_cast<lua_Integer>(s2 - s + 1));
      lua_pushinteger(L, static_cast<lua_Integer>(s2 - s + l2));
      return 2;
    }
  } else {
    MatchState ms;
    bool anchor = (*p == '^');
    if (anchor)
      p++;
    const char *s1 = s + init;
    initMatch(&ms, L, s, l1);
    // The end of the subject is tried as well, so "x*" can match there. An anchored pattern gets
    // just the first try.
    do {
      ms.level = 0;
      const char *e = match(&ms, s1, p);
      if (e != NULL) {
        if (find) {
          lua_pushinteger(L, static_cast<lua_Integer>(s1 - s + 1)); /* start */
          lua_pushinteger(L, static_cast<lua_Integer>(e - s));      /* end */
          return pushCaptures(&ms, NULL, 0) + 2;
        }
        return pushCaptures(&ms, s1, e);
      }
    } while (s1++ < ms.src_end && !anchor);
  }
  lua_pushnil(L); /* not found */
  return 1;
}

int str_find(lua_State *L) { return str_find_aux(L, true); }
int str_match(lua_State *L) { return str_find_aux(L, false); }

// Upvalues 1 and 2 are the subject and the pattern, 3 the offset at which the next search starts.
// An opening '^' gets no special treatment here and is matched as an ordinary byte.
int gmatch_aux(lua_State *L) {
  MatchState ms;
  size_t ls;
  const char *s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char *p = lua_tostring(L, lua_upvalueindex(2));
  initMatch(&ms, L, s, ls);
  for (const char *src = s + lua_tointeger(L, lua_upvalueindex(3)); src <= ms.src_end; src++) {
    ms.level = 0;
    const char *e = match(&ms, src, p);
    if (e != NULL) {
      lua_Integer newstart = static_cast<lua_Integer>(e - s);
      // Without the step an empty match would be found again forever. For "ab" and an empty
      // pattern the offsets are 0, 1 and 2; then 3 lies past the end and the iteration stops.
      if (e == src)
        newstart++; /* an empty match moves on by one */
      lua_pushinteger(L, newstart);
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, src, e);
    }
  }
  return 0; /* not found */
}

int gmatch(lua_State *L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Leaves exactly the subject and the pattern below the starting offset, in the order gmatch_aux
  // expects its upvalues.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, gmatch_aux, 3);
  return 1;
}

int gfind_nodef(lua_State *L) { return luaL_error(L, "'string.gfind' was renamed to 'string.gmatch'"); }

// "%0" is the whole match, "%1" to "%9" are captures, and any other escaped character is added as
// it is, so "%%" gives one '%'.
void addReplacementString(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  size_t l;
  const char *news = lua_tolstring(ms->L, 3, &l);
  for (size_t i = 0; i < l; i++) {
    if (news[i] != kEsc)
      luaL_addchar(b, news[i]);
    else {
      i++; /* skip the escape */
      if (!isdigit(static_cast<unsigned char>(news[i])))
        luaL_addchar(b, news[i]);
      else if (news[i] == '0')
        luaL_addlstring(b, s, e - s);
      else {
        pushOneCapture(ms, news[i] - '1', s, e);
        luaL_addvalue(b);
      }
    }
  }
}

void addReplacement(MatchState *ms, luaL_Buffer *b, const char *s, const char *e) {
  lua_State *L = ms->L;
  switch (lua_type(L, 3)) {
  case LUA_TNUMBER:
  case LUA_TSTRING:
    addReplacementString(ms, b, s, e);
    return;
  case LUA_TFUNCTION: {
    // The function gets all captures, or the whole match if there are none. A table is looked up
    // with the first of them only.
    lua_pushvalue(L, 3);
    int n = pushCaptures(ms, s, e);
    lua_call(L, n, 1);
    break;
  }
  case LUA_TTABLE:
    pushOneCapture(ms, 0, s, e);
    lua_gettable(L, 3);
    break;
  default:
    // The type is looked at only when something matched, so a wrong third argument goes unnoticed
    // in a subject without a match.
    luaL_argerror(L, 3, "string/function/table expected");
    return;
  }
  if (!lua_toboolean(L, -1)) { /* nil or false: keep the original text */
    lua_pop(L, 1);
    lua_pushlstring(L, s, e - s);
  } else if (!lua_isstring(L, -1))
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  luaL_addvalue(b);
}

int str_gsub(lua_State *L) {
  size_t srcl;
  const char *src = luaL_checklstring(L, 1, &srcl);
  const char *p = luaL_checkstring(L, 2);
  // The default allows one match before each byte and one at the end, the most there can be: "abc"
  // with an empty pattern has 4.
  int max_s = luaL_optint(L, 4, static_cast<int>(srcl + 1));
  bool anchor = (*p == '^');
  if (anchor)
    p++;
  int n = 0;
  MatchState ms;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  initMatch(&ms, L, src, srcl);
  while (n < max_s) {
    ms.level = 0;
    const char *e = match(&ms, src, p);
    if (e) {
      n++;
      addReplacement(&ms, &b, src, e);
    }
    // An empty match still copies one byte, or the loop would not advance. Replacing an empty
    // pattern by "-" in "abc" gives "-a-b-c-", the last one at the end of the subject, where the
    // loop then stops.
    if (e && e > src) /* non-empty match: go on after it */
      src = e;
    else if (src < ms.src_end)
      luaL_addchar(&b, *src++);
    else
      break;
    if (anchor)
      break;
  }
  // Adds what is left once the limit or the anchor ended the loop early.
  luaL_addlstring(&b, src, ms.src_end - src);
  luaL_pushresult(&b);
  lua_pushinteger(L, n);
  return 2;
}

/*
** string.format
*/

constexpr const char *kFlags = "-+ #0";
// As many as there are different flags, so a longer run must contain a repeated one.
constexpr size_t kMaxFlags = 5;
/* the longest item a directive can write within its width and precision */
constexpr size_t kMaxItem = 512;
/* '%', flags, two digits of width, '.', two of precision, conversion, '\0' */
constexpr size_t kMaxFormat = 1 + kMaxFlags + 2 + 1 + 2 + 1 + 1;

void addQuoted(lua_State *L, luaL_Buffer *b, int arg) {
  size_t l;
  const char *s = luaL_checklstring(L, arg, &l);
  luaL_addchar(b, '"');
  while (l--) {
    switch (*s) {
    case '"':
    case '\\':
    case '\n':
      luaL_addchar(b, '\\');
      luaL_addchar(b, *s);
      break;
    case '\r':
      luaL_addlstring(b, "\\r", 2);
      break;
    case '\0':
      // Written with three digits so that a digit following the zero byte is not read as part of
      // the escape.
      luaL_addlstring(b, "\\000", 4);
      break;
    default:
      luaL_addchar(b, *s);
      break;
    }
    s++;
  }
  luaL_addchar(b, '"');
}

/* one directive's flags, width and precision (-1: none) */
struct Directive {
  // A precision of 0 is not the same as none: with 0 the number zero gets no digits, and either
  // one turns zero padding off for integers.
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  int precision = -1;
};

/* reads a directive into d and form (with its '%'); answers its conversion character's position */
const char *scanFormat(lua_State *L, const char *strfrmt, char *form, Directive *d) {
  const char *p = strfrmt;
  // strchr also finds the terminator of kFlags, so the end of the format has to be tested
  // separately.
  for (; *p != '\0' && strchr(kFlags, *p) != NULL; p++) {
    d->left |= (*p == '-');
    d->plus |= (*p == '+');
    d->space |= (*p == ' ');
    d->alt |= (*p == '#');
    d->zero |= (*p == '0');
  }
  // Has to come before the copy below, since form has room for only kMaxFlags flags.
  if (static_cast<size_t>(p - strfrmt) > kMaxFlags)
    luaL_error(L, "invalid format (repeated flags)");
  for (int i = 0; i < 2 && isdigit(static_cast<unsigned char>(*p)); i++)
    d->width = d->width * 10 + (*p++ - '0');
  if (*p == '.') {
    p++;
    d->precision = 0;
    for (int i = 0; i < 2 && isdigit(static_cast<unsigned char>(*p)); i++)
      d->precision = d->precision * 10 + (*p++ - '0');
  }
  if (isdigit(static_cast<unsigned char>(*p)))
    luaL_error(L, "invalid format (width or precision too long)");
  *(form++) = '%';
  // Copies the conversion character too: at most 5 + 2 + 1 + 2 + 1 = 11 bytes, which with the '%'
  // and the terminator fill the 13 of kMaxFormat.
  memcpy(form, strfrmt, p - strfrmt + 1);
  form[p - strfrmt + 1] = '\0';
  return p;
}

/*
** Writes an integer conversion (d, i, o, u, x, X) as the C library's
** printf does with these flags, width and precision: the hot case of
** string.format, done without parsing a format at run time.
*/
size_t formatInteger(char *out, const Directive &d, char conv, bool negative, uint64_t magnitude) {
  const unsigned base = (conv == 'o') ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
  const char *digitSet = (conv == 'X') ? "0123456789ABCDEF" : "0123456789abcdef";
  // A 64-bit value has at most 22 octal digits. Zero produces none here and depends on the zeros
  // below.
  char digits[24]; /* reversed */
  int n = 0;
  for (uint64_t v = magnitude; v != 0; v /= base)
    digits[n++] = digitSet[v % base];
  int zeros = (d.precision > n) ? d.precision - n : 0;
  if (d.precision < 0 && n == 0)
    zeros = 1; /* a plain 0 */
  // Added only when no other zero leads: 8 under "%#o" becomes "010", while 0 stays a single "0".
  if (d.alt && conv == 'o' && zeros == 0)
    zeros = 1; /* octal shows its leading 0 */
  const char *prefix = "";
  if (conv == 'd' || conv == 'i')
    prefix = negative ? "-" : d.plus ? "+" : d.space ? " " : "";
  else if (d.alt && magnitude != 0 && base == 16)
    prefix = (conv == 'x') ? "0x" : "0X";
  int length = static_cast<int>(strlen(prefix)) + zeros + n;
  int pad = (d.width > length) ? d.width - length : 0;
  // For -42 under "%05d" the length is 3 and the padding 2; moved into zeros it gives "-0042". A
  // '-' flag or a precision keeps the padding as spaces.
  if (d.zero && !d.left && d.precision < 0) { /* zero padding goes after the sign */
    zeros += pad;
    pad = 0;
  }
  char *p = out;
  if (!d.left)
    p = static_cast<char *>(memset(p, ' ', pad)) + pad;
  for (const char *q = prefix; *q; q++)
    *p++ = *q;
  p = static_cast<char *>(memset(p, '0', zeros)) + zeros;
  while (n > 0)
    *p++ = digits[--n];
  if (d.left)
    p = static_cast<char *>(memset(p, ' ', pad)) + pad;
  return p - out;
}

int str_format(lua_State *L) {
  int arg = 1;
  size_t sfl;
  const char *strfrmt = luaL_checklstring(L, arg, &sfl);
  const char *strfrmt_end = strfrmt + sfl;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  while (strfrmt < strfrmt_end) {
    if (*strfrmt != kEsc)
      luaL_addchar(&b, *strfrmt++);
    else if (*++strfrmt == kEsc)
      luaL_addchar(&b, *strfrmt++); /* %% */
    else {
      char form[kMaxFormat];
      char buff[kMaxItem];
      Directive d;
      // Only a real directive takes an argument; "%%" was handled above without one.
      arg++;
      strfrmt = scanFormat(L, strfrmt, form, &d);
      char conv = *strfrmt++;
      switch (conv) {
      case 'c':
        snprintf(buff, sizeof(buff), form, static_cast<int>(luaL_checknumber(L, arg)));
        break;
      case 'd':
      case 'i': {
        int32_t n = luaL_checknumber(L, arg);
        // Widening before the negation gives the lowest value its true magnitude, 2147483648,
        // which an int32_t cannot hold.
        uint64_t magnitude = (n < 0) ? 0u - static_cast<uint64_t>(int64_t{n}) : static_cast<uint64_t>(n);
        luaL_addlstring(&b, buff, formatInteger(buff, d, conv, n < 0, magnitude));
        continue;
      }
      case 'o':
      case 'u':
      case 'x':
      case 'X': { /* the number's 32 bits, unsigned */
        uint32_t n = static_cast<uint32_t>(luaL_checknumber(L, arg));
        luaL_addlstring(&b, buff, formatInteger(buff, d, conv, false, n));
        continue;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        snprintf(buff, sizeof(buff), form, static_cast<double>(luaL_checknumber(L, arg)));
        break;
      case 'q':
        addQuoted(L, &b, arg);
        continue;
      case 's': {
        size_t l;
        const char *s = luaL_checklstring(L, arg, &l);
        if (form[2] == '\0') { /* a bare %s: the text up to its first zero byte */
          // From 100 bytes on the full length is used, so zero bytes are kept in long strings;
          // shorter ones end at their first.
          luaL_addlstring(&b, s, (l >= 100) ? l : strlen(s));
          continue;
        }
        if (strchr(form, '.') == NULL && l >= 100) {
          /* no precision and a long string: keep it whole, ignore the width */
          lua_pushvalue(L, arg);
          // The value goes in from the stack and not through buff, so its length is not bound by
          // kMaxItem.
          luaL_addvalue(&b);
          continue;
        }
        // Fits in buff: width and precision are at most 99, and without a precision the string is
        // shorter than 100 bytes.
        snprintf(buff, sizeof(buff), form, s);
        break;
      }
      default:
        return luaL_error(L, "invalid option '%%%c' to 'format'", *(strfrmt - 1));
      }
      luaL_addlstring(&b, buff, strlen(buff));
    }
  }
  luaL_pushresult(&b);
  return 1;
}

// The closing pair of nulls is where luaL_register stops.
const luaL_Reg strlib[] = {
    {"byte", str_byte},       {"char", str_char},   {"dump", str_dump},       {"find", str_find},
    {"format", str_format},   {"gfind", gfind_nodef}, {"gmatch", gmatch},     {"gsub", str_gsub},
    {"len", str_len},         {"lower", str_lower}, {"match", str_match},     {"rep", str_rep},
    {"reverse", str_reverse}, {"sub", str_sub},     {"upper", str_upper},     {NULL, NULL},
};

/* every string shares a metatable whose __index is the string table */
void createMetatable(lua_State *L) {
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "");
  lua_pushvalue(L, -2);
  // Basic types have one metatable for all their values, so setting it on this throwaway string
  // sets it for every string.
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
  // Relies on the library table lying just below the metatable, where luaL_register left it. This
  // is what makes s:len() find string.len.
  lua_pushvalue(L, -2); /* the string table */
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
}

} // namespace

LUALIB_API int luaopen_string(lua_State *L) {
  // Must run before createMetatable, which expects the library table on top of the stack and
  // leaves it there as the result.
  luaL_register(L, LUA_STRLIBNAME, strlib);
  createMetatable(L);
  return 1;
}
