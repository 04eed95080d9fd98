// Navigation polygons under arbitrary input: the bytes, four at a time, are
// the numbers that draw two convex polygons on the lattice; their subtraction,
// clipping, merge and the pool's compaction must keep the property that the
// seeded test checks, and every call must end.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/TOK/Path/NavPolygonProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0;
    const NumberSource next = [&] {
        uint32_t value = 0;
        const size_t n = size - offset < 4 ? size - offset : 4;
        std::memcpy(&value, data + offset, n);
        offset += n;
        return value;
    };
    const std::string fault = CheckRandomPolygonPair(next);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
