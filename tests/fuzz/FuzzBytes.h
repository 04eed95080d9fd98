// The fuzzer's bytes read one at a time as small numbers, 0 once they run out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct FuzzBytes {
    const uint8_t* p;
    size_t n;
    uint32_t Next()
    {
        if (!n) return 0;
        --n;
        return *p++;
    }
    // The next sizeof(T) bytes as a T's bit pattern, 0 once too few are left.
    template <class T>
    T Raw()
    {
        T v{};
        if (n < sizeof(T)) return v;
        std::memcpy(&v, p, sizeof(T));
        p += sizeof(T);
        n -= sizeof(T);
        return v;
    }
};
