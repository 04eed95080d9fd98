// Shared fixture of the compiler tests: a fresh state per test and helpers
// that compile text or chunks through lua_load.
#pragma once

#include <gtest/gtest.h>

#include <string>

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pL = lua_newstate();
    luaL_openlibs(m_pL);
  }
  void TearDown() override { lua_close(m_pL); }

  // Compiles; answers "" on success (the function stays on the stack) or the message.
  std::string load(const std::string &text, const char *name = "=t") {
    int status = luaL_loadbuffer(m_pL, text.data(), text.size(), name);
    if (status == 0) return "";
    std::string msg = lua_tostring(m_pL, -1) ? lua_tostring(m_pL, -1) : "(no message)";
    lua_pop(m_pL, 1);
    return msg;
  }

  // Runs a chunk with the standard libraries; answers "" or the error message.
  std::string run(const std::string &text, const char *name = "=t") {
    std::string msg = load(text, name);
    if (!msg.empty()) return msg;
    if (lua_pcall(m_pL, 0, 0, 0) == 0) return "";
    msg = lua_tostring(m_pL, -1) ? lua_tostring(m_pL, -1) : "(no message)";
    lua_pop(m_pL, 1);
    return msg;
  }

  lua_State *m_pL = nullptr;
};
