#pragma once
// Intrusive reference counting. Interfaces derive virtually from IRefCounted,
// implementations from CRefCounted, so an object with several interfaces has
// exactly one count. A new object starts at 0; the first RCPtr makes it 1.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace BAS {

class IRefCounted {
public:
    virtual int32_t AddRef() = 0;
    // Destroys the object when the count reaches zero and then answers 0.
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() = 0;
    virtual ~IRefCounted() = default;
};

// Plain, unlocked count: share such objects between threads only under a
// lock held by the sharing code.
class CRefCounted : public virtual IRefCounted {
public:
    int32_t AddRef() override;
    int32_t Release() override;
    int32_t GetRefCount() override;

protected:
    CRefCounted() = default;
    // A copy is a new object: it starts without references.
    CRefCounted(const CRefCounted&) : m_iRefCount(0) {}
    CRefCounted& operator=(const CRefCounted&) { return *this; }

    int32_t m_iRefCount = 0;
};

// Holds null or one reference to a T. Assignment takes the new reference
// before dropping the old one, so assigning an object to itself is safe.
template <class T>
class RCPtr {
public:
    RCPtr() noexcept = default;
    RCPtr(std::nullptr_t) noexcept {}
    RCPtr(T* p) : m_p(p) { Acquire(m_p); }
    RCPtr(const RCPtr& other) : m_p(other.m_p) { Acquire(m_p); }
    RCPtr(RCPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    RCPtr(const RCPtr<U>& other) : m_p(other.Get())
    {
        Acquire(m_p);
    }

    template <class U>
        requires std::is_convertible_v<U*, T*>
    RCPtr(RCPtr<U>&& other) noexcept : m_p(other.Detach())
    {
    }

    ~RCPtr() { Drop(m_p); }

    RCPtr& operator=(T* p)
    {
        Acquire(p);
        T* pOld = std::exchange(m_p, p);
        Drop(pOld);
        return *this;
    }
    RCPtr& operator=(const RCPtr& other) { return *this = other.m_p; }
    RCPtr& operator=(RCPtr&& other) noexcept
    {
        if (this != &other)
            Drop(std::exchange(m_p, std::exchange(other.m_p, nullptr)));
        return *this;
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    RCPtr& operator=(const RCPtr<U>& other)
    {
        return *this = static_cast<T*>(other.Get());
    }
    RCPtr& operator=(std::nullptr_t)
    {
        Reset();
        return *this;
    }

    void Reset() { Drop(std::exchange(m_p, nullptr)); }

    // Hands the reference to the caller, who must release it.
    T* Detach() noexcept { return std::exchange(m_p, nullptr); }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }

    template <class U>
    bool operator==(const RCPtr<U>& other) const noexcept { return m_p == other.Get(); }
    bool operator==(const T* p) const noexcept { return m_p == p; }
    bool operator==(std::nullptr_t) const noexcept { return m_p == nullptr; }

private:
    // Through the IRefCounted part, wherever that virtual base sits in T.
    static void Acquire(T* p)
    {
        if (p)
            static_cast<IRefCounted*>(p)->AddRef();
    }
    static void Drop(T* p)
    {
        if (p)
            static_cast<IRefCounted*>(p)->Release();
    }

    T* m_p = nullptr;
};

// The type-tested conversion: null, and no reference taken, when the object
// does not implement T.
template <class T, class U>
RCPtr<T> DynamicCast(const RCPtr<U>& p)
{
    return RCPtr<T>(dynamic_cast<T*>(p.Get()));
}

} // namespace BAS
