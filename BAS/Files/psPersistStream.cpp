// The writing and the reading persist stream. Values go straight between the
// caller's variables and the block stream (the host is little-endian, like the
// format). Reading trusts nothing: running out of input, a back reference to
// an object not yet read and a class code without a creator all throw, so a
// truncated or corrupted save never loads as a half-filled graph, and what
// a failed read made goes with the stream.
#include "BAS/Files/psPersistStream.h"

#include <bit>
#include <map>
#include <utility>
#include <vector>

#include "BAS/Files/fsBlockStream.h"

namespace BAS {

static_assert(std::endian::native == std::endian::little, "persist streams copy values as they lie in memory");

namespace {

// Counts one level of object nesting for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(uint32_t& uDepth) : m_uDepth(uDepth)
    {
        if (m_uDepth >= Persist::kMaxNesting) BAS_THROW(Persist::Exception);
        ++m_uDepth;
    }
    ~NestingLevel() { --m_uDepth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    uint32_t& m_uDepth;
};

class CStreamPSWrite : public IPersistStream, public CRefCounted {
public:
    explicit CStreamPSWrite(RCPtr<IWriteStream> pOut) : m_pOut(std::move(pOut)) {}

    void PersistRef(RCPtr<IPersistentRC>& pObject) override
    {
        if (WriteReference(pObject.Get(), m_refs, Persist::kRefBackTag)) {
            NestingLevel level(m_uDepth);
            pObject->Persist(*this);
        }
    }

    IPersistent* PersistObject(IPersistent* pObject) override
    {
        if (WriteReference(pObject, m_objects, Persist::kObjectBackTag)) {
            NestingLevel level(m_uDepth);
            pObject->Persist(*this);
        }
        return pObject;
    }

    void Persist(float& f) override { Put(f); }
    void Persist(int32_t& i) override { Put(i); }
    void Persist(int16_t& i) override { Put(i); }
    void Persist(int8_t& i) override { Put(i); }
    void Persist(uint32_t& u) override { Put(u); }
    void Persist(uint16_t& u) override { Put(u); }
    void Persist(uint8_t& u) override { Put(u); }
    void Persist(bool& b) override { Put(uint8_t(b ? 1 : 0)); }
    void PersistBytes(void* pBuffer, uint32_t uCount) override { m_pOut->Write(pBuffer, uCount); }
    uint32_t PersistBytesUpTo(void* pBuffer, uint32_t uMax) override
    {
        m_pOut->Write(pBuffer, uMax);
        return uMax;
    }
    void TakeObject(IPersistent*) override {}
    void ShareObject(IPersistent*) override {}
    uint32_t GetOwnedCount() override { return 0; }
    void Tag(const char*) override {}
    bool IsWriting() override { return true; }
    bool FindObjectIndex(const IPersistent* pObject, uint32_t& uIndex) override
    {
        const auto it = m_objects.find(pObject);
        if (it == m_objects.end()) return false;
        uIndex = it->second;
        return true;
    }
    IPersistent* GetObjectRead(uint32_t) override { return nullptr; }

private:
    using Table = std::map<const IPersistent*, uint32_t>;

    template <class T>
    void Put(const T& value)
    {
        m_pOut->Write(&value, sizeof value);
    }

    // Writes null, a back reference or a new object's code; true when the
    // object is new and its fields must follow. The entry is made first, so
    // an object that refers back to itself or an ancestor gets a back reference.
    bool WriteReference(IPersistent* pObject, Table& table, uint32_t uBackTag)
    {
        if (!pObject) {
            Put(Persist::kNullTag);
            return false;
        }
        const auto [it, bNew] = table.try_emplace(pObject, static_cast<uint32_t>(table.size()));
        if (!bNew) {
            Put(uBackTag);
            Put(it->second);
            return false;
        }
        Put(pObject->GetPersistId());
        return true;
    }

    RCPtr<IWriteStream> m_pOut;
    Table m_objects;
    Table m_refs;
    uint32_t m_uDepth = 0;
};

class CStreamPSRead : public IPersistStream, public CRefCounted {
public:
    explicit CStreamPSRead(RCPtr<IReadStream> pIn) : m_pIn(std::move(pIn))
    {
        m_objects.reserve(1024);
        m_made.reserve(1024);
    }

    ~CStreamPSRead() override
    {
        if (m_uOwned == 0) return;
        for (IPersistent* pObject : m_objects)
            pObject->ForgetReadLinks();
        for (size_t i = m_objects.size(); i-- > 0;)
            if (m_made[i].owner != Owner::eTaken) delete m_objects[i];
    }

    void PersistRef(RCPtr<IPersistentRC>& pObject) override
    {
        const uint32_t uTag = Get<uint32_t>();
        if (uTag == Persist::kNullTag) {
            pObject.Reset();
            return;
        }
        if (uTag == Persist::kRefBackTag) {
            pObject = m_refs[BackIndex(m_refs.size())];
            return;
        }
        RCPtr<IPersistentRC> pNew;
        GetPersistFactory()->CreateRef(pNew, uTag);
        if (!pNew) BAS_THROW(Persist::Exception);
        m_refs.push_back(pNew);
        pObject = pNew;
        NestingLevel level(m_uDepth);
        pNew->Persist(*this);
    }

    IPersistent* PersistObject(IPersistent*) override
    {
        m_uLastRead = kNone;
        const uint32_t uTag = Get<uint32_t>();
        if (uTag == Persist::kNullTag) return nullptr;
        if (uTag == Persist::kObjectBackTag) {
            m_uLastRead = BackIndex(m_objects.size());
            return m_objects[m_uLastRead];
        }
        IPersistent* pNew = GetPersistFactory()->Create(uTag);
        if (!pNew) BAS_THROW(Persist::Exception);
        const uint32_t uIndex = static_cast<uint32_t>(m_objects.size());
        m_objects.push_back(pNew);
        m_made.push_back({Owner::eStream, true});
        ++m_uOwned;
        {
            NestingLevel level(m_uDepth);
            pNew->Persist(*this);
        }
        m_made[uIndex].bReading = false;
        m_uLastRead = uIndex;
        return pNew;
    }

    void TakeObject(IPersistent* pObject) override
    {
        if (!pObject) return;
        Made& made = Find(pObject);
        if (made.bReading || made.owner == Owner::eTaken) BAS_THROW(Persist::Exception);
        if (made.owner == Owner::eStream) --m_uOwned;
        made.owner = Owner::eTaken;
    }

    void ShareObject(IPersistent* pObject) override
    {
        if (!pObject) return;
        Made& made = Find(pObject);
        // One still being read is an ancestor: sharing it would be a loop.
        if (made.bReading || made.owner != Owner::eStream) return;
        made.owner = Owner::eShared;
        --m_uOwned;
    }

    uint32_t GetOwnedCount() override { return m_uOwned; }

    void Persist(float& f) override { f = Get<float>(); }
    void Persist(int32_t& i) override { i = Get<int32_t>(); }
    void Persist(int16_t& i) override { i = Get<int16_t>(); }
    void Persist(int8_t& i) override { i = Get<int8_t>(); }
    void Persist(uint32_t& u) override { u = Get<uint32_t>(); }
    void Persist(uint16_t& u) override { u = Get<uint16_t>(); }
    void Persist(uint8_t& u) override { u = Get<uint8_t>(); }
    void Persist(bool& b) override { b = Get<uint8_t>() != 0; }
    void PersistBytes(void* pBuffer, uint32_t uCount) override { Need(m_pIn->Read(pBuffer, uCount)); }
    uint32_t PersistBytesUpTo(void* pBuffer, uint32_t uMax) override { return m_pIn->ReadUpTo(pBuffer, uMax); }
    void Tag(const char*) override {}
    bool IsWriting() override { return false; }
    bool FindObjectIndex(const IPersistent*, uint32_t&) override { return false; }
    IPersistent* GetObjectRead(uint32_t uIndex) override
    {
        return uIndex < m_objects.size() ? m_objects[uIndex] : nullptr;
    }

private:
    // Who owns an object made: the stream until a field or the load takes
    // it; a shared owner gives way when a read fails.
    enum class Owner : uint8_t { eStream, eShared, eTaken };
    struct Made {
        Owner owner;
        bool bReading;
    };
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    static void Need(bool bRead)
    {
        if (!bRead) BAS_THROW(Persist::Exception);
    }

    template <class T>
    T Get()
    {
        T value;
        Need(m_pIn->Read(&value, sizeof value));
        return value;
    }

    uint32_t BackIndex(size_t uCount)
    {
        const uint32_t uIndex = Get<uint32_t>();
        if (uIndex >= uCount) BAS_THROW(Persist::Exception);
        return uIndex;
    }

    // Takers take what the read they asked for just answered; any other
    // object is searched for, newest first. One not made here throws.
    Made& Find(const IPersistent* pObject)
    {
        if (m_uLastRead != kNone && m_objects[m_uLastRead] == pObject) return m_made[m_uLastRead];
        for (size_t i = m_objects.size(); i-- > 0;)
            if (m_objects[i] == pObject) return m_made[i];
        BAS_THROW(Persist::Exception);
    }

    RCPtr<IReadStream> m_pIn;
    std::vector<IPersistent*> m_objects;
    std::vector<Made> m_made;
    std::vector<RCPtr<IPersistentRC>> m_refs;
    uint32_t m_uOwned = 0;
    uint32_t m_uLastRead = kNone;
    uint32_t m_uDepth = 0;
};

} // namespace

RCPtr<IPersistStream> CreatePersistStream(int32_t iMode, RCPtr<IBlock> pBlock)
{
    if (iMode == 0) return RCPtr<IPersistStream>(new CStreamPSRead(CreateReadBlockStream(std::move(pBlock))));
    if (iMode == 1) return RCPtr<IPersistStream>(new CStreamPSWrite(CreateWriteBlockStream(std::move(pBlock))));
    BAS_THROW(Persist::Exception);
}

} // namespace BAS
