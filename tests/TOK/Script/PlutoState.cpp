/*
 * Runs script text in a state of its own and turns the outcome into one comparable string, and
 * builds the byte streams to compare with or load. Streams come from hex text read from a file, or
 * piece by piece from Bytes, whose methods append to one string and return the object so that
 * calls chain. Reopen has to come before Eval, since it sets L.
 */
#include "tests/TOK/Script/PlutoState.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "TOK/Script/luaPersist.h"

void PlutoTest::Reopen(size_t poolBytes)
{
    m_pState.reset(); // its pool goes before the next one is made
    m_pState = std::make_unique<CoreLuaState>(poolBytes);
    L = m_pState->L();
    ASSERT_NE(L, nullptr);
    m_pState->Open(luaopen_pluto);
}

std::string PlutoTest::Eval(const std::string& code, const std::string* data)
{
    const int top = lua_gettop(L);
    std::string out;
    if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != 0) {
        out = std::string("error: ") + lua_tostring(L, -1);
    } else {
        if (data != nullptr) lua_pushlstring(L, data->data(), data->size());
        if (lua_pcall(L, data != nullptr ? 1 : 0, 1, 0) != 0) {
            out = std::string("error: ") + (lua_isstring(L, -1) ? lua_tostring(L, -1) : luaL_typename(L, -1));
        } else if (lua_isstring(L, -1)) {
            // Numbers land here too, as lua_isstring accepts them. The explicit length keeps zero
            // bytes inside a persisted stream.
            size_t n;
            const char* s = lua_tolstring(L, -1, &n);
            out.assign(s, n);
        } else if (lua_isboolean(L, -1)) {
            out = lua_toboolean(L, -1) ? "true" : "false";
        } else {
            out = luaL_typename(L, -1);
        }
    }
    lua_settop(L, top);
    return out;
}

std::string ParseHex(std::string_view text)
{
    std::string out;
    // -1 means that no first digit is waiting. "4f" stores 4, then pushes 4 * 16 + 15 = 79.
    int high = -1;
    bool comment = false;
    for (char c : text) {
        if (c == '\n') comment = false;
        if (comment || std::isspace(static_cast<unsigned char>(c))) continue;
        if (c == '#') {
            comment = true;
            continue;
        }
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(char(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

std::string HexFixture(const char* name)
{
    // The path is relative to the current folder; a file that does not open gives an empty string.
    std::ifstream in(std::string("persist/") + name + ".hex");
    std::stringstream text;
    text << in.rdbuf();
    return ParseHex(text.str());
}

Bytes& Bytes::Int(int32_t x)
{
    const uint32_t u = uint32_t(x);
    // Lowest byte first on any host: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; i++) s.push_back(char(u >> (8 * i)));
    return *this;
}

Bytes& Bytes::Byte(uint8_t x)
{
    s.push_back(char(x));
    return *this;
}

Bytes& Bytes::Text(std::string_view text)
{
    Int(int32_t(text.size()));
    return Raw(text);
}

Bytes& Bytes::Raw(std::string_view bytes)
{
    s.append(bytes);
    return *this;
}
