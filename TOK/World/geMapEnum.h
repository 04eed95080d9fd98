#pragma once
// The callback of a map query. The map asks for the masks before each slot,
// so an enumerator may narrow them as it goes; flags F pass when they hold
// every required bit and at least one of the any bits.
#include <cstdint>

namespace TOK {

class GameObject;

inline constexpr int kEnumStop = 2;
inline constexpr uint32_t kAnyEnumFlags = 0xFFFFFFFF;

constexpr bool PassesEnumMasks(uint32_t uFlags, uint32_t uRequired, uint32_t uAny)
{
    return (uFlags & uRequired) == uRequired && (uFlags & uAny) != 0;
}

class IMapEnum {
public:
    virtual ~IMapEnum() = default;
    // kEnumStop ends the whole query.
    virtual int OnObject(GameObject& object) = 0;
    virtual uint32_t GetRequiredFlags() { return 0; }
    virtual uint32_t GetAnyFlags() { return kAnyEnumFlags; }
};

} // namespace TOK
