#pragma once
// BAS_SOURCE_FILE: the current module's name as logs and exceptions show it,
// the source path from the repository root without its extension
// ("BAS/Files/blkMemBlock"). The build maps the root away from __FILE__; the
// extension is cut here at compile time, into one static text per file.
#include <cstddef>

namespace BAS::Detail {

template <std::size_t N>
struct SourceName {
    char m_sz[N]{};
    consteval SourceName(const char (&szPath)[N])
    {
        std::size_t end = N - 1;
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (szPath[i] == '/')
                end = N - 1;
            else if (szPath[i] == '.')
                end = i;
        }
        for (std::size_t i = 0; i < end; ++i)
            m_sz[i] = szPath[i];
    }
};

template <SourceName Name>
inline constexpr const char* kSourceName = Name.m_sz;

} // namespace BAS::Detail

#define BAS_SOURCE_FILE (::BAS::Detail::kSourceName<::BAS::Detail::SourceName(__FILE__)>)
