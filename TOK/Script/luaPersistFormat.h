#pragma once
// The shared vocabulary of the persist writer and reader: type codes and the
// stream's fixed widths, independent of the build's pointer size.
#include <cstdint>

namespace PersistFormat {

enum TypeCode : int32_t {
    kBoolean = 1,
    kLightUserdata = 2,
    kNumber = 3,
    kString = 4,
    kTable = 5,
    kFunction = 6,
    kUserdata = 7,
    kThread = 8,
    kProto = 9,
    kUpvalue = 10,
    kPermanent = 101,
};

// The error-handler position travels as a byte offset of a 32-bit build.
constexpr int32_t kStreamSlotBytes = 8;

// Stack indexes of both directions' fixed slots.
constexpr int kPermanentsIndex = 1;
constexpr int kReferencesIndex = 2;

} // namespace PersistFormat
