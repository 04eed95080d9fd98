// A script state in a pool of its own, for the C API tests.
#pragma once

#include <cstddef>

#include "lua.h"
#include "ltlsf.h"

#include <gtest/gtest.h>

class LuaStateTest : public ::testing::Test {
protected:
  static constexpr size_t kPoolBytes = size_t(8) << 20;

  void SetUp() override { L = OpenState(kPoolBytes); }

  void TearDown() override {
    if (L != nullptr) lua_close(L);
    ReleaseLuaPool();
  }

  static lua_State *OpenState(size_t poolBytes) {
    ReleaseLuaPool();
    if (!CreateLuaPool(poolBytes)) return nullptr;
    return lua_newstate();
  }

  lua_State *L = nullptr;
};
