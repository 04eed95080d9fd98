#pragma once
// The class of the engine exception a call throws, or void when it throws
// none, so tables of cases can name the expected failure.
#include <functional>
#include <typeindex>

#include "BAS/Core/crException.h"

inline std::type_index ThrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const BAS::Exception& ex) {
        return typeid(ex);
    }
    return typeid(void);
}
