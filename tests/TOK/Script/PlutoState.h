#pragma once
// A script state with the standard libraries and "pluto" for the persistence
// tests, the hex fixtures of tests/data/persist, and a builder of streams.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <memory>

#include "tests/TOK/Script/CoreLuaState.h"

class PlutoTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(size_t(8) << 20); }
    // A fresh state in a pool of the given size, for the big graphs.
    void Reopen(size_t poolBytes);
    // Runs code with data as "..." when given; answers its first result as text
    // (a string as its bytes, true, false, nil) or "error: " and the message.
    std::string Eval(const std::string& code, const std::string* data = nullptr);
    std::string Eval(const std::string& code, const std::string& data) { return Eval(code, &data); }

    lua_State* L = nullptr;

private:
    std::unique_ptr<CoreLuaState> m_pState;
};

// The bytes of a fixture: hex digits, blanks, and comments from '#' to the line end.
std::string HexFixture(const char* name);
std::string ParseHex(std::string_view text);

// Stream pieces in the persist format.
struct Bytes {
    std::string s;
    Bytes& Int(int32_t x);
    Bytes& Byte(uint8_t x);
    Bytes& Text(std::string_view text); // count, then the bytes
    Bytes& Raw(std::string_view bytes);
    Bytes& Record(int32_t ref, int32_t type) { return Int(1).Int(ref).Int(type); }
    Bytes& Ref(int32_t ref) { return Int(0).Int(ref); }
    Bytes& Nil() { return Ref(0); }
};
