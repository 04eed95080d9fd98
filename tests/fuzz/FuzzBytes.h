// The fuzzer's bytes read one at a time as small numbers, 0 once they run out.
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzBytes {
    const uint8_t* p;
    size_t n;
    uint32_t Next()
    {
        if (!n) return 0;
        --n;
        return *p++;
    }
};
