#include "TOK/Script/luaKeySlots.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "lua.h"

namespace {

constexpr int kFirstKeySlot = kLuaBoxMetatableSlot + 1;

// Keys are looked up by address on the hot path, in an open-addressed table
// of a power-of-two size. An address may carry another text once the key
// table is freed, so the addresses are forgotten when its generation moves.
struct AddressEntry {
    const char* szKey = nullptr;
    int iSlot = 0;
};

struct SlotTable {
    // Slot texts by slot, from the first key slot on.
    std::vector<std::string> texts;
    std::unordered_map<std::string, int> byText;
    std::vector<AddressEntry> byAddress = std::vector<AddressEntry>(64);
    size_t nAddresses = 0;
    uint32_t uKeyGeneration = BAS::StringKey::TableGeneration();
};

SlotTable& Slots()
{
    static SlotTable s_table;
    return s_table;
}

size_t AddressHome(const char* szKey, size_t nEntries)
{
    return (reinterpret_cast<uintptr_t>(szKey) * 0x9E3779B97F4A7C15ull >> 32) & (nEntries - 1);
}

AddressEntry& FindAddress(std::vector<AddressEntry>& entries, const char* szKey)
{
    size_t i = AddressHome(szKey, entries.size());
    while (entries[i].szKey && entries[i].szKey != szKey) i = (i + 1) & (entries.size() - 1);
    return entries[i];
}

void StoreAddress(SlotTable& table, const char* szKey, int iSlot)
{
    if (2 * (table.nAddresses + 1) > table.byAddress.size()) {
        std::vector<AddressEntry> grown(2 * table.byAddress.size());
        for (const AddressEntry& entry : table.byAddress)
            if (entry.szKey) FindAddress(grown, entry.szKey) = entry;
        table.byAddress = std::move(grown);
    }
    AddressEntry& entry = FindAddress(table.byAddress, szKey);
    if (!entry.szKey) ++table.nAddresses;
    entry = {szKey, iSlot};
}

// After the key table is freed; the slots of the texts stay.
void ForgetAddresses(SlotTable& table)
{
    table.byAddress.assign(table.byAddress.size(), AddressEntry());
    table.nAddresses = 0;
    table.uKeyGeneration = BAS::StringKey::TableGeneration();
}

const std::string& SlotText(int iSlot) { return Slots().texts[static_cast<size_t>(iSlot - kFirstKeySlot)]; }

bool IsSlotEmpty(lua_State* L, int iSlot)
{
    lua_rawgeti(L, LUA_REGISTRYINDEX, iSlot);
    const bool bEmpty = lua_isnil(L, -1);
    lua_pop(L, 1);
    return bEmpty;
}

// True when the slot was empty and now holds its text.
bool FillKeySlot(lua_State* L, int iSlot)
{
    if (!IsSlotEmpty(L, iSlot)) return false;
    const std::string& text = SlotText(iSlot);
    lua_pushlstring(L, text.data(), text.size());
    lua_setslot(L, iSlot);
    return true;
}

// Runs the read; when it finds a slot empty (the state's first use of its
// key), fills the slots and reads again.
template <class Read>
int ReadFillingSlots(lua_State* L, std::span<const int> keySlots, Read read)
{
    const int iType = read();
    if (iType != LUA_TNONE) return iType;
    lua_pop(L, 1);
    for (int iSlot : keySlots) FillKeySlot(L, iSlot);
    return read();
}

} // namespace

int LuaKeySlot(BAS::StringKey key)
{
    SlotTable& table = Slots();
    const char* szText = key.c_str();
    if (table.uKeyGeneration != BAS::StringKey::TableGeneration()) ForgetAddresses(table);
    const AddressEntry& known = FindAddress(table.byAddress, szText);
    if (known.szKey) return known.iSlot;
    auto [it, bNew] = table.byText.try_emplace(szText, kFirstKeySlot + static_cast<int>(table.texts.size()));
    if (bNew) table.texts.emplace_back(szText);
    StoreAddress(table, szText, it->second);
    return it->second;
}

int PushLuaRawField(lua_State* L, int iTable, int iKeySlot)
{
    return ReadFillingSlots(L, {&iKeySlot, 1}, [&] { return lua_rawgetslot(L, iTable, iKeySlot); });
}

void PushLuaRawFields(lua_State* L, int iTable, std::span<const int> keySlots)
{
    ReadFillingSlots(L, keySlots, [&] {
        return lua_rawgetslots(L, iTable, keySlots.data(), static_cast<int>(keySlots.size()));
    });
}

int PushLuaRawPath(lua_State* L, int iTable, std::span<const int> keySlots, int iLast)
{
    return ReadFillingSlots(L, keySlots, [&] {
        return lua_rawgetslotpathi(L, iTable, keySlots.data(), static_cast<int>(keySlots.size()), iLast);
    });
}

int PushLuaRawMember(lua_State* L, int iTable, int iKeySlot)
{
    return ReadFillingSlots(L, {&iKeySlot, 1}, [&] { return lua_rawgetmember(L, iTable, iKeySlot); });
}

bool FillLuaUserdataSlots(lua_State* L, int iKeySlot, int iMetatableSlot, const char* szMetatable)
{
    bool bFilled = FillKeySlot(L, iKeySlot);
    if (!IsSlotEmpty(L, iMetatableSlot)) return bFilled;
    lua_getfield(L, LUA_REGISTRYINDEX, szMetatable);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return bFilled;
    }
    lua_setslot(L, iMetatableSlot);
    return true;
}
