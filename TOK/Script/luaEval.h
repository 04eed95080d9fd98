#pragma once
// Engine code asks the main script state for one value by running a short
// text such as "return options.autosave". Each takes the game lock, leaves
// the stack as it found it and gives the default on any failure: a compile
// or run error (logged as "LuaEval %s" to "Debug") or a result that does
// not convert. The text is formatted printf-style and may be of any length.
#include <cstdint>
#include <string>

int32_t LuaEvalInt(int32_t iDefault, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
float LuaEvalFloat(float fDefault, const char* szFormat, ...) __attribute__((format(printf, 2, 3)));
std::string LuaEvalString(const std::string& strDefault, const char* szFormat, ...)
    __attribute__((format(printf, 2, 3)));

// The base library's evaluation hook: true, with the text, when the script
// text's result is a string.
bool LuaEvalHook(const std::string& strScript, std::string& strResult);
