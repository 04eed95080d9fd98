/*
** Instruction format of the register machine. An instruction is 32 bits:
** opcode in bits 0-5, A in 6-13, C in 14-22, B in 23-31; Bx spans C and B.
*/
#ifndef lopcodes_h
#define lopcodes_h

#include "llimits.h"

enum OpMode { iABC, iABx, iAsBx };

#define SIZE_C 9
#define SIZE_B 9
#define SIZE_Bx (SIZE_C + SIZE_B)
#define SIZE_A 8
#define SIZE_OP 6

#define POS_OP 0
#define POS_A (POS_OP + SIZE_OP)
#define POS_C (POS_A + SIZE_A)
#define POS_B (POS_C + SIZE_C)
#define POS_Bx POS_C

#define MAXARG_Bx ((1 << SIZE_Bx) - 1)
#define MAXARG_sBx (MAXARG_Bx >> 1)
#define MAXARG_A ((1 << SIZE_A) - 1)
#define MAXARG_B ((1 << SIZE_B) - 1)
#define MAXARG_C ((1 << SIZE_C) - 1)

/* a mask of n one-bits at position p, and its complement */
#define MASK1(n, p) ((~((~(Instruction)0) << (n))) << (p))
#define MASK0(n, p) (~MASK1(n, p))

#define GET_OPCODE(i) (cast(OpCode, ((i) >> POS_OP) & MASK1(SIZE_OP, 0)))
#define SET_OPCODE(i, o) ((i) = (((i) & MASK0(SIZE_OP, POS_OP)) | ((cast(Instruction, o) << POS_OP) & MASK1(SIZE_OP, POS_OP))))

#define GETARG_A(i) (cast(int, ((i) >> POS_A) & MASK1(SIZE_A, 0)))
#define SETARG_A(i, u) ((i) = (((i) & MASK0(SIZE_A, POS_A)) | ((cast(Instruction, u) << POS_A) & MASK1(SIZE_A, POS_A))))

#define GETARG_B(i) (cast(int, ((i) >> POS_B) & MASK1(SIZE_B, 0)))
#define SETARG_B(i, b) ((i) = (((i) & MASK0(SIZE_B, POS_B)) | ((cast(Instruction, b) << POS_B) & MASK1(SIZE_B, POS_B))))

#define GETARG_C(i) (cast(int, ((i) >> POS_C) & MASK1(SIZE_C, 0)))
#define SETARG_C(i, b) ((i) = (((i) & MASK0(SIZE_C, POS_C)) | ((cast(Instruction, b) << POS_C) & MASK1(SIZE_C, POS_C))))

#define GETARG_Bx(i) (cast(int, ((i) >> POS_Bx) & MASK1(SIZE_Bx, 0)))
#define SETARG_Bx(i, b) ((i) = (((i) & MASK0(SIZE_Bx, POS_Bx)) | ((cast(Instruction, b) << POS_Bx) & MASK1(SIZE_Bx, POS_Bx))))

#define GETARG_sBx(i) (GETARG_Bx(i) - MAXARG_sBx)
#define SETARG_sBx(i, b) SETARG_Bx((i), cast(unsigned int, (b) + MAXARG_sBx))

#define CREATE_ABC(o, a, b, c) ((cast(Instruction, o) << POS_OP) | (cast(Instruction, a) << POS_A) | (cast(Instruction, b) << POS_B) | (cast(Instruction, c) << POS_C))
#define CREATE_ABx(o, a, bc) ((cast(Instruction, o) << POS_OP) | (cast(Instruction, a) << POS_A) | (cast(Instruction, bc) << POS_Bx))

/* bit 8 of an RK operand marks a constant */
#define BITRK (1 << (SIZE_B - 1))
#define ISK(x) ((x) & BITRK)
#define INDEXK(r) ((int)(r) & ~BITRK)
#define MAXINDEXRK (BITRK - 1)
#define RKASK(x) ((x) | BITRK)

/* invalid register that fits in 8 bits */
#define NO_REG MAXARG_A

enum OpCode {
  OP_MOVE,      /* A B: R(A) := R(B) */
  OP_LOADK,     /* A Bx: R(A) := Kst(Bx) */
  OP_LOADBOOL,  /* A B C: R(A) := (B ~= 0); if C ~= 0 then pc++ */
  OP_LOADNIL,   /* A B: R(A) to R(B) := nil */
  OP_GETUPVAL,  /* A B: R(A) := Upvalue[B] */
  OP_GETGLOBAL, /* A Bx: R(A) := Env[Kst(Bx)] */
  OP_GETTABLE,  /* A B C: R(A) := R(B)[RK(C)] */
  OP_SETGLOBAL, /* A Bx: Env[Kst(Bx)] := R(A) */
  OP_SETUPVAL,  /* A B: Upvalue[B] := R(A) */
  OP_SETTABLE,  /* A B C: R(A)[RK(B)] := RK(C) */
  OP_NEWTABLE,  /* A B C: R(A) := new table, sizes fb2int(B) and fb2int(C) */
  OP_SELF,      /* A B C: R(A+1) := R(B); R(A) := R(B)[RK(C)] */
  OP_ADD,       /* A B C: R(A) := RK(B) op RK(C), for ADD to POW */
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_MOD,
  OP_POW,
  OP_UNM,       /* A B: R(A) := -R(B) */
  OP_NOT,       /* A B: R(A) := not R(B) */
  OP_LEN,       /* A B: R(A) := length of R(B) */
  OP_CONCAT,    /* A B C: R(A) := R(B) .. ... .. R(C) */
  OP_JMP,       /* sBx: pc += sBx */
  OP_EQ,        /* A B C: if (RK(B) == RK(C)) ~= A then pc++; also LT and LE */
  OP_LT,
  OP_LE,
  OP_TEST,      /* A C: if R(A) is true ~= C then pc++ */
  OP_TESTSET,   /* A B C: if R(B) is true == C then R(A) := R(B) else pc++ */
  OP_CALL,      /* A B C: R(A) to R(A+C-2) := R(A)(R(A+1) to R(A+B-1)) */
  OP_TAILCALL,  /* A B C: return R(A)(R(A+1) to R(A+B-1)) */
  OP_RETURN,    /* A B: return R(A) to R(A+B-2) */
  OP_FORLOOP,   /* A sBx: numeric loop step; on continuing pc += sBx */
  OP_FORPREP,   /* A sBx: numeric loop preparation; pc += sBx */
  OP_TFORLOOP,  /* A C: R(A+3) to R(A+2+C) := R(A)(R(A+1), R(A+2)); go on while R(A+3) ~= nil */
  OP_SETLIST,   /* A B C: R(A)[(C-1)*50 + i] := R(A+i) for 1 <= i <= B */
  OP_CLOSE,     /* A: close the open upvalues of all slots from R(A) up */
  OP_CLOSURE,   /* A Bx: R(A) := closure of prototype Bx */
  OP_VARARG     /* A B: R(A) to R(A+B-2) := the extra arguments */
};

#define NUM_OPCODES (cast(int, OP_VARARG) + 1)

/*
** Mode byte of each opcode:
** bits 0-1: op mode; bits 2-3: C arg mode; bits 4-5: B arg mode;
** bit 6: instruction sets register A; bit 7: operator is a test.
*/
enum OpArgMask {
  OpArgN, /* argument is not used */
  OpArgU, /* argument is used */
  OpArgR, /* argument is a register or a jump offset */
  OpArgK  /* argument is a constant or register/constant */
};

LUAI_DATA const lu_byte luaP_opmodes[NUM_OPCODES];

#define getOpMode(m) (cast(enum OpMode, luaP_opmodes[m] & 3))
#define getBMode(m) (cast(enum OpArgMask, (luaP_opmodes[m] >> 4) & 3))
#define getCMode(m) (cast(enum OpArgMask, (luaP_opmodes[m] >> 2) & 3))
#define testAMode(m) (luaP_opmodes[m] & (1 << 6))
#define testTMode(m) (luaP_opmodes[m] & (1 << 7))

LUAI_DATA const char *const luaP_opnames[NUM_OPCODES + 1];

/* values stored by one SETLIST */
#define LFIELDS_PER_FLUSH 50

#endif
