/*
** Lexer. Reads the chunk one byte at a time; the text of a name, string or
** numeral collects in the state's scratch buffer so that error messages can
** quote it exactly as written. Numerals convert as 32-bit integers only.
*/
#include "llex.h"

#include <cctype>
#include <clocale>
#include <cstring>

#include "ldo.h"
#include "lparser.h"
#include "lstate.h"
#include "lstring.h"
#include "ltable.h"
#include "lzio.h"

namespace {

/* Room for the chunk name in lexical messages. */
constexpr int kLexSourceSize = 80;
/* The line count stops below INT_MAX so that line arithmetic never overflows. */
constexpr int kMaxLines = 2147483645;
/* A token buffer this long refuses to grow further. */
constexpr size_t kMaxTokenBuffer = 2147483646;

inline void nextChar(LexState *ls) { ls->current = zgetc(ls->z); }

inline bool currIsNewline(const LexState *ls) {
  return ls->current == '\n' || ls->current == '\r';
}

inline bool isDigit(int c) { return c != EOZ && std::isdigit(static_cast<unsigned char>(c)); }
inline bool isAlpha(int c) { return c != EOZ && std::isalpha(static_cast<unsigned char>(c)); }
inline bool isAlnum(int c) { return c != EOZ && std::isalnum(static_cast<unsigned char>(c)); }
inline bool isSpace(int c) { return c != EOZ && std::isspace(static_cast<unsigned char>(c)); }

void save(LexState *ls, int c) {
  Mbuffer *b = ls->buff;
  if (luaZ_bufflen(b) + 1 > luaZ_sizebuffer(b)) {
    if (luaZ_sizebuffer(b) >= kMaxTokenBuffer)
      luaX_lexerror(ls, "lexical element too long", 0);
    size_t newsize = luaZ_sizebuffer(b) * 2;
    luaZ_resizebuffer(ls->L, b, newsize);
  }
  b->buffer[luaZ_bufflen(b)++] = static_cast<char>(c);
}

inline void saveAndNext(LexState *ls) {
  save(ls, ls->current);
  nextChar(ls);
}

const char *txtToken(LexState *ls, int token) {
  switch (token) {
    case TK_NAME:
    case TK_STRING:
    case TK_NUMBER:
      save(ls, '\0');
      return luaZ_buffer(ls->buff);
    default:
      return luaX_token2str(ls, token);
  }
}

/* Counts a line break of "\n", "\r", "\n\r" or "\r\n". */
void incLineNumber(LexState *ls) {
  int old = ls->current;
  nextChar(ls);
  if (currIsNewline(ls) && ls->current != old) nextChar(ls);
  if (++ls->linenumber >= kMaxLines) luaX_syntaxerror(ls, "chunk has too many lines");
}

bool checkNext(LexState *ls, const char *set) {
  if (ls->current == EOZ || !std::strchr(set, ls->current)) return false;
  saveAndNext(ls);
  return true;
}

void buffReplace(LexState *ls, char from, char to) {
  char *p = luaZ_buffer(ls->buff);
  for (size_t n = luaZ_bufflen(ls->buff); n-- > 0;)
    if (p[n] == from) p[n] = to;
}

/* Retries the conversion with the locale's decimal point. */
void tryDecPoint(LexState *ls, SemInfo *seminfo) {
  char old = ls->decpoint;
  const lconv *cv = std::localeconv();
  ls->decpoint = (cv && cv->decimal_point && cv->decimal_point[0]) ? cv->decimal_point[0] : '.';
  buffReplace(ls, old, ls->decpoint);
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r)) {
    buffReplace(ls, ls->decpoint, '.');
    luaX_lexerror(ls, "malformed number", TK_NUMBER);
  }
}

void readNumeral(LexState *ls, SemInfo *seminfo) {
  do {
    saveAndNext(ls);
  } while (isDigit(ls->current) || ls->current == '.');
  if (checkNext(ls, "Ee")) checkNext(ls, "+-");
  while (isAlnum(ls->current) || ls->current == '_') saveAndNext(ls);
  save(ls, '\0');
  buffReplace(ls, '.', ls->decpoint);
  if (!luaO_str2d(luaZ_buffer(ls->buff), &seminfo->r)) tryDecPoint(ls, seminfo);
}

/* Reads "[" or "]" and its "="s; answers the level, or -(level)-1 when the
** second bracket is missing. */
int skipSep(LexState *ls) {
  int count = 0;
  int s = ls->current;
  saveAndNext(ls);
  while (ls->current == '=') {
    saveAndNext(ls);
    count++;
  }
  return (ls->current == s) ? count : (-count) - 1;
}

/* Long string (seminfo set) or long comment (seminfo null) of level sep. */
void readLongString(LexState *ls, SemInfo *seminfo, int sep) {
  saveAndNext(ls); /* second "[" */
  if (currIsNewline(ls)) incLineNumber(ls);
  for (;;) {
    switch (ls->current) {
      case EOZ:
        luaX_lexerror(ls, seminfo ? "unfinished long string" : "unfinished long comment", TK_EOS);
      case '[':
        if (skipSep(ls) == sep) {
          saveAndNext(ls);
          if (sep == 0) luaX_lexerror(ls, "nesting of [[...]] is deprecated", '[');
        }
        break;
      case ']':
        if (skipSep(ls) == sep) {
          saveAndNext(ls);
          if (seminfo) {
            size_t skip = static_cast<size_t>(2 + sep);
            seminfo->ts = luaX_newstring(ls, luaZ_buffer(ls->buff) + skip,
                                         luaZ_bufflen(ls->buff) - 2 * skip);
          }
          return;
        }
        break;
      case '\n':
      case '\r':
        save(ls, '\n');
        incLineNumber(ls);
        if (!seminfo) luaZ_resetbuffer(ls->buff); /* a comment keeps no text */
        break;
      default:
        if (seminfo)
          saveAndNext(ls);
        else
          nextChar(ls);
    }
  }
}

int escapeChar(int c) {
  switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return -1;
  }
}

void readString(LexState *ls, int del, SemInfo *seminfo) {
  saveAndNext(ls);
  while (ls->current != del) {
    switch (ls->current) {
      case EOZ:
        luaX_lexerror(ls, "unfinished string", TK_EOS);
      case '\n':
      case '\r':
        luaX_lexerror(ls, "unfinished string", TK_STRING);
      case '\\': {
        nextChar(ls); /* the backslash is not kept */
        int c = ls->current;
        if (c == EOZ) break; /* reported as unfinished on the next pass */
        if (c == '\n' || c == '\r') {
          save(ls, '\n');
          incLineNumber(ls);
        } else if (escapeChar(c) >= 0) {
          save(ls, escapeChar(c));
          nextChar(ls);
        } else if (!isDigit(c)) {
          saveAndNext(ls); /* \\, \", \' and any other character */
        } else {
          int value = 0;
          int i = 0;
          do {
            value = 10 * value + (ls->current - '0');
            nextChar(ls);
          } while (++i < 3 && isDigit(ls->current));
          if (value > 255) luaX_lexerror(ls, "escape sequence too large", TK_STRING);
          save(ls, value);
        }
        break;
      }
      default:
        saveAndNext(ls);
    }
  }
  saveAndNext(ls); /* closing quote */
  seminfo->ts = luaX_newstring(ls, luaZ_buffer(ls->buff) + 1, luaZ_bufflen(ls->buff) - 2);
}

/* One of "==", "<=", ">=", "~=" when c is followed by "=", else c itself. */
int withEquals(LexState *ls, int single, int twin) {
  nextChar(ls);
  if (ls->current != '=') return single;
  nextChar(ls);
  return twin;
}

int llex(LexState *ls, SemInfo *seminfo) {
  luaZ_resetbuffer(ls->buff);
  for (;;) {
    switch (ls->current) {
      case '\n':
      case '\r':
        incLineNumber(ls);
        continue;
      case '-': {
        nextChar(ls);
        if (ls->current != '-') return '-';
        nextChar(ls);
        if (ls->current == '[') {
          int sep = skipSep(ls);
          luaZ_resetbuffer(ls->buff);
          if (sep >= 0) {
            readLongString(ls, nullptr, sep);
            luaZ_resetbuffer(ls->buff);
            continue;
          }
        }
        while (!currIsNewline(ls) && ls->current != EOZ) nextChar(ls);
        continue;
      }
      case '[': {
        int sep = skipSep(ls);
        if (sep >= 0) {
          readLongString(ls, seminfo, sep);
          return TK_STRING;
        }
        if (sep == -1) return '[';
        luaX_lexerror(ls, "invalid long string delimiter", TK_STRING);
      }
      case '=': return withEquals(ls, '=', TK_EQ);
      case '<': return withEquals(ls, '<', TK_LE);
      case '>': return withEquals(ls, '>', TK_GE);
      case '~': return withEquals(ls, '~', TK_NE);
      case '"':
      case '\'':
        readString(ls, ls->current, seminfo);
        return TK_STRING;
      case '.':
        saveAndNext(ls);
        if (checkNext(ls, ".")) return checkNext(ls, ".") ? TK_DOTS : TK_CONCAT;
        if (!isDigit(ls->current)) return '.';
        readNumeral(ls, seminfo);
        return TK_NUMBER;
      case EOZ:
        return TK_EOS;
      default: {
        if (isSpace(ls->current)) {
          nextChar(ls);
          continue;
        }
        if (isDigit(ls->current)) {
          readNumeral(ls, seminfo);
          return TK_NUMBER;
        }
        if (isAlpha(ls->current) || ls->current == '_') {
          do {
            saveAndNext(ls);
          } while (isAlnum(ls->current) || ls->current == '_');
          TString *ts = luaX_newstring(ls, luaZ_buffer(ls->buff), luaZ_bufflen(ls->buff));
          if (ts->tsv.reserved > 0) return ts->tsv.reserved - 1 + FIRST_RESERVED;
          seminfo->ts = ts;
          return TK_NAME;
        }
        int c = ls->current;
        nextChar(ls);
        return c; /* single-character token */
      }
    }
  }
}

}  // namespace

const char *const luaX_tokens[] = {
    "and", "break", "do", "else", "elseif", "end", "false", "for", "function",
    "if", "in", "local", "nil", "not", "or", "repeat", "return", "then",
    "true", "until", "while", "..", "...", "==", ">=", "<=", "~=",
    "<number>", "<name>", "<string>", "<eof>", nullptr};

void luaX_init(lua_State *L) {
  for (int i = 0; i < NUM_RESERVED; i++) {
    TString *ts = luaS_new(L, luaX_tokens[i]);
    luaS_fix(ts); /* keywords stay for the state's whole life */
    ts->tsv.reserved = cast_byte(i + 1);
  }
}

const char *luaX_token2str(LexState *ls, int token) {
  if (token < FIRST_RESERVED) {
    return std::iscntrl(token) ? luaO_pushfstring(ls->L, "char(%d)", token)
                               : luaO_pushfstring(ls->L, "%c", token);
  }
  return luaX_tokens[token - FIRST_RESERVED];
}

void luaX_lexerror(LexState *ls, const char *msg, int token) {
  char buff[kLexSourceSize];
  luaO_chunkid(buff, getstr(ls->source), kLexSourceSize);
  msg = luaO_pushfstring(ls->L, "%s:%d: %s", buff, ls->linenumber, msg);
  if (token) luaO_pushfstring(ls->L, "%s near '%s'", msg, txtToken(ls, token));
  luaD_throw(ls->L, LUA_ERRSYNTAX);
}

void luaX_syntaxerror(LexState *ls, const char *msg) { luaX_lexerror(ls, msg, ls->t.token); }

TString *luaX_newstring(LexState *ls, const char *str, size_t l) {
  lua_State *L = ls->L;
  TString *ts = luaS_newlstr(L, str, l);
  TValue *o = luaH_setstr(L, ls->fs->h, ts); /* anchored until the function is done */
  if (ttisnil(o)) setbvalue(o, 1);
  return ts;
}

void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, TString *source) {
  ls->decpoint = '.';
  ls->L = L;
  ls->lookahead.token = TK_EOS;
  ls->z = z;
  ls->fs = nullptr;
  ls->linenumber = 1;
  ls->lastline = 1;
  ls->source = source;
  luaZ_resizebuffer(ls->L, ls->buff, LUA_MINBUFFER);
  nextChar(ls);
}

void luaX_next(LexState *ls) {
  ls->lastline = ls->linenumber;
  if (ls->lookahead.token != TK_EOS) {
    ls->t = ls->lookahead;
    ls->lookahead.token = TK_EOS;
  } else {
    ls->t.token = llex(ls, &ls->t.seminfo);
  }
}

void luaX_lookahead(LexState *ls) { ls->lookahead.token = llex(ls, &ls->lookahead.seminfo); }
