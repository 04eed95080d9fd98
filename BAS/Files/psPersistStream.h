#pragma once
// Persistent objects and the streams that save and load them. An object has
// one Persist operation for both directions: it hands each field, in a fixed
// order, to the stream, which writes it or overwrites it with what it reads.
// Object pointers are written once with their class code and referred back to
// by number afterwards; reading re-creates them through the class factory.
// The stream has no header or framing: its bytes are the encodings of the
// calls made, little-endian, in call order.
// A reading stream owns every plain object it makes until the field or the
// load that asked for it takes it; when the stream ends owning some, the read
// failed or left them without an owner, and it destroys them, last made first.
#include <cstdint>

#include "BAS/Files/blk.h"
#include "BAS/Core/crException.h"
#include "BAS/Core/crRefCount.h"

namespace BAS {

// Four characters, the first in the most significant byte ("gobj" is 0x676F626A).
constexpr uint32_t PersistCode(const char (&sz)[5])
{
    return uint32_t(uint8_t(sz[0])) << 24 | uint32_t(uint8_t(sz[1])) << 16 | uint32_t(uint8_t(sz[2])) << 8 |
           uint32_t(uint8_t(sz[3]));
}

namespace Persist {

// Every failure of a stream or the factory: a bad mode, a truncated or
// corrupted input, an unknown class code, an object of the wrong class.
class Exception : public BAS::Exception {};

inline constexpr uint32_t kNullTag = PersistCode("inva");
inline constexpr uint32_t kRefBackTag = PersistCode("escr");
inline constexpr uint32_t kObjectBackTag = PersistCode("esca");

// How deep objects may nest through their first references. A crafted input
// could otherwise recurse until the stack runs out; writing keeps the same
// bound, so no save is made that could not be read back.
inline constexpr uint32_t kMaxNesting = 4096;

} // namespace Persist

class IPersistStream;

class IPersistent {
public:
    virtual void Persist(IPersistStream& stream) = 0;
    virtual uint32_t GetPersistId() = 0;
    virtual ~IPersistent() = default;
    // A reading stream that destroys what a failed read made calls this on
    // every object it made first: an object drops the links to others of the
    // read through which its destruction would destroy or reach them.
    virtual void ForgetReadLinks() {}
};

// A persistent object whose lifetime is counted.
class IPersistentRC : public IPersistent, public virtual IRefCounted {};

class IPersistStream : public virtual IRefCounted {
public:
    virtual void PersistRef(RCPtr<IPersistentRC>& pObject) = 0;
    // Writing returns the object given; reading returns the object read,
    // which the stream owns until someone takes it.
    virtual IPersistent* PersistObject(IPersistent* pObject) = 0;
    // Reading: the caller becomes the owner of an object the stream made and
    // still owns, one whose read has ended; anything else but null throws,
    // since its owner would be a second one or the object itself. What was
    // taken stays alive while the stream lives. Writing: nothing.
    virtual void TakeObject(IPersistent* pObject) = 0;
    // Reading: a field that owns its object beside another owner (a child
    // listed by its parent, which a map may take too) shares it: the object
    // has an owner then, until a failed read drops such links and destroys
    // it with the rest. The other owner may still take it. An object whose
    // read has not ended keeps its owner: sharing an ancestor is no owner.
    // Writing: nothing.
    virtual void ShareObject(IPersistent* pObject) = 0;
    // Reading: how many of the objects made have no owner yet (a whole graph
    // read leaves only its root to the caller). Writing: 0.
    virtual uint32_t GetOwnedCount() = 0;
    virtual void Persist(float& f) = 0;
    virtual void Persist(int32_t& i) = 0;
    virtual void Persist(int16_t& i) = 0;
    virtual void Persist(int8_t& i) = 0;
    virtual void Persist(uint32_t& u) = 0;
    virtual void Persist(uint16_t& u) = 0;
    virtual void Persist(uint8_t& u) = 0;
    virtual void Persist(bool& b) = 0;
    // Exactly uCount bytes, without a length.
    virtual void PersistBytes(void* pBuffer, uint32_t uCount) = 0;
    // For callers that buffer the rest of a stream: writing writes all uMax
    // bytes, reading reads as many as are left, at most uMax; both answer
    // how many (a reading stream 0 at its end).
    virtual uint32_t PersistBytesUpTo(void* pBuffer, uint32_t uMax) = 0;
    // A label for the reader of the code; no bytes.
    virtual void Tag(const char* szText) = 0;
    virtual bool IsWriting() = 0;
    // The plain objects met so far, by their back-reference number: a
    // writing stream finds the number it recorded for an object (false when
    // it holds none), a reading stream the object read under a number (null
    // past the ones read). The other direction answers false or null.
    virtual bool FindObjectIndex(const IPersistent* pObject, uint32_t& uIndex) = 0;
    virtual IPersistent* GetObjectRead(uint32_t uIndex) = 0;
};

// Mode 0 reads the block, mode 1 writes it; anything else throws.
RCPtr<IPersistStream> CreatePersistStream(int32_t iMode, RCPtr<IBlock> pBlock);

// Typed forms of the two pointer operations: reading an object of another
// class than the field expects throws instead of handing out a wrong pointer
// (the stream still owns it and destroys it with the rest).
template <class T>
void PersistObjectAs(IPersistStream& stream, T*& pObject)
{
    IPersistent* pRead = stream.PersistObject(pObject);
    if (stream.IsWriting()) return;
    T* pTyped = dynamic_cast<T*>(pRead);
    if (pRead && !pTyped) BAS_THROW(Persist::Exception);
    pObject = pTyped;
}

// The same for a field that owns its object: reading takes it from the
// stream, so an object two owners claim is refused, and the field is set
// only once it owns what it points to.
template <class T>
void PersistOwnedAs(IPersistStream& stream, T*& pObject)
{
    T* pRead = pObject;
    PersistObjectAs(stream, pRead);
    if (!stream.IsWriting()) stream.TakeObject(pRead);
    pObject = pRead;
}

template <class T>
void PersistRefAs(IPersistStream& stream, RCPtr<T>& pObject)
{
    RCPtr<IPersistentRC> pBase(pObject);
    stream.PersistRef(pBase);
    if (stream.IsWriting()) return;
    RCPtr<T> pTyped = DynamicCast<T>(pBase);
    if (pBase && !pTyped) BAS_THROW(Persist::Exception);
    pObject = pTyped;
}

using PersistCreator = IPersistent* (*)();
using PersistRefCreator = void (*)(RCPtr<IPersistentRC>& pOut);

class IPersistFactory {
public:
    // Replaces an earlier creator of the code; the reserved tags throw.
    virtual void RegisterRef(uint32_t uCode, PersistRefCreator pCreator) = 0;
    virtual void Register(uint32_t uCode, PersistCreator pCreator) = 0;
    // Null when no creator is registered for the code.
    virtual IPersistent* Create(uint32_t uCode) = 0;
    virtual RCPtr<IPersistentRC>& CreateRef(RCPtr<IPersistentRC>& pOut, uint32_t uCode) = 0;
    virtual ~IPersistFactory() = default;
};

// Created at the first call, never destroyed: classes register from static
// initialisers in any order.
IPersistFactory* GetPersistFactory();

// Registers a plain class from a static initialiser:
//   static BAS::PersistRegistration s_reg(BAS::PersistCode("gobj"), [] () -> BAS::IPersistent* { return new X; });
struct PersistRegistration {
    PersistRegistration(uint32_t uCode, PersistCreator pCreator) { GetPersistFactory()->Register(uCode, pCreator); }
};

} // namespace BAS
