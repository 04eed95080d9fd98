/*
 * Keeps the count inside the object, which deletes itself on the last Release.
 */
#include "BAS/Core/crRefCount.h"

namespace BAS {

int32_t CRefCounted::AddRef()
{
    return ++m_iRefCount;
}

int32_t CRefCounted::Release()
{
    if (--m_iRefCount != 0)
        return m_iRefCount;
    delete this;
    // A literal, as the member is gone.
    return 0;
}

int32_t CRefCounted::GetRefCount()
{
    return m_iRefCount;
}

} // namespace BAS
