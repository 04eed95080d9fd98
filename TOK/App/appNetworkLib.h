#pragma once
// The script table "Network": script values to message strings and back,
// and the two hashes peers compare their game state by.
#include <cstdint>
#include <string_view>

struct lua_State;

void OpenNetworkLib(lua_State* L);

// Each byte from the last down to the second, after the terminating zero:
// h = 2h XOR the signed byte. The first byte takes no part.
uint32_t NetHashString(uint32_t uHash, std::string_view text);
