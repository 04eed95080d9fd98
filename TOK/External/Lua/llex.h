/*
** Lexer: turns chunk text into tokens. Numerals are 32-bit integers; a
** numeral with a fraction or an exponent never converts and is reported
** as malformed.
*/
#ifndef llex_h
#define llex_h

#include "lobject.h"
#include "lzio.h"

#define FIRST_RESERVED 257

/* Reserved words keep this order: each reserved string stores its index + 1. */
enum RESERVED {
  TK_AND = FIRST_RESERVED, TK_BREAK, TK_DO, TK_ELSE, TK_ELSEIF, TK_END,
  TK_FALSE, TK_FOR, TK_FUNCTION, TK_IF, TK_IN, TK_LOCAL, TK_NIL, TK_NOT,
  TK_OR, TK_REPEAT, TK_RETURN, TK_THEN, TK_TRUE, TK_UNTIL, TK_WHILE,
  TK_CONCAT, TK_DOTS, TK_EQ, TK_GE, TK_LE, TK_NE, TK_NUMBER, TK_NAME,
  TK_STRING, TK_EOS
};

#define NUM_RESERVED (int(TK_WHILE - FIRST_RESERVED + 1))

/* Names of all tokens from FIRST_RESERVED on, for messages. */
extern const char *const luaX_tokens[];

union SemInfo {
  lua_Number r;
  TString *ts;
};

struct Token {
  int token;
  SemInfo seminfo;
};

struct FuncState;

struct LexState {
  int current;          /* current character (-1 at the end of the stream) */
  int linenumber;
  int lastline;         /* line of the last token consumed */
  Token t;              /* the token the parser looks at */
  Token lookahead;      /* TK_EOS when there is none */
  FuncState *fs;        /* function being compiled */
  lua_State *L;
  ZIO *z;
  Mbuffer *buff;        /* text of the token being read */
  TString *source;
  char decpoint;
};

void luaX_init(lua_State *L);
void luaX_setinput(lua_State *L, LexState *ls, ZIO *z, TString *source);
TString *luaX_newstring(LexState *ls, const char *str, size_t l);
void luaX_next(LexState *ls);
void luaX_lookahead(LexState *ls);
[[noreturn]] void luaX_lexerror(LexState *ls, const char *msg, int token);
[[noreturn]] void luaX_syntaxerror(LexState *ls, const char *s);
const char *luaX_token2str(LexState *ls, int token);

#endif
